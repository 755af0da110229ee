/*
 * Checks label cleaning on plain strings, then drives the cycler and the active-language label in
 * a simulated world with a scripted localization package. The world offers German, English,
 * Turkish and Traditional Chinese and starts in English. Language changes finish over later
 * frames, so the tests step the world after a tap before they read the result.
 */
#include "game/ui/LanguageCycler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "game/liveops/testing/LocalizationTesting.h"

namespace {

using namespace Game::Scripts::SDK::Localization;

TEST(LanguageLabelTest, ACodeInTrailingParenthesesIsDropped) {
    // The second row has several spaces before the parenthesis, all of which must go; the fifth
    // lacks the closing one and must stay whole.
    const std::pair<const char*, const char*> cases[] = {
        {"English (en)", "English"},
        {"繁體中文   (zh-TW)", "繁體中文"},
        {"(en)", "(en)"},  // nothing before it
        {"Português (Brasil) (pt-BR)", "Português (Brasil)"},
        {"English (en", "English (en"},
        {"English", "English"},
    };
    for (const auto& [name, shown] : cases) EXPECT_EQ(StripCodeInParens(name), shown) << name;
    EXPECT_EQ(CleanLanguageLabel(nullptr), "Language");
    const Locale unnamed{"xx", "", ""};
    EXPECT_EQ(CleanLanguageLabel(&unnamed), "Language");
}

class CyclerTest : public ::testing::Test {
protected:
    // A cycler button with its text below it, started (its first frame ran).
    LanguageCycler* Build(std::vector<std::string> allowed, bool withButton = true) {
        engine::GameObject* root = engine::Instantiate([&](engine::GameObject& go) {
            go.name = "LanguageCycler";
            if (withButton) go.AddComponent<engine::Button>();
            // The codes are set inside the callback because Start reads them once, in the first
            // frame, to build the list.
            go.AddComponent<LanguageCycler>()->allowedCodes = std::move(allowed);
            engine::GameObject::Create("Text", &go.transform())->AddComponent<engine::Text>();
        });
        w.t.world->Step();
        return root->GetComponent<LanguageCycler>();
    }

    static std::string Shown(LanguageCycler* c) { return c->GetComponentInChildren<engine::Text>(true)->text; }

    fixtures::LocalizedWorld w;
};

TEST_F(CyclerTest, StepsThroughTheAllowedCodesAndWrapsFromTheLastToTheFirst) {
    // Selected before the cycler exists, so Start has to find "de" at index 2 instead of resting
    // on the default 0.
    ASSERT_TRUE(w.Select("de"));
    // Entries match by code or by culture; unknown ones are skipped.
    auto* cycler = Build({"TR", "zh", "xx", "de"});
    EXPECT_EQ(cycler->Codes(), (std::vector<std::string>{"tr", "zh-TW", "de"}));
    EXPECT_EQ(cycler->Index(), 2);
    EXPECT_EQ(Shown(cycler), "Deutsch");

    auto* button = cycler->GetComponent<engine::Button>();
    EXPECT_TRUE(button->Tap());
    // Tap still reports true because the button accepts it; the cycler's busy flag is what drops
    // it. Had both counted, the index would go from 2 past 0 to 1.
    EXPECT_TRUE(button->Tap());  // while the first change runs: ignored
    w.t.world->StepFrames(3);
    EXPECT_EQ(w.l10n.package->SelectedLocale()->code, "tr");
    EXPECT_EQ(cycler->Index(), 0);
    EXPECT_EQ(Shown(cycler), "Türkçe");
    EXPECT_EQ(w.t.world->Prefs().GetString("loc.selected_locale"), "tr");

    EXPECT_TRUE(button->Tap());
    w.t.world->StepFrames(3);
    EXPECT_EQ(Shown(cycler), "繁體中文");

    // A change made elsewhere moves the cycler along.
    ASSERT_TRUE(w.Select("en"));
    // The index was 1 after the second step, so 0 shows that it was reset, while the label names
    // the real selection.
    EXPECT_EQ(cycler->Index(), 0);  // not among its codes
    EXPECT_EQ(Shown(cycler), "English");
}

TEST_F(CyclerTest, WithoutAllowedCodesEveryLocaleOnceSortedByItsLabel) {
    w.l10n.package->AddLocale("EN", "Anglais (EN)", "en");  // the same code in other letters
    // Five locales give four codes, as "EN" repeats "en". Sorted by label, Deutsch comes before
    // English, which puts the selected "en" at index 1.
    auto* cycler = Build({});
    EXPECT_EQ(cycler->Codes(), (std::vector<std::string>{"de", "en", "tr", "zh-TW"}));
    EXPECT_EQ(cycler->Index(), 1);
}

TEST_F(CyclerTest, WithoutAButtonOrLocalesItWarnsAndStaysStill) {
    auto* mute = Build({"tr"}, false);
    EXPECT_TRUE(w.t.world->Logs().Contains(base::LogLevel::Warning, "[LanguageCycler] languageButton atanmadı."));
    EXPECT_EQ(Shown(mute), "English");  // still follows the selection

    // This becomes the current package, while the fixture keeps its pointer to the first one; the
    // last check reads that first package to show that the tap changed nothing there.
    platform::localization::InstallScriptedPackage("Empty");  // not started: no locales yet
    auto* empty = Build({"tr"});
    EXPECT_TRUE(w.t.world->Logs().Contains(base::LogLevel::Warning, "[LanguageCycler] Projede locale bulunamadı."));
    EXPECT_TRUE(empty->Codes().empty());
    EXPECT_EQ(Shown(empty), "Language");
    EXPECT_TRUE(empty->GetComponent<engine::Button>()->Tap());
    w.t.world->StepFrames(2);
    EXPECT_EQ(w.l10n.package->SelectedLocale()->code, "en");
}

TEST_F(CyclerTest, TheActiveLanguageLabelShowsTheSelectionWithOrWithoutItsCode) {
    auto* object = engine::GameObject::Create("Active");
    auto* text = object->AddComponent<engine::Text>();
    auto* label = object->AddComponent<ActiveLanguageLabel>();
    // No frame has been stepped: adding the component to a live object already finds the text and
    // fills it.
    EXPECT_EQ(text->text, "English");

    ASSERT_TRUE(w.Select("zh-TW"));
    EXPECT_EQ(text->text, "繁體中文");
    label->stripCodeInParens = false;
    label->Refresh();
    EXPECT_EQ(text->text, "繁體中文 (zh-TW)");

    object->SetActive(false);
    ASSERT_TRUE(w.Select("tr"));
    // A disabled label is unsubscribed and keeps its old text.
    EXPECT_EQ(text->text, "繁體中文 (zh-TW)");
    // Cleared while the label is disabled, so the fallback word can only come from the refresh on
    // enabling.
    w.l10n.package->SelectedLocale(nullptr);
    object->SetActive(true);
    EXPECT_EQ(text->text, "Language");
}

}  // namespace
