#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/remoteconfig/DesktopRemoteConfigService.h"

using namespace platform::remoteconfig;

TEST(ConfigValueTest, TypedViewsAnswerNoneForTextOfAnotherType) {
    EXPECT_EQ(ConfigValue("12").LongValue(), 12);
    EXPECT_EQ(ConfigValue(" 12 ").LongValue(), 12);
    EXPECT_FALSE(ConfigValue("2.5").LongValue().has_value());
    EXPECT_DOUBLE_EQ(*ConfigValue("2.5").DoubleValue(), 2.5);
    EXPECT_FALSE(ConfigValue("abc").DoubleValue().has_value());
    EXPECT_EQ(ConfigValue("TRUE").BooleanValue(), true);
    EXPECT_EQ(ConfigValue("0").BooleanValue(), false);
    EXPECT_FALSE(ConfigValue("maybe").BooleanValue().has_value());
}

namespace {
std::filesystem::path TempFile(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("quarry_rc_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}
}  // namespace

TEST(DesktopRemoteConfigServiceTest, AbsentFileFetchesAnEmptySet) {
    DesktopRemoteConfigService service(TempFile("missing.json"));
    service.FetchAsync(std::chrono::seconds(0)).Get();
    service.ActivateAsync().Get();
    EXPECT_TRUE(service.AllValues().empty());
}

TEST(DesktopRemoteConfigServiceTest, FileValuesBecomeTextAfterActivation) {
    auto path = TempFile("rc.json");
    std::ofstream(path) << R"({"a":"x","n":2.1,"b":true,"cfg":{"values":[{"level":3,"value":2.1}]}})";
    DesktopRemoteConfigService service(path);
    service.FetchAsync(std::chrono::seconds(0)).Get();
    EXPECT_TRUE(service.AllValues().empty()) << "fetched values are not active before activation";
    service.ActivateAsync().Get();
    auto values = service.AllValues();
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0].second.StringValue(), "x");
    EXPECT_EQ(values[1].second.StringValue(), "2.1");
    EXPECT_EQ(values[2].second.StringValue(), "true");
    EXPECT_EQ(values[3].second.StringValue(), R"({"values":[{"level":3,"value":2.1}]})");
    EXPECT_EQ(service.LastFetchTime().kind, DateTimeKind::Utc);
    std::filesystem::remove(path);
}

TEST(DesktopRemoteConfigServiceTest, MalformedFileFailsTheFetchAndKeepsTheActiveSet) {
    auto path = TempFile("bad.json");
    std::ofstream(path) << R"({"a":"x"})";
    DesktopRemoteConfigService service(path);
    service.FetchAsync(std::chrono::seconds(0)).Get();
    service.ActivateAsync().Get();
    std::ofstream(path) << "{not json";
    EXPECT_TRUE(service.FetchAsync(std::chrono::seconds(0)).IsFaulted());
    ASSERT_EQ(service.AllValues().size(), 1u);
    std::filesystem::remove(path);
}
