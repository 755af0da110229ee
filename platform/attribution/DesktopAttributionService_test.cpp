/*
 * Runs the desktop service against a temporary folder and a stepped engine world, then checks what
 * its callbacks receive and what its trace file holds. Requests are only queued when made, so each
 * test steps the world before it reads an answer. The trace is read straight after the calls, with
 * no further step. Both tests build the same fixture, whose callback collects attribution changes.
 */
#include "platform/attribution/DesktopAttributionService.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "base/testing/TempFolder.h"

using namespace platform::attribution;

namespace {
struct DesktopAttributionWorld {
    base::fixtures::TempFolder dir;
    engine::Engine world;
    // Members are built in declaration order, so the folder exists before the service takes its
    // path and the world runs before any call is made.
    DesktopAttributionService service{dir.Path(), Attribution{"Organic", "", ""}, "gaid-from-settings"};
    std::vector<std::optional<Attribution>> changes;

    Config MakeConfig(bool delay) {
        Config c;
        c.appToken = "secrettoken1";
        c.environment = Environment::Production;
        c.logLevel = LogLevel::Verbose;
        c.externalDeviceId = "ext-1";
        c.firstSessionDelayEnabled = delay;
        // The callback captures the fixture by address, so the fixture must stay in place while
        // the service can still call it.
        c.attributionChanged = [this](const std::optional<Attribution>& a) { changes.push_back(a); };
        return c;
    }
};
}  // namespace

TEST(DesktopAttributionServiceTest, AttributionArrivesOnceTheFirstSessionDelayEndsAndTheTraceKeepsNoAppToken) {
    DesktopAttributionWorld w;
    w.service.InitSdk(w.MakeConfig(true));
    std::optional<Attribution> asked;
    w.service.GetAttribution([&](const std::optional<Attribution>& a) { asked = a; });
    // One frame is enough to deliver a queued answer, so silence after three shows that the answer
    // is held back, not merely late.
    w.world.StepFrames(3);
    EXPECT_TRUE(w.changes.empty()) << "the first session waits for the end of its delay";
    EXPECT_FALSE(asked);

    // This releases both the change callback and the request made earlier; the single step after
    // it delivers them.
    w.service.EndFirstSessionDelay();
    w.world.Step();
    ASSERT_EQ(w.changes.size(), 1u);
    EXPECT_EQ(w.changes[0]->network, "Organic");
    EXPECT_EQ(w.changes[0]->campaign, "");
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->network, "Organic");

    w.service.TrackEvent("abc123");
    w.service.TrackAdRevenue({"applovin_max_sdk", 0.0015, "USD", "DesktopNetwork", "unit-1", "desktop"});
    auto lines = w.dir.Lines(DesktopAttributionService::kFileName);
    // The attribution request leaves no line of its own: the four are the start, the first
    // session, the event and the revenue.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0],
              R"({"start":{"environment":"Production","logLevel":"Verbose","externalDeviceId":"ext-1","firstSessionDelay":true,"appToken":"set"},"gameTime":0.0})");
    // The session line carries the time of the EndFirstSessionDelay call, three frames of 1/60 s,
    // not that of the later delivery.
    EXPECT_EQ(lines[1], R"({"firstSession":"started","gameTime":0.05})");
    // The fourth frame ends at 4/60 s, which appears cut to whole microseconds: 0.066666.
    EXPECT_EQ(lines[2], R"({"event":"abc123","gameTime":0.066666})");
    EXPECT_EQ(lines[3],
              R"({"adRevenue":{"source":"applovin_max_sdk","revenue":0.0015,"currency":"USD","network":"DesktopNetwork","unit":"unit-1","placement":"desktop"},"gameTime":0.066666})");
    EXPECT_EQ(w.dir.Read(DesktopAttributionService::kFileName).find("secrettoken1"), std::string::npos);
}

TEST(DesktopAttributionServiceTest, DeviceIdIsMadeOnceAndKeptInTheDataFolder) {
    DesktopAttributionWorld w;
    std::vector<std::string> answers;
    auto keep = [&](const std::string& id) { answers.push_back(id); };
    w.service.GetAdid(keep);
    w.service.GetGoogleAdId(keep);
    w.service.GetIdfv(keep);
    EXPECT_TRUE(answers.empty()) << "answers come on the main thread, at the next drain";
    w.world.Step();
    ASSERT_EQ(answers.size(), 3u);
    // The id's value is not known beforehand, so only its length is checked here.
    EXPECT_EQ(answers[0].size(), 36u);
    EXPECT_EQ(answers[1], "gaid-from-settings");
    EXPECT_EQ(answers[2], "");

    // A second service on the same folder plays the part of a restart and must find the first
    // one's id.
    DesktopAttributionService again(w.dir.Path(), Attribution{}, "");
    again.GetAdid(keep);
    w.world.Step();
    EXPECT_EQ(answers.back(), answers[0]);
}
