#include "platform/analytics/DesktopAnalyticsService.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "base/testing/TempFolder.h"

using namespace platform::analytics;

TEST(DesktopAnalyticsServiceTest, EventsAndUserPropertiesBecomeOneJsonLineEachWithTypesAndGameTime) {
    base::fixtures::TempFolder dir;
    engine::Engine world;
    DesktopAnalyticsService service(dir.Path());
    world.StepSeconds(1.5);
    service.LogEvent("c_StartLevel", {{"level_id", std::string("0001")}, {"current_gem1", std::int64_t{40}}});
    world.timeScale(0.0f);
    world.StepSeconds(2.0);  // game time stands while play is frozen
    // The game clock stopped at 1.5 seconds, so this line and the later ones carry 1.5 and not
    // 3.5.
    service.LogEvent("ad_impression", {{"value", 0.0015}});
    service.SetUserProperty("user_network", "c_adj_Organic");
    // An event without parameters still writes an empty array.
    service.LogEvent("c_start_level_0001", {});

    EXPECT_EQ(dir.Lines(DesktopAnalyticsService::kFileName),
              (std::vector<std::string>{
                  R"({"event":"c_StartLevel","params":[{"name":"level_id","type":"string","value":"0001"},{"name":"current_gem1","type":"long","value":40}],"gameTime":1.5})",
                  R"({"event":"ad_impression","params":[{"name":"value","type":"double","value":0.0015}],"gameTime":1.5})",
                  R"({"userProperty":"user_network","value":"c_adj_Organic","gameTime":1.5})",
                  R"({"event":"c_start_level_0001","params":[],"gameTime":1.5})"}));
}

TEST(DesktopAnalyticsServiceTest, RemoteValuesComeFromTheFileBesideTheEvents) {
    base::fixtures::TempFolder dir;
    engine::Engine world;
    dir.Write("remote_config.json", R"({"seg_ready":true})");
    DesktopAnalyticsService service(dir.Path());
    EXPECT_EQ(service.CheckAndFixDependenciesAsync().Get(), DependencyStatus::Available);
    service.FetchAsync(std::chrono::seconds(0)).Get();
    service.ActivateAsync().Get();
    ASSERT_EQ(service.AllValues().size(), 1u);
    // The JSON value true in the file is read back as text.
    EXPECT_EQ(service.AllValues()[0].second.StringValue(), "true");
}
