// The manager scene with the desktop stand-ins on a data folder whose remote
// configuration allows interstitials from the first level with a break every
// second wave: the wave-end interstitial freezes game time for the ad's
// seconds and leaves its trace in DIR/analytics.jsonl.
#include <gtest/gtest.h>

#include "base/testing/TempFolder.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/boot/Boot.h"
#include "game/boot/Scenes.h"
#include "game/framework/LevelLoader.h"
#include "game/framework/MainManager.h"
#include "game/liveops/AdsManager.h"
#include "game/liveops/InterstitialAdsController.h"
#include "platform/ads/DesktopAdService.h"
#include "platform/localization/ScriptedLocalizationPackage.h"
#include "game/liveops/GameLocalizationManager.h"

namespace {

// No wave is played here: the test asks the controller for the ad directly and follows game time,
// the bus trace and the two report files.
TEST(AdBreakRunTest, AWaveEndInterstitialFreezesGameTimeForTheAdAndIsReportedInTheTrace) {
    base::fixtures::TempFolder dir;
    // Written before the services are created on this folder, so the configuration is there when
    // they first read it.
    dir.Write("remote_config.json",
              R"({"rc_interstitial_normal_cap_values":{"Interstitial_cap_first_level":1,"interstitial_waves_per_ad":2}})");
    engine::Engine world;
    world.App().persistentDataPath = dir.Path();
    namespace boot = Game::Scripts::Framework::Boot;
    boot::UseDesktopServices(dir.Path(), dir.Path());
    platform::localization::InstallScriptedPackage(Game::Scripts::SDK::Localization::GameLocalizationManager::STRING_TABLE_NAME)
        ->AddLocale("en", "English (en)", "en");
    engine::SceneManager::RegisterScene(LevelManager::kManagerScene, boot::BuildManagerScene);
    // The loader scene is left empty, so the manager scene runs without a level being built behind
    // it.
    engine::SceneManager::RegisterScene(LevelManager::kLoaderScene, [](engine::Scene) {});
    // Only the ad's opening and closing are kept, each with the game time at which it was raised.
    std::vector<std::pair<std::string, float>> trace;
    boot::TraceEvents([&](const std::string& name) {
        if (name == "AdsOpen" || name == "AdsClose") trace.emplace_back(name, engine::Time::time());
    });
    boot::StartGame();
    world.StepSeconds(2);
    ASSERT_NE(MainManager::Instance, nullptr);
    auto& inter = *MainManager::Instance->adsManager->interstitialAdsController;
    // The 2 comes from the JSON above, which shows that the remote value reached the controller.
    EXPECT_EQ(inter.interstitialWavesPerAD, 2);
    ASSERT_TRUE(inter.IsReady()) << "the first level may show one";

    inter.ShowInterstitial("wave_end");  // what the ad break asks for after the second wave
    // Taken with no step after the request, so it is the game time at which the ad was asked for.
    const float frozenAt = engine::Time::time();
    // Stops 0.2 seconds before the ad is over. The later step of 0.5 ends 0.3 seconds past it, so
    // the checks fall clearly on either side of the closing.
    world.StepSeconds(platform::ads::DesktopAdService::kShowSeconds - 0.2);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(engine::Time::time(), frozenAt) << "game time stands while the ad shows";
    world.StepSeconds(0.5);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0].first, "AdsOpen");
    EXPECT_EQ(trace[1].first, "AdsClose");
    // Equal times, although seconds of stepping lie between the two events, because the game clock
    // stood still.
    EXPECT_EQ(trace[1].second, trace[0].second);

    bool reported = false;
    // One matching line is enough. rfind with position 0 tests how the line begins and find looks
    // for the slot and the count further on, so parameters between them are free to change.
    for (const auto& line : dir.Lines("analytics.jsonl"))
        reported |= line.rfind(R"({"event":"c_Interstital","params":[{"name":"level_id","type":"string","value":"0001"},)", 0) == 0 &&
                    line.find(R"({"name":"ad_slot_name","type":"string","value":"wave_end"},{"name":"total_ads_showed","type":"long","value":1}])") !=
                        std::string::npos;
    EXPECT_TRUE(reported) << dir.Read("analytics.jsonl");
    // Only the revenue part is matched, so other fields of the attribution record do not matter
    // here.
    EXPECT_NE(dir.Read("attribution.jsonl").find(R"("adRevenue":{"source":"applovin_max_sdk","revenue":0.0015,"currency":"USD")"),
              std::string::npos);
}

}  // namespace
