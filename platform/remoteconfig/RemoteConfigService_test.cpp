/*
 * Checks how configuration text is read as types and how the desktop service turns a JSON file
 * into active values. The service tests write a file, fetch it and then activate, because fetched
 * values stay out of sight until activation. Failed fetches are examined through the returned
 * task, and parsing details are tested on text directly.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "base/Errors.h"
#include "platform/remoteconfig/DesktopRemoteConfigService.h"

using namespace platform::remoteconfig;

TEST(ConfigValueTest, TypedViewsAnswerNoneForTextOfAnotherType) {
    EXPECT_EQ(ConfigValue("12").LongValue(), 12);
    // Surrounding spaces are ignored, but a fraction is not cut down to an integer.
    EXPECT_EQ(ConfigValue(" 12 ").LongValue(), 12);
    EXPECT_FALSE(ConfigValue("2.5").LongValue().has_value());
    EXPECT_DOUBLE_EQ(*ConfigValue("2.5").DoubleValue(), 2.5);
    EXPECT_FALSE(ConfigValue("abc").DoubleValue().has_value());
    EXPECT_EQ(ConfigValue("TRUE").BooleanValue(), true);
    EXPECT_EQ(ConfigValue("0").BooleanValue(), false);
    EXPECT_FALSE(ConfigValue("maybe").BooleanValue().has_value());
}

namespace {
// Creates the folder but not the file, so a test can rely on a name it has not written being
// absent. The process id keeps test processes running at the same time apart.
std::filesystem::path TempFile(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("quarry_rc_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}
}  // namespace

TEST(DesktopRemoteConfigServiceTest, AbsentFileFetchesAnEmptySet) {
    DesktopRemoteConfigService service(TempFile("missing.json"));
    // Get would rethrow a failed fetch, so returning normally shows that an absent file is no
    // error.
    service.FetchAsync(std::chrono::seconds(0)).Get();
    service.ActivateAsync().Get();
    EXPECT_TRUE(service.AllValues().empty());
}

TEST(DesktopRemoteConfigServiceTest, FileValuesBecomeTextAfterActivation) {
    auto path = TempFile("rc.json");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the fetch reads it.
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
    // Opening the stream again truncates the file, so the bad text replaces the good one.
    std::ofstream(path) << "{not json";
    EXPECT_TRUE(service.FetchAsync(std::chrono::seconds(0)).IsFaulted());
    // The failed fetch threw before storing anything, and the active set changes only on
    // activation, so the one value remains.
    ASSERT_EQ(service.AllValues().size(), 1u);
    std::filesystem::remove(path);
}

TEST(DesktopRemoteConfigServiceTest, NestedValuesKeepTheirCompactTextAndRepeatedKeysTheLastValue) {
    auto values = DesktopRemoteConfigService::ParseDocument(
        R"({ "cfg" : { "a" : [ 1 , -2 , 3.50 , 1e2 , true , null , "x\"y" , [ ] , { } ] , "b" : { "c" : "é" } },)"
        R"( "s": "plain", "n": null, "big": 18446744073709551615, "cfg2": [[1], [2, [3]]], "s": "again" })");
    // Six members are written but "s" occurs twice: it keeps its place at index 1 and takes the
    // later "again".
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(values[0].first, "cfg");
    EXPECT_EQ(values[0].second.StringValue(), R"({"a":[1,-2,3.50,1e2,true,null,"x\"y",[],{}],"b":{"c":"é"}})");
    EXPECT_EQ(values[1].first, "s");
    EXPECT_EQ(values[1].second.StringValue(), "again");
    // A null member becomes empty text, whereas the null inside the array above stays "null".
    EXPECT_EQ(values[2].second.StringValue(), "");
    // This number exceeds the signed 64-bit range and must come through with its digits intact.
    EXPECT_EQ(values[3].second.StringValue(), "18446744073709551615");
    EXPECT_EQ(values[4].second.StringValue(), "[[1],[2,[3]]]");

    for (const char* notAnObject : {"[]", "3", "\"text\"", "null"})
        EXPECT_THROW(DesktopRemoteConfigService::ParseDocument(notAnObject), base::FormatException) << notAnObject;
}

TEST(DesktopRemoteConfigServiceTest, AFileNestedAHundredThousandDeepFailsTheFetchNamingTheFile) {
    auto path = TempFile("deep.json");
    {
        std::ofstream out(path);
        // The object adds one level around the 100000 arrays. The brackets are balanced, so depth
        // is the only reason to refuse the file.
        out << "{\"cfg\":" << std::string(100000, '[') << std::string(100000, ']') << "}";
    }
    DesktopRemoteConfigService service(path);
    auto fetch = service.FetchAsync(std::chrono::seconds(0));
    ASSERT_TRUE(fetch.IsFaulted());
    // The exception is caught by hand because its message is checked too: the fetch must put the
    // path before the parser's text. Without the explicit failure, a Get that did not throw would
    // pass unnoticed.
    try {
        fetch.Get();
        ADD_FAILURE() << "the fetch did not fail";
    } catch (const base::FormatException& e) {
        EXPECT_EQ(e.Message(), path.string() + ": The JSON document nests arrays and objects deeper than 64 levels.");
    }
    std::filesystem::remove(path);
}
