#include "platform/ads/DesktopAdService.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"

using namespace platform::ads;

TEST(DesktopAdServiceTest, LoadsAfterFramesAndAShowPlaysOnUnscaledTimeThenGrantsAndHides) {
    engine::Engine world;
    DesktopAdService ads;
    std::vector<std::string> steps;
    auto& r = ads.Events(AdKind::Rewarded);
    r.loaded.Connect([&](const std::string&, const AdInfo&) { steps.push_back("loaded"); });
    r.displayed.Connect([&](const std::string&, const AdInfo&) { steps.push_back("displayed"); });
    r.revenuePaid.Connect([&](const std::string&, const AdInfo& info) {
        // The revenue prints as 0.001500, and its first six characters leave 0.0015.
        steps.push_back("revenue " + std::to_string(info.revenue).substr(0, 6));
    });
    r.rewardReceived.Connect([&](const std::string&, const Reward&, const AdInfo&) { steps.push_back("reward"); });
    r.hidden.Connect([&](const std::string&, const AdInfo&) { steps.push_back("hidden"); });

    ads.Load(AdKind::Rewarded, "unit-r");
    // With three load frames, two steps leave the unit unready and the third makes it ready.
    world.StepFrames(DesktopAdService::kLoadFrames - 1);
    EXPECT_FALSE(ads.IsReady(AdKind::Rewarded, "unit-r"));
    world.Step();
    EXPECT_TRUE(ads.IsReady(AdKind::Rewarded, "unit-r"));
    EXPECT_FALSE(ads.IsReady(AdKind::Interstitial, "unit-r"));

    world.timeScale(0.0f);  // the game freezes itself while an ad is up
    ads.Show(AdKind::Rewarded, "unit-r");
    EXPECT_FALSE(ads.IsReady(AdKind::Rewarded, "unit-r"));
    // 2.9 of the 3 seconds pass here, so the ad is still up; the next 0.2 takes the total to 3.1.
    world.StepSeconds(DesktopAdService::kShowSeconds - 0.1);
    EXPECT_EQ(steps, (std::vector<std::string>{"loaded", "displayed", "revenue 0.0015"}));
    world.StepSeconds(0.2);
    EXPECT_EQ(steps, (std::vector<std::string>{"loaded", "displayed", "revenue 0.0015", "reward", "hidden"}));
}

TEST(DesktopAdServiceTest, ShowingWithNothingLoadedFailsTheDisplay) {
    engine::Engine world;
    DesktopAdService ads;
    int failures = 0;
    ads.Events(AdKind::Interstitial).displayFailed.Connect([&](const std::string&, const ErrorInfo&, const AdInfo&) { ++failures; });
    // The failure is raised inside Show, so no step is needed.
    ads.Show(AdKind::Interstitial, "unit-i");
    EXPECT_EQ(failures, 1);
}
