/*
 * Tests the rule that matches a button to the selected locale, the shipped locale catalog against
 * the panel's built-in lists, and the panel itself in a simulated world. The UI tests build a
 * panel with a chosen number of buttons and codes, then tap buttons or change the locale and read
 * which sprites are lit. Language changes started by a press need stepped frames before their
 * result shows.
 */
#include "game/ui/LanguagePanel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "game/liveops/LocalizationContent.h"
#include "game/liveops/testing/LocalizationTesting.h"
#include "game/ui/LanguageCycler.h"

namespace {

using namespace Game::Scripts::SDK::Localization;

// One selected locale, given by code and culture, one button code, and whether that button should
// light up.
struct MatchCase {
    const char* selected;
    const char* culture;
    const char* code;
    bool lit;
};

TEST(LanguagePanelTest, MatchesSelectedByCodeCulturePrefixOrLanguageAndRegion) {
    // The rows reach different branches. "zh_tw" and "PT-br" match only after normalizing, "en-GB"
    // through the prefix test, and "sr-Cyrl-RS" only through its first and last parts, as its
    // culture is empty and neither code is a prefix of the other. "da" already fails on the
    // language.
    const MatchCase cases[] = {
        {"zh-TW", "zh", "zh-TW", true},
        {"zh-TW", "zh", "zh_tw", true},
        {"zh-TW", "zh", "zh", true},  // the culture's language
        {"zh-TW", "zh", "en", false},
        {"zh-TW", "zh", "zh-CN", false},  // another region
        {"pt-BR", "pt", "pt", true},
        {"pt-BR", "pt", "PT-br", true},
        {"pt-BR", "pt", "pt-PT", false},
        {"en", "en", "en-GB", true},             // the selection is a prefix
        {"sr-Latn-RS", "", "sr-Cyrl-RS", true},  // same language, same region
        {"sr-Latn-RS", "", "sr-Latn-BA", false},
        {"de", "", "da", false},
        {"en", "en", "  ", false},  // a blank code lights nothing
    };
    for (const auto& c : cases) {
        // The name stays empty because matching reads only the code and the culture.
        const Locale selected{c.selected, "", c.culture};
        EXPECT_EQ(LanguagePanel::MatchesSelected(c.code, &selected), c.lit) << c.selected << " / " << c.code;
    }
    EXPECT_FALSE(LanguagePanel::MatchesSelected("en", nullptr));
}

// The shipped locales are the panel's seventeen languages, each named by its
// panel name and its code, so the cycler and the label show what the panel shows.
TEST(LanguagePanelTest, TheShippedLocalesAreThePanelsLanguages) {
    // The catalog is read from the source tree, so the test is skipped where the variable does not
    // say where that is.
    const char* src = std::getenv("QUARRY_SOURCE_DIR");
    if (!src) GTEST_SKIP() << "QUARRY_SOURCE_DIR not set";
    engine::Engine world;
    const auto catalog =
        LoadLocalizationCatalog(std::filesystem::path(src) / "content" / kLocalizationFolder);
    // Equal counts, together with finding each of the panel's distinct codes below, rule out extra
    // locales in the catalog.
    ASSERT_EQ(catalog.locales.size(), LanguagePanel::DefaultCodes().size());
    for (std::size_t i = 0; i < catalog.locales.size(); ++i) {
        const auto& code = LanguagePanel::DefaultCodes()[i];
        const Locale* locale = GameLocalizationManager::FindLocale(catalog.locales, code);
        ASSERT_NE(locale, nullptr) << code;
        // Being found is not enough; the code must also be spelled exactly as in the panel's list.
        EXPECT_EQ(locale->code, code);
        // For the first entry the catalog name must be "Türkçe (tr)", which the label cleaning
        // then reduces to "Türkçe".
        EXPECT_EQ(locale->name, LanguagePanel::DisplayNames()[i] + " (" + code + ")");
        EXPECT_EQ(CleanLanguageLabel(locale), LanguagePanel::DisplayNames()[i]);
    }
    EXPECT_EQ(catalog.tableName, GameLocalizationManager::STRING_TABLE_NAME);
}

// Each test gets its own localized world and builds the panel it needs in it.
class LanguagePanelUiTest : public ::testing::Test {
protected:
    // A panel with `buttons` option buttons (each with a background image and a
    // label below it) and a close button.
    LanguagePanel* Build(int buttons, std::optional<std::vector<std::string>> codes = std::nullopt,
                         bool ignoreExcess = true) {
        engine::GameObject* root = engine::Instantiate([&](engine::GameObject& go) {
            go.name = "LanguagePanel";
            go.AddComponent<engine::CanvasGroup>();
            auto* panel = go.AddComponent<LanguagePanel>();
            // Without codes the panel keeps its seventeen defaults. The fields are set inside the
            // callback because the panel hands out its codes as soon as it is enabled.
            if (codes) panel->allowedCodes = std::move(*codes);
            panel->ignoreExcessCodes = ignoreExcess;
            // A wrong value on purpose: a later check expects the built-in names here, which
            // proves that Awake replaces the list.
            panel->languageNames2 = {"ignored: the panel names its own buttons"};
            auto* close = engine::GameObject::Create("Close", &go.transform());
            panel->closeButton = close->AddComponent<engine::Button>();
            for (int i = 0; i < buttons; ++i) {
                auto* object = engine::GameObject::Create("Option" + std::to_string(i), &go.transform());
                object->AddComponent<engine::Button>();
                object->AddComponent<engine::Image>();
                auto* option = object->AddComponent<LanguageOptionButton>();
                option->activeSprite = engine::Sprite("lang_on");
                option->inactiveSprite = engine::Sprite("lang_off");
                engine::GameObject::Create("Label", &object->transform())->AddComponent<engine::Text>();
            }
        });
        return root->GetComponent<LanguagePanel>();
    }

    static std::vector<LanguageOptionButton*> Options(LanguagePanel* panel) {
        // Inactive objects are included, so surplus buttons that the panel has hidden still appear
        // in the list.
        return panel->GetComponentsInChildren<LanguageOptionButton>(true);
    }
    // Returns the codes of the buttons showing the active sprite, in the order of the search. It
    // reads backgroundImage, which the fixture leaves unset and the button has to find for itself.
    static std::vector<std::string> Lit(LanguagePanel* panel) {
        std::vector<std::string> lit;
        for (auto* o : Options(panel))
            if (o->backgroundImage->sprite.name == "lang_on") lit.push_back(o->LocaleCode());
        return lit;
    }

    fixtures::LocalizedWorld w;
};

TEST_F(LanguagePanelUiTest, ButtonsTakeCodesAndNamesByPositionAndSurplusButtonsHideAndIgnorePresses) {
    ASSERT_TRUE(w.started);
    ASSERT_TRUE(w.Select("zh-TW"));
    // Four buttons for three codes leave the last one surplus.
    auto* panel = Build(4, std::vector<std::string>{"en", "zh-TW", "zh"});
    auto options = Options(panel);
    ASSERT_EQ(options.size(), 4u);
    EXPECT_EQ(panel->languageNames2, LanguagePanel::DisplayNames());
    EXPECT_EQ(options[0]->label->text, "Türkçe");  // names and codes pair by position only
    EXPECT_EQ(options[2]->label->text, "Русский");
    // Two buttons light for one selection: "zh-TW" is the same code, and "zh" is its language
    // alone.
    EXPECT_EQ(Lit(panel), (std::vector<std::string>{"zh-TW", "zh"}));

    EXPECT_EQ(options[3]->LocaleCode(), "");
    EXPECT_EQ(options[3]->label->text, "");
    EXPECT_FALSE(options[3]->gameObject()->activeSelf());
    // A button on an inactive object refuses the tap.
    EXPECT_FALSE(options[3]->GetComponent<engine::Button>()->Tap());
    // Calling the handler directly goes around the inactive button, so the blank code alone has to
    // stop the change.
    panel->OnLanguageButtonClicked(options[3]);  // even a press that got through
    w.t.world->StepFrames(3);
    EXPECT_EQ(w.l10n.package->SelectedLocale()->code, "zh-TW");

    EXPECT_TRUE(options[0]->GetComponent<engine::Button>()->Tap());
    w.t.world->StepFrames(3);
    EXPECT_EQ(w.l10n.package->SelectedLocale()->code, "en");
    // The choice must also reach the saved preferences, not just the running package.
    EXPECT_EQ(w.t.world->Prefs().GetString("loc.selected_locale"), "en");
    EXPECT_EQ(Lit(panel), (std::vector<std::string>{"en"}));
}

TEST_F(LanguagePanelUiTest, TheBuiltInCodesAreTheSeventeenTheNamesLabel) {
    auto* panel = Build(17);
    auto options = Options(panel);
    // Samples both ends and the middle of the lists; a name missing or out of place before the
    // last entry would shift the later pairs.
    const std::pair<std::size_t, std::pair<const char*, const char*>> samples[] = {{0, {"tr", "Türkçe"}},
                                                                                   {6, {"vi", "Tiếng Việt"}},
                                                                                   {10, {"ms", "Bahasa Melayu"}},
                                                                                   {15, {"zh-TW", "繁體中文"}},
                                                                                   {16, {"ar", "العربية"}}};
    for (const auto& [i, pair] : samples) {
        EXPECT_EQ(options[i]->LocaleCode(), pair.first);
        EXPECT_EQ(options[i]->label->text, pair.second);
    }
    // With as many buttons as codes, none is surplus and none may be hidden.
    for (auto* o : options) EXPECT_TRUE(o->gameObject()->activeSelf()) << o->LocaleCode();
    // English is the starting language, and no other built-in code may match it.
    EXPECT_EQ(Lit(panel), (std::vector<std::string>{"en"}));
}

TEST_F(LanguagePanelUiTest, TheSelectionFollowsEveryChangeWhileThePanelIsEnabled) {
    auto* panel = Build(3, std::vector<std::string>{"en", "tr", "de"});
    ASSERT_TRUE(w.Select("tr"));
    EXPECT_EQ(Lit(panel), (std::vector<std::string>{"tr"}));

    // A disabled panel is unsubscribed and misses the change to "de", so only the refresh on
    // enabling can light the right button.
    panel->gameObject()->SetActive(false);
    ASSERT_TRUE(w.Select("de"));
    panel->gameObject()->SetActive(true);  // codes applied and selection refreshed again
    EXPECT_EQ(Lit(panel), (std::vector<std::string>{"de"}));
}

TEST_F(LanguagePanelUiTest, PressesNeedAManagerAndTheCloseButtonHidesThePanel) {
    // Three codes on two buttons, with ignoreExcessCodes off, is the combination that logs the
    // warning.
    auto* panel = Build(2, std::vector<std::string>{"en", "tr", "de"}, false);
    EXPECT_TRUE(w.t.world->Logs().Contains(
        base::LogLevel::Warning,
        "[LanguagePanel] Kod sayısı (3) buton sayısından (2) fazla. Fazlalıklar yok sayılacak."));
    auto options = Options(panel);

    // Without a manager a press does nothing.
    auto* manager = GameLocalizationManager::Instance;
    // Cleared only for this one press and put back afterwards, since the rest of the world still
    // uses the manager. The tap itself succeeds; the panel's handler is what stops.
    GameLocalizationManager::Instance = nullptr;
    EXPECT_TRUE(options[1]->GetComponent<engine::Button>()->Tap());
    w.t.world->StepFrames(3);
    EXPECT_EQ(w.l10n.package->SelectedLocale()->code, "en");
    GameLocalizationManager::Instance = manager;

    panel->Appear();
    // Half a second lets the opening finish before the tap, and the same step after it lets the
    // closing run to its end, where the object becomes inactive.
    w.t.world->StepSeconds(0.5);
    EXPECT_TRUE(panel->closeButton->Tap());
    w.t.world->StepSeconds(0.5);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

}  // namespace
