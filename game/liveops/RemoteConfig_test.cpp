// Remote values: fetch and cache, typed reads with defaults, and the five JSON
// game configurations over their defaults.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"
#include "game/liveops/FirebaseManager.h"
#include "game/liveops/RcGameConfigManager.h"
#include "game/liveops/RemoteConfigManager.h"
#include "platform/remoteconfig/ScriptedRemoteConfigService.h"

using platform::remoteconfig::DateTimeKind;
using platform::remoteconfig::DependencyStatus;
using platform::remoteconfig::ScriptedRemoteConfigService;

namespace {

// The engine member is built before the constructor body, which needs it to create the game
// object. The service is assigned before a test calls Initialize, so the manager talks to the
// scripted one from its first fetch.
struct RemoteWorld {
    engine::Engine engine;
    std::shared_ptr<ScriptedRemoteConfigService> service = std::make_shared<ScriptedRemoteConfigService>();
    RemoteConfigManager* rc = nullptr;
    RemoteWorld() {
        auto* go = engine::GameObject::Create("RemoteConfig");
        rc = go->AddComponent<RemoteConfigManager>();
        rc->service = service;
    }
};

}  // namespace

TEST(RemoteConfigManagerTest, ReadsAreDefaultsUntilTheFirstFetch) {
    RemoteWorld w;
    w.service->Set("n", "12");
    // The service already holds "12", but with the fetch held back the read at this stage still
    // gives the caller's default, 7. That shows reads come from the cache and not straight from
    // the service.
    w.service->holdFetches = true;
    w.rc->Initialize(true);
    EXPECT_EQ(w.rc->GetInt("n", 7), 7);
    EXPECT_FALSE(w.rc->IsReady);
    w.service->CompleteHeldFetch();
    // Completing the fetch is followed by one engine step, which gives the waiting Initialize a
    // turn to take up the result before the checks.
    w.engine.Step();
    EXPECT_TRUE(w.rc->IsReady);
    EXPECT_EQ(w.rc->GetInt("n", 7), 12);
    EXPECT_EQ(w.rc->GetInt("missing", 7), 7);
    // Initialize(true) asks for a cache age of zero, so values from an earlier fetch do not
    // satisfy it.
    EXPECT_EQ(w.service->lastMaxCacheAge, std::chrono::seconds(0));
}

TEST(RemoteConfigManagerTest, GetIntConvertsLikeTheService) {
    RemoteWorld w;
    struct Case {
        const char* text;
        int expected;
    };
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Text that is no
    // number, an empty text and 5000000000, which is above the int limit of 2147483647, all give
    // the default -1 instead of a cut-off number.
    const Case cases[] = {{"12", 12}, {"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"abc", -1}, {"5000000000", -1}, {"", -1}};
    // Each text serves as its own key, so the loop below can look up a case by the same string it
    // converts.
    for (const auto& c : cases) w.service->Set(c.text, c.text);
    w.rc->Initialize(true);
    ASSERT_TRUE(w.rc->IsReady);
    for (const auto& c : cases) EXPECT_EQ(w.rc->GetInt(c.text, -1), c.expected) << "\"" << c.text << "\"";
    w.service->Set("f", "0.25");
    w.service->Set("b", "true");
    w.service->Set("huge", "-1e300");
    // The three values were set after the first fetch, so they reach the cache only through this
    // refresh.
    w.rc->RefreshAsync(true).Get();
    EXPECT_FLOAT_EQ(w.rc->GetFloat("f", 1), 0.25f);
    EXPECT_FLOAT_EQ(w.rc->GetFloat("abc", 1), 1);
    // A number too large for a float becomes an infinity of the same sign. GetInt differs here: it
    // falls back to the default when the number is out of range.
    EXPECT_EQ(w.rc->GetFloat("huge", 1), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(w.rc->GetBool("b", false));
    EXPECT_EQ(w.rc->GetString("missing", "d"), "d");
}

TEST(RemoteConfigManagerTest, ParseIntArrayCases) {
    using V = std::vector<int>;
    // No case lists a 9 in its text, so a result of {9} can only mean that the fallback was used.
    const std::optional<V> fallback = V{9};
    struct Case {
        std::optional<std::string> text;
        V expected;
    };
    // Missing, empty and blank texts take the fallback, while a pair of brackets with nothing
    // inside is a real, empty list. Pieces that are not numbers are skipped: " [ 4, x ,17,,25 ] "
    // keeps 4, 17 and 25. In "[4,17" the closing bracket is missing and the first piece is lost
    // with it, which leaves only 17. Signs are accepted, so "+3" is 3.
    const Case cases[] = {
        {std::nullopt, {9}},         {"", {9}},
        {"   ", {9}},                {"[]", {}},
        {"[  ]", {}},                {"[4,17,25]", {4, 17, 25}},
        {"4,17,25", {4, 17, 25}},    {" [ 4, x ,17,,25 ] ", {4, 17, 25}},
        {"[4,17", {17}},             {"[+3, -2]", {3, -2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemoteConfigManager::ParseIntArray(c.text, fallback), c.expected) << c.text.value_or("<none>");
    // With neither text nor fallback the result is an empty list, so callers have no missing
    // result to handle.
    EXPECT_EQ(RemoteConfigManager::ParseIntArray(std::nullopt, std::nullopt), V{});
}

TEST(RemoteConfigManagerTest, OneFetchAtATime) {
    RemoteWorld w;
    w.service->holdFetches = true;
    w.rc->Initialize(true);
    // This second call arrives while the first fetch is still held, and it must not start another
    // one.
    w.rc->Initialize(true);
    auto refresh = w.rc->RefreshAsync(true);
    EXPECT_TRUE(refresh.IsCompleted());  // returns at once while the first fetch runs
    // Two Initialize calls and one refresh have been made by now, yet the service has seen a
    // single fetch.
    EXPECT_EQ(w.service->fetchCalls, 1);
    w.service->CompleteHeldFetch();
    w.engine.Step();
    EXPECT_TRUE(w.rc->IsReady);
    // Once the manager is ready, Initialize fetches nothing more. Newer values have to be asked
    // for with RefreshAsync, as other tests here do.
    w.rc->Initialize(true);
    EXPECT_EQ(w.service->fetchCalls, 1);
}

TEST(RemoteConfigManagerTest, FailuresAreLoggedAndKeepTheLastGoodValues) {
    RemoteWorld w;
    // The dependency check comes before the fetch, so a bad status ends Initialize with an error
    // in the log and the manager not ready.
    w.service->dependencyStatus = DependencyStatus::UnavailableMissing;
    w.rc->Initialize(true);
    EXPECT_FALSE(w.rc->IsReady);
    EXPECT_TRUE(w.engine.Logs().Contains(base::LogLevel::Error, "[RemoteConfig] Initialize failed: "));
    EXPECT_TRUE(w.engine.Logs().Contains("UnavailableMissing"));

    w.service->dependencyStatus = DependencyStatus::Available;
    w.service->Set("k", "1");
    // A refresh alone recovers from the failed start; Initialize is not called again.
    w.rc->RefreshAsync(true).Get();
    ASSERT_TRUE(w.rc->IsReady);
    w.service->Set("k", "2");
    // The service now holds "2" for the key, but the fetch that would bring it fails. The cache
    // keeps "1", the manager stays ready, and Get returns normally because the failure does not
    // reach the caller.
    w.service->fetchFailure = "offline";
    w.rc->RefreshAsync(true).Get();
    EXPECT_EQ(w.rc->GetInt("k", 0), 1);
    EXPECT_TRUE(w.rc->IsReady);
}

TEST(RemoteConfigManagerTest, FetchTimeIsKeptInUtc) {
    RemoteWorld w;
    // The count is in microseconds since 1970: 1,700,000,000 seconds is 22:13:20 on 14 November
    // 2023. A time of unspecified kind is taken as UTC and is not shifted.
    w.service->fetchTime = {1'700'000'000'000'000, DateTimeKind::Unspecified, 0};
    w.rc->Initialize(true);
    EXPECT_EQ(RemoteConfigManager::FormatRoundTrip(w.rc->LastFetchTimeUtc), "2023-11-14T22:13:20.0000000Z");
    EXPECT_TRUE(w.engine.Logs().Contains("[RemoteConfig] Ready. Keys cached: 0, LastFetch: 2023-11-14T22:13:20.0000000Z"));
    // The same count marked as local, with an offset of 120 minutes, is moved back two hours to
    // reach UTC: 22:13:20 becomes 20:13:20.
    w.service->fetchTime = {1'700'000'000'000'000, DateTimeKind::Local, 120};
    w.rc->RefreshAsync(true).Get();
    EXPECT_EQ(RemoteConfigManager::FormatRoundTrip(w.rc->LastFetchTimeUtc), "2023-11-14T20:13:20.0000000Z");
}

TEST(RemoteConfigManagerTest, WaitsForTheAnalyticsServiceAtMostFifteenSeconds) {
    RemoteWorld w;
    bool ready = false;
    // The hook keeps answering false to the end of the test, so only the time limit can let
    // Initialize go on.
    w.rc->analyticsReady = [&] { return ready; };
    w.rc->Initialize(true);
    w.engine.StepSeconds(14);
    EXPECT_EQ(w.service->dependencyChecks, 0);
    // This brings the total to 15.5 seconds, just past the limit. The dependency check then runs
    // once and the fetch follows as usual, without the analytics service.
    w.engine.StepSeconds(1.5);
    EXPECT_EQ(w.service->dependencyChecks, 1);
    EXPECT_TRUE(w.rc->IsReady);
}

TEST(RemoteConfigManagerTest, WithoutAHookTheRegistrysAnalyticsComponentIsWaitedFor) {
    RemoteWorld w;
    auto* registry = engine::GameObject::Create("Registry");
    registry->SetActive(false);
    auto* main = registry->AddComponent<MainManager>();
    // With no analyticsReady hook set, the manager finds the analytics component through this
    // static pointer, so it has to be in place before Initialize.
    MainManager::Instance = main;
    auto* firebase = registry->AddComponent<Game::Scripts::SDK::FirebaseManager>();
    main->firebaseManager = firebase;
    w.rc->Initialize(true);
    // Two seconds is well inside the fifteen-second limit, so the missing dependency check shows a
    // wait in progress, and the later one comes from the flag and not from the timeout.
    w.engine.StepSeconds(2);
    EXPECT_EQ(w.service->dependencyChecks, 0);
    firebase->IsReady = true;
    w.engine.StepFrames(2);
    EXPECT_EQ(w.service->dependencyChecks, 1);
    EXPECT_TRUE(w.rc->IsReady);
    // The pointer is static and outlives this world. Left set, it would point to a destroyed
    // registry in the tests that follow.
    MainManager::Instance = nullptr;
}

TEST(RemoteConfigManagerTest, TryGetJsonReadsWholeDocumentsOnly) {
    RemoteWorld w;
    w.service->Set("good", R"({"Interstitial_time_cap_second":45})");
    // The document breaks off after the colon, so it fails as a whole.
    w.service->Set("bad", R"({"Interstitial_time_cap_second":)");
    // The brackets balance, so depth is the only thing wrong with this document. The nesting sits
    // under a member the config type does not have, which shows that the limit covers ignored
    // parts as well.
    w.service->Set("deep", "{\"other\":" + std::string(100000, '[') + std::string(100000, ']') + "}");
    InterstitialNormalCapConfig data;
    data.Interstitial_time_cap_second = 1;
    EXPECT_FALSE(w.rc->TryGetJson("good", data));  // not ready yet
    EXPECT_EQ(data.Interstitial_time_cap_second, 90);  // starts as the type's empty value
    w.rc->Initialize(true);
    ASSERT_TRUE(w.rc->IsReady);
    EXPECT_TRUE(w.rc->TryGetJson("good", data));
    EXPECT_EQ(data.Interstitial_time_cap_second, 45);
    // The document does not name this member, so it holds the type's own value, 3.
    EXPECT_EQ(data.interstitial_waves_per_ad, 3);
    EXPECT_FALSE(w.rc->TryGetJson("missing", data));
    EXPECT_FALSE(w.rc->TryGetJson("bad", data));
    EXPECT_TRUE(w.engine.Logs().Contains(base::LogLevel::Warning, "[RemoteConfig] JSON parse failed for key=bad, err="));
    EXPECT_FALSE(w.rc->TryGetJson("deep", data));
    EXPECT_TRUE(w.engine.Logs().Contains(
        base::LogLevel::Warning,
        "[RemoteConfig] JSON parse failed for key=deep, err=The JSON document nests arrays and objects deeper than 64 levels."));
}

TEST(RemoteConfigManagerTest, SegmentationIsReadyByEitherFlag) {
    RemoteWorld w;
    // Only this flag is set and no other value exists on the service, so one flag is enough.
    w.service->Set("is_user_property_set", "true");
    w.rc->Initialize(true);
    EXPECT_TRUE(w.rc->IsSegmentationReady());
}

// --- Game configurations ------------------------------------------------------

namespace {

// Adds an event bus and the game configurations to the remote world. The base is built first, so
// rc exists when the constructor hands it to games. The handler captures this, so a world must
// stay where it was built. The bus is passed as a raw pointer and stays owned here.
struct GameConfigWorld : RemoteWorld {
    std::shared_ptr<EventManager> bus = std::make_shared<EventManager>();
    RcGameConfigManager* games = nullptr;
    int felched = 0;
    EventHandler counter = EventHandler::Function([this](const EventArgsPtr&) { ++felched; });
    GameConfigWorld() {
        bus->Initialize();
        bus->Register(EventTypes::RemoteConfigGameConfigFelched, counter, false);
        games = rc->gameObject()->AddComponent<RcGameConfigManager>();
        games->Initialize(rc, bus.get());
    }
    // The refresh has to finish first, because the event makes games read its documents out of the
    // cache. Each call leads to one RemoteConfigGameConfigFelched event, which felched counts.
    void Fetch() {
        rc->RefreshAsync(true).Get();
        bus->InvokeEvent(EventTypes::RemoteConfigFetchCompleted);
    }
};

}  // namespace

TEST(RcGameConfigManagerTest, WithoutRemoteValuesTheDefaultsHold) {
    GameConfigWorld w;
    w.Fetch();
    const auto& n = *w.games->InterstitialNormalCap;
    EXPECT_EQ(n.Interstitial_time_cap_second, 90);
    EXPECT_EQ(n.Interstitial_cap_first_level, 6);
    EXPECT_EQ(n.interstitial_waves_per_ad, 3);
    EXPECT_EQ(n.interstitial_level_limit, 3);
    EXPECT_FALSE(n.Interstitial_cap_after_IAP_enabled);
    EXPECT_TRUE(w.games->RewardedValues->booster_rewarded_button_enabled);
    // With no level table the factor is 1, which leaves a difficulty multiplied by it unchanged.
    EXPECT_FLOAT_EQ(w.games->GetCurrentLevelDifficultyBaseMultiplier(), 1);
    EXPECT_TRUE(w.games->IsReady);
    EXPECT_EQ(w.felched, 1);
}

TEST(RcGameConfigManagerTest, DocumentsOverwriteOnlyTheirExactMembers) {
    GameConfigWorld w;
    w.service->Set("rc_interstitial_normal_cap_values", R"({"Interstitial_time_cap_second":45})");
    w.service->Set("rc_rewarded_values_json", R"({"Booster_rewarded_button_enabled":false})");
    // The trailing comma makes this document malformed. Its 5 stands before the error and still
    // must not get through: the field keeps its default of 2.
    w.service->Set("rc_interstitial_first_install_cap_values_json", R"({"Interstitial_cap_session_count":5,)");
    w.Fetch();
    EXPECT_EQ(w.games->InterstitialNormalCap->Interstitial_time_cap_second, 45);
    EXPECT_EQ(w.games->InterstitialNormalCap->Interstitial_cap_after_rewarded_second, 30);
    EXPECT_TRUE(w.games->RewardedValues->booster_rewarded_button_enabled);  // wrong case: ignored
    EXPECT_EQ(w.games->InterstitialFirstInstallCap->Interstitial_cap_session_count, 2);  // malformed: defaults kept
    EXPECT_TRUE(w.engine.Logs().Contains(base::LogLevel::Warning,
                                         "[RcGameConfigManager] JSON parse/overwrite hatası. key="
                                         "rc_interstitial_first_install_cap_values_json"));

    // A later load starts from the defaults again.
    auto older = w.games->InterstitialNormalCap;
    // Each load fills a new object instead of rewriting the old one. That is why the 45 disappears
    // from the manager while the reference taken above still shows it.
    w.service->remoteValues.clear();
    w.Fetch();
    EXPECT_EQ(w.games->InterstitialNormalCap->Interstitial_time_cap_second, 90);
    EXPECT_EQ(older->Interstitial_time_cap_second, 45);  // a kept reference keeps its values
    EXPECT_EQ(w.felched, 2);
}

TEST(RcGameConfigManagerTest, ANumberItsFieldCannotHoldRefusesTheDocument) {
    GameConfigWorld w;
    // The first member is fine, but 1e20 does not fit an int. The document is refused as a whole,
    // so the 45 is not applied either and both fields keep their defaults, 90 and 6.
    w.service->Set("rc_interstitial_normal_cap_values",
                   R"({"Interstitial_time_cap_second":45,"Interstitial_cap_first_level":1e20})");
    // A value beyond the float range refuses the document here, whereas GetFloat turns such a
    // number into an infinity. The table stays empty.
    w.service->Set("rc_difficulty_base_multiplier_value_with_levels", R"({"values":[{"level":1,"value":1e300}]})");
    w.service->Set("rc_rewarded_values_json", R"({"booster_rewarded_button_max_uses_per_level":2.0})");
    w.Fetch();
    EXPECT_EQ(w.games->InterstitialNormalCap->Interstitial_time_cap_second, 90);
    EXPECT_EQ(w.games->InterstitialNormalCap->Interstitial_cap_first_level, 6);
    EXPECT_TRUE(w.games->DifficultyBaseMultiplier->values.empty());
    EXPECT_TRUE(w.engine.Logs().Contains(base::LogLevel::Warning,
                                         "[RcGameConfigManager] JSON parse/overwrite hatası. key="
                                         "rc_difficulty_base_multiplier_value_with_levels"));
    EXPECT_EQ(w.games->RewardedValues->booster_rewarded_button_max_uses_per_level, 2);  // a whole float fits
}

TEST(RcGameConfigManagerTest, LevelFactorMatchesTheLevelBeingPlayedExactly) {
    GameConfigWorld w;
    w.service->Set("rc_difficulty_base_multiplier_value_with_levels",
                   R"({"values":[{"level":5,"value":1.5},{"level":10,"value":2.5}]})");
    w.Fetch();
    // The stored level is one behind the level being played: 4 stored means level 5, which has an
    // entry with the factor 1.5.
    engine::PlayerPrefs::SetInt(PrefKeys::kLevel, 4);
    EXPECT_FLOAT_EQ(w.games->GetCurrentLevelDifficultyBaseMultiplier(), 1.5f);
    // Now level 6 is being played. It lies between the entries for 5 and 10, and the result is 1:
    // no nearest entry is used and nothing is interpolated.
    engine::PlayerPrefs::SetInt(PrefKeys::kLevel, 5);
    EXPECT_FLOAT_EQ(w.games->GetCurrentLevelDifficultyBaseMultiplier(), 1);
}

TEST(RcGameConfigManagerTest, InitializeGuards) {
    engine::Engine engine;
    auto* go = engine::GameObject::Create("Games");
    auto* games = go->AddComponent<RcGameConfigManager>();
    // Loading before Initialize leaves a log line naming the source that asked, and does not crash
    // on the missing remote config.
    games->LoadAllConfigs("test");
    EXPECT_TRUE(engine.Logs().Contains("[RcGameConfigManager] Initialize edilmeden LoadAllConfigs çağrıldı. source=test"));
    // Without a remote config manager Initialize gives up and leaves IsInitialized false.
    games->Initialize(nullptr, nullptr);
    EXPECT_TRUE(engine.Logs().Contains(base::LogLevel::Error, "[RcGameConfigManager] RemoteConfigManager null, Initialize iptal."));
    EXPECT_FALSE(games->IsInitialized);
}
