#include "game/liveops/GameLocalizationManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Preferences.h"
#include "engine/ui/Widgets.h"
#include "game/framework/testing/TestRegistry.h"
#include "game/liveops/testing/LocalizationTesting.h"

namespace {

using Game::Scripts::SDK::Localization::GameLocalizationManager;
using platform::localization::Locale;

struct FindCase {
    const char* request;
    const char* expected;  // code, or null for none
};

TEST(FindLocaleTest, CodesNamesCulturesThenCodePrefixesInListOrder) {
    // The order matters: "en" stands before "en-US", although both have the culture "en".
    // "sr-Latn" has no culture, so a request for "sr" can find it only by code prefix.
    const std::vector<Locale> locales{
        {"zh-TW", "繁體中文 (zh-TW)", "zh"}, {"en", "English (en)", "en"},
        {"en-US", "English", "en"},          {"pt-BR", "Português (pt-BR)", "pt"},
        {"ru", "Русский (ru)", "ru"},        {"el", "Ελληνικά (el)", "el"},
        {"sr-Latn", "Srpski", ""},
    };
    // "English" normalizes to "english". The name of "en" gives "english(en)", which is no whole
    // match, so the search goes on to "en-US", whose name gives exactly "english". For "e" nothing
    // matches whole, and the prefix pass stops at "en" because it is listed before "el".
    const FindCase cases[] = {
        {"zh_TW", "zh-TW"},      // "_" and case do not matter
        {"English", "en-US"},    // a name matches whole: "English (en)" does not
        {"english (EN)", "en"},  // ... and blanks inside do not count
        {"pt", "pt-BR"},         // the culture's two-letter language
        {" PT_br ", "pt-BR"},
        {"en", "en"},            // the first match wins over en-US's culture
        {"РУССКИЙ (RU)", "ru"},  // names lower-cased beyond ASCII
        {"ΕΛΛΗΝΙΚΆ (EL)", "el"},
        {"sr", "sr-Latn"},  // second pass: a code prefix
        {"e", "en"},
        {"xx", nullptr},
        {"   ", nullptr},  // blank names nothing, not the first locale
    };
    for (const auto& c : cases) {
        const Locale* found = GameLocalizationManager::FindLocale(locales, c.request);
        if (!c.expected) {
            EXPECT_EQ(found, nullptr) << c.request;
        } else {
            ASSERT_NE(found, nullptr) << c.request;
            EXPECT_EQ(found->code, c.expected) << c.request;
        }
    }
    // With an empty list neither pass has anything to compare, so even a common code finds
    // nothing.
    EXPECT_EQ(GameLocalizationManager::FindLocale({}, "en"), nullptr);
}

TEST(NormalizeTest, TrimsLowerCasesJoinsAndDropsBlanks) {
    // Blanks inside a name go as well as those around it, and letters outside ASCII are
    // lower-cased too. Input made only of blanks ends as the empty string, which FindLocale takes
    // as no request.
    const std::pair<const char*, const char*> cases[] = {
        {"  PT_br ", "pt-br"},
        {"pt-BR", "pt-br"},
        {"Bahasa Indonesia (id)", "bahasaindonesia(id)"},
        {"ČEŠTINA", "čeština"},
        {"Русский", "русский"},
        {"ΕΛΛΗΝΙΚΆ", "ελληνικά"},
        {" \t ", ""},
        {"", ""},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(GameLocalizationManager::Normalize(input), expected) << input;
}

class ManagerTest : public ::testing::Test {
protected:
    ManagerTest() : t(MakePrefs()) {
        l10n = Game::Scripts::SDK::Localization::fixtures::Install({{"Level", "Level"}, {"Wave", "Wave"}});
        // The default text equals its key, so the separate Turkish text is what lets a test see
        // which language a lookup used.
        l10n.package->SetText("tr", "Level", "Seviye");
        languageUpdates = t.Record(EventTypes::LocalizationLanguageUpdate);
    }

    // The registry takes ownership of the preferences; the raw pointer kept here is for looking
    // into them while the fixture lives.
    std::unique_ptr<engine::MemoryPreferences> MakePrefs() {
        auto p = std::make_unique<engine::MemoryPreferences>();
        prefs = p.get();
        return p;
    }

    // Steps the world until the task completes or the frames run out, then takes its result. A
    // failed task counts as completed, and Get throws its failure on to the test.
    template <typename T>
    T Await(const base::Task<T>& task, int maxFrames = 30) {
        EXPECT_TRUE(t.world->StepUntil([&] { return task.IsCompleted(); }, maxFrames));
        return task.Get();
    }

    // Must be declared before t: MakePrefs sets this pointer while t is being built, and a later
    // declaration would reset it to null afterwards.
    engine::MemoryPreferences* prefs = nullptr;
    Game::Scripts::Framework::fixtures::TestRegistry t;
    Game::Scripts::SDK::Localization::fixtures::Localization l10n;
    std::shared_ptr<std::vector<float>> languageUpdates;
};

TEST_F(ManagerTest, TheStartRestoresTheSavedLanguageAndRecordsItAsAChange) {
    // Stored in capitals on purpose: normalizing lets "TR" match the locale "tr", and the change
    // event then writes the locale's code back.
    prefs->SetString("loc.selected_locale", "TR");
    // The delay keeps the start pending, so the second Initialize call below comes while the first
    // is still running.
    l10n.package->startLatencyFrames = 2;
    auto start = l10n.manager->Initialize();
    EXPECT_EQ(GameLocalizationManager::Instance, l10n.manager);
    EXPECT_FALSE(l10n.manager->IsReady());
    // Every call is the one start.
    auto again = l10n.manager->Initialize();
    EXPECT_TRUE(Await(again));
    EXPECT_TRUE(start.IsCompletedSuccessfully());
    EXPECT_EQ(l10n.package->startCalls, 1);

    EXPECT_EQ(l10n.package->SelectedLocale()->code, "tr");
    EXPECT_EQ(prefs->GetString("loc.selected_locale"), "tr");  // the locale's own spelling
    EXPECT_GE(prefs->saveCount, 1);
    EXPECT_EQ(languageUpdates->size(), 1u);
    EXPECT_TRUE(t.world->Logs().Contains("[Localization] Dil değişti: tr - Türkçe (tr)"));
    EXPECT_TRUE(t.world->Logs().Contains("[Localization] Initialization tamamlandı."));
    EXPECT_EQ(Await(l10n.manager->GetStringAsync("Level")), "Seviye");
}

TEST_F(ManagerTest, ASavedCodeThatMatchesNoLocaleChangesNothingAndStaysStored) {
    prefs->SetString("loc.selected_locale", "xx-YY");
    // "xx-YY" matches no code, name, culture or prefix, so no locale is selected. Without a change
    // event the stored code is not overwritten and nothing is announced.
    ASSERT_TRUE(l10n.Start(*t.world));
    EXPECT_EQ(l10n.package->SelectedLocale()->code, "en");
    EXPECT_EQ(prefs->GetString("loc.selected_locale"), "xx-YY");
    EXPECT_TRUE(languageUpdates->empty());
}

TEST_F(ManagerTest, LookupsWaitForTheStartAndGiveTheKeyOnlyWhenTheyFail) {
    l10n.package->startLatencyFrames = 3;
    // Asked before anyone started localization: the lookup starts it.
    auto early = l10n.manager->GetStringAsync("Level");
    // Two of the three frames of delay have passed, so the lookup must still be waiting.
    t.world->StepFrames(2);
    EXPECT_FALSE(early.IsCompleted());
    EXPECT_EQ(Await(early), "Level");

    // An unknown key is not a failure to the package: it answers with a message of its own, and
    // the manager passes that on unchanged.
    EXPECT_EQ(Await(l10n.manager->GetStringAsync("Nope")),
              "No translation found for 'Nope' in LocalizationTable2 (en)");

    // Here the lookup itself throws, which is the case where the manager logs an error and gives
    // back the key.
    l10n.package->lookupFailure = "table lost";
    EXPECT_EQ(Await(l10n.manager->GetStringAsync("Wave")), "Wave");
    EXPECT_TRUE(t.world->Logs().Contains(base::LogLevel::Error,
                                         "[Localization] GetStringAsync hata: LocalizationTable2/Wave -> table lost"));
}

TEST_F(ManagerTest, SetLanguageSelectsStoresAndAnnouncesOrWarnsWhenNothingMatches) {
    ASSERT_TRUE(l10n.Start(*t.world));
    auto unknown = l10n.manager->SetLanguageAsync("xx");
    EXPECT_FALSE(Await(unknown));
    EXPECT_TRUE(t.world->Logs().Contains(base::LogLevel::Warning, "[Localization] Dil bulunamadı: xx"));
    EXPECT_TRUE(languageUpdates->empty());

    // Normalizes to "türkçe(tr)", the same as the locale's name "Türkçe (tr)", so this request
    // matches by name and not by code.
    auto turkish = l10n.manager->SetLanguageAsync("Türkçe (TR)");
    EXPECT_FALSE(turkish.IsCompleted()) << "it yields a frame after selecting";
    EXPECT_EQ(languageUpdates->size(), 1u) << "the change is announced at once";
    EXPECT_TRUE(Await(turkish));
    EXPECT_EQ(prefs->GetString("loc.selected_locale"), "tr");

    // Without a bus the choice is still stored.
    t.registry->eventManager.reset();
    EXPECT_TRUE(Await(l10n.manager->SetLanguageAsync("en")));
    EXPECT_EQ(prefs->GetString("loc.selected_locale"), "en");

    // A null selection only logs a warning; the handler returns before it writes, so the last
    // stored code stays "en".
    l10n.package->SelectedLocale(nullptr);
    EXPECT_TRUE(
        t.world->Logs().Contains(base::LogLevel::Warning, "[Localization] SelectedLocaleChanged: locale null."));
    EXPECT_EQ(prefs->GetString("loc.selected_locale"), "en");

    l10n.manager->ClearSavedLanguage();
    EXPECT_FALSE(prefs->HasKey("loc.selected_locale"));
}

TEST_F(ManagerTest, AFailedStartFailsEveryLaterLookupAndTextsKeepWhatTheyShow) {
    l10n.package->startFailure = "catalog missing";
    auto start = l10n.manager->Initialize();
    t.world->Step();
    EXPECT_TRUE(start.IsFaulted());
    EXPECT_FALSE(l10n.manager->IsReady());
    EXPECT_TRUE(
        t.world->Logs().Contains(base::LogLevel::Error, "[Localization] Initialization başarısız: catalog missing"));

    // The failed start task is handed out again, so both calls below fail with its error while the
    // package's start count stays at 1.
    auto lookup = l10n.manager->GetStringAsync("Level");
    EXPECT_THROW(Await(lookup), std::runtime_error);
    auto change = l10n.manager->SetLanguageAsync("tr");
    EXPECT_THROW(Await(change), std::runtime_error);
    EXPECT_EQ(l10n.package->startCalls, 1);

    auto* text = t.Make<engine::Text>("Label");
    text->text = "before";
    auto refresh = GameLocalizationManager::Localize(*text, "Level", [text](std::string s) { text->text = s; });
    // The start has already failed, so Localize finishes at once. It swallows the error, which is
    // why its task counts as successful although nothing was applied.
    EXPECT_TRUE(refresh.IsCompletedSuccessfully());
    EXPECT_EQ(text->text, "before");
}

TEST_F(ManagerTest, ARefreshThatArrivesAfterItsOwnerWasDestroyedDoesNothing) {
    ASSERT_TRUE(l10n.Start(*t.world));
    // The delay leaves the lookup pending when the owner is destroyed, so the text arrives with
    // nobody left to take it.
    l10n.package->lookupLatencyFrames = 2;
    auto* owner = t.Make<engine::Text>("Label");
    int applied = 0;
    auto refresh = GameLocalizationManager::Localize(*owner, "Level", [&](std::string) { ++applied; });
    engine::Destroy(owner->gameObject());
    t.world->StepFrames(4);
    EXPECT_TRUE(refresh.IsCompletedSuccessfully());
    EXPECT_EQ(applied, 0);

    // The same lookup with the same delay, but with a living owner, shows that the text above was
    // dropped because its owner was gone.
    auto* kept = t.Make<engine::Text>("Kept");
    auto shown = GameLocalizationManager::Localize(*kept, "Level", [kept](std::string s) { kept->text = s; });
    Await(shown);
    EXPECT_EQ(kept->text, "Level");
}

TEST_F(ManagerTest, TheFirstManagerIsTheInstanceUntilItIsDestroyed) {
    ASSERT_TRUE(l10n.Start(*t.world));
    auto* second = t.Make<GameLocalizationManager>("Second");
    // The second manager only logs a warning about the first; it still runs its own start and
    // connects to the package's change event.
    auto secondStart = second->Initialize();
    Await(secondStart);
    EXPECT_TRUE(
        t.world->Logs().Contains(base::LogLevel::Warning, "[Localization] Birden fazla GameLocalizationManager var."));
    EXPECT_EQ(GameLocalizationManager::Instance, l10n.manager);

    engine::Destroy(l10n.manager->gameObject());
    t.world->Step();
    EXPECT_EQ(GameLocalizationManager::Instance, nullptr);
    // The destroyed manager no longer hears the package; the second still does.
    languageUpdates->clear();
    EXPECT_TRUE(Await(second->SetLanguageAsync("tr")));
    // While both managers lived, a change would have been announced by each of them; a single
    // entry shows that only the second is still connected.
    EXPECT_EQ(languageUpdates->size(), 1u);
}

}  // namespace
