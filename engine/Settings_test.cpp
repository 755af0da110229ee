/*
 * Checks how settings are layered and refused, how they reach the application facts of a live
 * world, and how the device id follows the data folder. Settings are loaded from temporary files
 * with an explicit environment map, so variables set in the shell running the tests cannot change
 * a result. Where a world is needed, an Engine lives on the stack, and the static facades are read
 * before it goes out of scope.
 */
#include "engine/Settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "base/Errors.h"
#include "engine/Application.h"
#include "engine/Engine.h"

using namespace engine;

namespace {
// Gives a braced list its map type. Env({}) is an empty environment, whereas leaving the argument
// out would make Load read the process's own variables.
Settings::Environment Env(std::map<std::string, std::string> values) { return values; }

// Returns the path of a new file holding the text; the caller removes it.
std::filesystem::path WriteTemp(const std::string& text) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "quarry-settings-XXXXXX").string();
    // mkstemp writes the unique name over the X's in place, so from here on tmpl is the real path.
    int fd = mkstemp(tmpl.data());
    FILE* f = fdopen(fd, "w");
    std::fputs(text.c_str(), f);
    // Flushes the text, which Load is about to read, and closes the descriptor too.
    std::fclose(f);
    return tmpl;
}
}  // namespace

TEST(SettingsTest, DefaultsNeedNoFileAndTheFileAndEnvironmentOverrideInThatOrder) {
    Settings defaults = Settings::Load(std::nullopt, Env({}));
    EXPECT_EQ(defaults.gameId, "quarry-raiders");
    EXPECT_TRUE(defaults.serviceUrls.empty());  // every service keeps its client's default host

    auto file = WriteTemp(R"({"gameId": "from-file", "productName": "Quarry File",
                              "serviceUrls": {"level": "http://127.0.0.1:1/level", "wallet": "http://127.0.0.1:1/w"}})");
    // The URL maps merge by key: "level" is in both and the environment wins, "wallet" stays from
    // the file, "purchaseVerification" is added. QUARRY_URL has no service part and
    // OTHER_LEVEL_URL lacks the prefix, so neither may add a key; comparing the whole map below
    // proves it.
    Settings s = Settings::Load(file, Env({{"QUARRY_GAME_ID", "from-env"}, {"QUARRY_LEVEL_URL", "http://127.0.0.1:2"},
                                           {"QUARRY_PURCHASE_VERIFICATION_URL", "http://127.0.0.1:3"},
                                           {"QUARRY_URL", "not a service"}, {"OTHER_LEVEL_URL", "not ours"}}));
    std::filesystem::remove(file);
    EXPECT_EQ(s.gameId, "from-env");
    EXPECT_EQ(s.productName, "Quarry File");
    EXPECT_EQ(s.serviceUrls, (std::map<std::string, std::string>{{"level", "http://127.0.0.1:2"},
                                                                  {"purchaseVerification", "http://127.0.0.1:3"},
                                                                  {"wallet", "http://127.0.0.1:1/w"}}));
    EXPECT_EQ(Settings::EnvironmentName("notificationHost"), "QUARRY_NOTIFICATION_HOST");

    EngineOptions options;
    options.settings = s;
    Engine engine(std::move(options));
    EXPECT_EQ(Settings::Current().gameId, "from-env");
    Settings::Current().ApplyTo(engine.App());
    EXPECT_EQ(Application::productName(), "Quarry File");
}

TEST(SettingsTest, BrokenFilesAreReportedNotHalfRead) {
    // In order: not JSON, a root that is no object, a number for a text, a number for a URL, a
    // text for the URL map, a text for a flag, and a reachability outside the three known names.
    for (const char* text : {"{not json", "[1, 2]", R"({"gameId": 5})", R"({"serviceUrls": {"level": 1}})",
                             R"({"serviceUrls": "x"})", R"({"storeFailPurchases": "yes"})",
                             R"({"internetReachability": "Offline"})"}) {
        auto file = WriteTemp(text);
        EXPECT_THROW(Settings::Load(file, Env({})), base::FormatException) << text;
        std::filesystem::remove(file);
    }
    EXPECT_THROW(Settings::Load(std::filesystem::path("/nonexistent/settings.json"), Env({})), base::IOException);
    // Flags from the environment are checked as well: an unknown word throws instead of counting
    // as false.
    EXPECT_THROW(Settings::Load(std::nullopt, Env({{"QUARRY_STORE_FAIL_PURCHASES", "maybe"}})), base::FormatException);
}

TEST(SettingsTest, OutsideServiceKeysAndDeviceFactsComeFromTheFileAndTheEnvironment) {
    auto file = WriteTemp(R"({"attributionNetwork": "Some Network Installs", "storeFailPurchases": true,
                              "internetReachability": "NotReachable", "deviceModel": "Pixel 7"})");
    Settings s = Settings::Load(file, Env({{"QUARRY_ADVERTISING_ID", "gaid-1"},
                                           {"QUARRY_INTERSTITIAL_AD_UNIT_ID", "0123456789abcdef"},
                                           {"QUARRY_ATTRIBUTION_CAMPAIGN", "spring"}}));
    std::filesystem::remove(file);
    EXPECT_EQ(s.attributionNetwork, "Some Network Installs");
    EXPECT_EQ(s.attributionCampaign, "spring");
    EXPECT_EQ(s.advertisingId, "gaid-1");
    EXPECT_EQ(s.interstitialAdUnitId, "0123456789abcdef");
    EXPECT_TRUE(s.storeFailPurchases);
    // Being set is not enough to turn the flag on; the text decides.
    EXPECT_FALSE(Settings::Load(std::nullopt, Env({{"QUARRY_STORE_FAIL_PURCHASES", "false"}})).storeFailPurchases);

    Engine engine;
    s.ApplyTo(engine.App());
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(SystemInfo::deviceModel(), "Pixel 7");
    // Set by neither source, so the default comes through ApplyTo.
    EXPECT_EQ(SystemInfo::operatingSystem(), "Android OS 13 / API-33");
}

TEST(ApplicationFacts, AndroidProfileByDefaultAndTheDeviceIdIsStablePerDataFolder) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "quarry-app-XXXXXX").string();
    std::filesystem::path dir = mkdtemp(tmpl.data());
    // Outlives the first engine, so the second world's id can be compared with it.
    std::string first;
    {
        Engine engine;
        EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
        EXPECT_FALSE(Application::isEditor());
        engine.App().persistentDataPath = dir.string();
        first = SystemInfo::deviceUniqueIdentifier();
        EXPECT_EQ(first.size(), 32u);
        EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), first);
        Application::OpenURL("https://example.invalid/rate");
        EXPECT_EQ(engine.App().openedUrls.back(), "https://example.invalid/rate");
    }
    {
        Engine engine;
        engine.App().persistentDataPath = dir.string();
        EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), first);
        // Same world, new folder: the id must follow the path and not stick to the first answer.
        engine.App().persistentDataPath = (dir / "other").string();
        EXPECT_NE(SystemInfo::deviceUniqueIdentifier(), first);
    }
    std::filesystem::remove_all(dir);
}

TEST(SettingsTest, AFileNestedPastTheJsonDepthLimitIsRefusedAsBroken) {
    // The brackets balance, so depth is the only thing wrong, and it counts even under a key that
    // is no setting.
    auto file = WriteTemp("{\"other\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
    try {
        Settings::Load(file, Env({}));
        // Records the failure without leaving the test, so the file is still removed.
        ADD_FAILURE() << "a 100000-deep settings file was read";
    } catch (const base::FormatException& e) {
        EXPECT_EQ(e.Message(), "The settings file " + file.string() +
                                   " is not valid JSON: The JSON document nests arrays and objects deeper than 64 levels.");
    }
    std::filesystem::remove(file);
}
