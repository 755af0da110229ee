// The run settings reach the service clients: every documented settings key,
// set through the settings file and through its QUARRY_<KEY>_URL variable,
// becomes the base URL of exactly its own client once TavroApi::Init has run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Settings.h"
#include "sdk/client/ServiceTable.h"
#include "sdk/core/CoreContext.h"
#include "sdk/core/TavroApi.h"
#include "sdk/core/test/CoreTestSupport.h"
#include "sdk/services/BActivityApi/Api/ActivityRestControllerApi.h"
#include "sdk/services/BAdEventService/Api/AdEventRestControllerApi.h"
#include "sdk/services/BAuthServer/Api/TokenControllerApi.h"
#include "sdk/services/BConfigApi/Api/BuildInfoRestControllerApi.h"
#include "sdk/services/BCrossPromotionApi/Api/CrossPromotionRestControllerV2Api.h"
#include "sdk/services/BExternalEventApi/Api/ExternalEventRestControllerApi.h"
#include "sdk/services/BLeaderboardApi/Api/LeaderboardRestControllerApi.h"
#include "sdk/services/BLevelApi/Api/ProgressLogRestControllerV2Api.h"
#include "sdk/services/BProfileApi/Api/ProfileRestControllerApi.h"
#include "sdk/services/BPurchaseVerificationApi/Api/PurchaseVerificationRestControllerApi.h"
#include "sdk/services/BTournamentApi/Api/TournamentRestControllerApi.h"
#include "sdk/services/BUserApi/Api/UserTagRestControllerApi.h"
#include "sdk/services/BWalletApi/Api/WalletRestControllerApi.h"

using namespace Tavro::Api::Core::Testing;
using Tavro::Api::Core::CoreContext;
using Tavro::Api::Core::TavroApi;

namespace {

// The base URL a client of the namespace is built on, through a configuration of its own.
template <typename Api>
std::string BaseUrlOf() {
    Api api(std::make_shared<typename Api::ConfigurationType>());
    return api.GetBasePath().value_or("<none>");
}
// The same through the namespace's process-wide configuration alone (the token client's way).
template <typename Api>
std::string GlobalBaseUrlOf() {
    return Api().GetBasePath().value_or("<none>");
}

// Ties a settings key and its environment variable to a client. baseUrl is a function, because the
// URL has to be read after each Init and not when the table is built.
struct Service {
    const char* key;
    const char* variable;
    std::function<std::string()> baseUrl;
};

const std::vector<Service>& Services() {
    namespace S = Tavro;
    // The order matters: the tests below use index 0 as authServer and index 1 as user, and
    // compare lists of URLs position by position.
    static const std::vector<Service> services = {
        {"authServer", "QUARRY_AUTH_SERVER_URL", GlobalBaseUrlOf<S::BAuthServer::Api::TokenControllerApi>},
        {"user", "QUARRY_USER_URL", BaseUrlOf<S::BUserApi::Api::UserTagRestControllerApi>},
        {"profile", "QUARRY_PROFILE_URL", BaseUrlOf<S::BProfileApi::Api::ProfileRestControllerApi>},
        {"config", "QUARRY_CONFIG_URL", BaseUrlOf<S::BConfigApi::Api::BuildInfoRestControllerApi>},
        {"level", "QUARRY_LEVEL_URL", BaseUrlOf<S::BLevelApi::Api::ProgressLogRestControllerV2Api>},
        {"purchaseVerification", "QUARRY_PURCHASE_VERIFICATION_URL",
         BaseUrlOf<S::BPurchaseVerificationApi::Api::PurchaseVerificationRestControllerApi>},
        {"tournament", "QUARRY_TOURNAMENT_URL", BaseUrlOf<S::BTournamentApi::Api::TournamentRestControllerApi>},
        {"leaderboard", "QUARRY_LEADERBOARD_URL", BaseUrlOf<S::BLeaderboardApi::Api::LeaderboardRestControllerApi>},
        {"crossPromotion", "QUARRY_CROSS_PROMOTION_URL",
         BaseUrlOf<S::BCrossPromotionApi::Api::CrossPromotionRestControllerV2Api>},
        {"activity", "QUARRY_ACTIVITY_URL", BaseUrlOf<S::BActivityApi::Api::ActivityRestControllerApi>},
        {"adEvent", "QUARRY_AD_EVENT_URL", BaseUrlOf<S::BAdEventService::Api::AdEventRestControllerApi>},
        {"externalEvent", "QUARRY_EXTERNAL_EVENT_URL",
         BaseUrlOf<S::BExternalEventApi::Api::ExternalEventRestControllerApi>},
        {"wallet", "QUARRY_WALLET_URL", BaseUrlOf<S::BWalletApi::Api::WalletRestControllerApi>},
    };
    return services;
}

// Writes the JSON to a new temporary file and returns its path; the caller removes the file.
std::filesystem::path SettingsFile(const std::string& json) {
    std::string name = (std::filesystem::temp_directory_path() / "sdkcore-settings-XXXXXX").string();
    // mkstemp replaces the six X characters in place, so name holds the real path afterwards.
    int fd = ::mkstemp(name.data());
    FILE* f = ::fdopen(fd, "w");
    std::fputs(json.c_str(), f);
    std::fclose(f);
    return name;
}

// The base URL of every client after TavroApi::Init in a world that runs with `settings`.
std::vector<std::string> BaseUrlsAfterInit(const engine::Settings& settings) {
    engine::EngineOptions options;
    options.settings = settings;
    engine::Engine world(std::move(options));
    // Declared after the world, so it is destroyed first and the world outlives it. The
    // constructor throws while another caller's context is alive, so a test must not hold one when
    // it calls this helper.
    CoreContext context;
    TavroApi::Init("", nullptr);  // no game id: the settings are taken, nothing is sent
    std::vector<std::string> urls;
    // The URLs are read while the context lives, since its destructor clears the overrides.
    for (const auto& s : Services()) urls.push_back(s.baseUrl());
    return urls;
}

}  // namespace

TEST(ServiceSettingsTest, EveryKeyThroughTheFileAndTheEnvironmentSetsItsOwnClientOnly) {
    const auto defaults = BaseUrlsAfterInit(engine::Settings::Defaults());
    // Pins the size of the table and stops the test early, before defaults is indexed below.
    ASSERT_EQ(defaults.size(), 13u);
    for (std::size_t i = 0; i < Services().size(); ++i) {
        const auto& service = Services()[i];
        const std::string url = "http://127.0.0.1:9/" + std::string(service.key);
        auto file = SettingsFile(R"({"serviceUrls": {")" + std::string(service.key) + R"(": ")" + url + R"("}})");
        // The environment is passed in empty, so the URL can come from the file alone; the second
        // load has no file and one variable.
        const engine::Settings fromFile = engine::Settings::Load(file, {});
        std::filesystem::remove(file);
        const engine::Settings fromEnvironment = engine::Settings::Load(std::nullopt, {{service.variable, url}});
        for (const auto* settings : {&fromFile, &fromEnvironment}) {
            auto urls = BaseUrlsAfterInit(*settings);
            for (std::size_t j = 0; j < urls.size(); ++j) {
                EXPECT_EQ(urls[j], i == j ? url : defaults[j])
                    << service.key << (settings == &fromFile ? " (file)" : " (environment)") << " -> "
                    << Services()[j].key;
            }
        }
    }
    // A context that ended took its settings with it.
    EXPECT_EQ(BaseUrlsAfterInit(engine::Settings::Defaults()), defaults);
}

// "auth" is close to the real key "authServer", so the test also shows that keys must match in
// full.
TEST(ServiceSettingsTest, AKeyThatNamesNoServiceIsReportedAndLeftAlone) {
    LogCapture log;
    engine::Settings settings;
    settings.serviceUrls["auth"] = "http://127.0.0.1:9/auth";
    CoreContext context;
    // Read with the context already alive, so that ApplySettings is the one step between the two
    // readings.
    const auto before = Services()[0].baseUrl();
    context.ApplySettings(settings);
    EXPECT_EQ(Services()[0].baseUrl(), before);
    EXPECT_TRUE(log.Contains(
        "[TavroApi] No backend service has the settings key 'auth' under \"serviceUrls\"; that URL is not used."));
}

// Checks the refusal rule on single URLs first, then its effect: the message, the base URLs after
// a start and the log.
TEST(ServiceSettingsTest, UnfitServiceUrlsAreRefusedWithoutQuotingThem) {
    struct Case {
        const char* url;
        const char* why;  // nullptr: fit to use
    };
    const Case cases[] = {
        {"https://auth.example", nullptr},
        {"HTTPS://auth.example:8443/base", nullptr},
        {"http://127.0.0.1:9/auth", nullptr},
        {"http://127.8.0.1", nullptr},
        {"http://localhost:8080", nullptr},
        {"http://[::1]:9", nullptr},
        {"http://example.com", "plain http:// is allowed only to a loopback host (127.0.0.1, localhost, [::1]); use https://"},
        {"http://127.0.0.1.example.com", "plain http:// is allowed only to a loopback host (127.0.0.1, localhost, [::1]); use https://"},
        {"not-a-url", "it is no absolute https:// URL"},
        {"ftp://files.example", "it is no absolute https:// URL"},
        {"https://", "it is no absolute https:// URL"},
        {"https://auth.example\r\nX-Evil: 1", "it holds a control character"},
        {"https://auth.example/\x7F", "it holds a control character"},
    };
    for (const auto& c : cases) {
        auto why = Tavro::Runtime::ServiceUrlRefusal(c.url);
        // Both sides turn "no refusal" into "<fit>", so one comparison covers accepted and refused
        // URLs.
        EXPECT_EQ(why.value_or("<fit>"), c.why ? c.why : "<fit>") << c.url;
    }

    // One refused and one fit URL together show that a refusal does not stop the other service
    // from getting its URL. The path "secret" is a marker to search for in the log.
    engine::Settings settings;
    settings.serviceUrls["authServer"] = "http://example.com/secret";
    settings.serviceUrls["user"] = "https://users.example";
    // Comparing the whole list proves that the fit "user" URL adds no message.
    EXPECT_EQ(CoreContext::RefusedServiceUrls(settings),
              std::vector<std::string>{"The URL set for 'authServer' under \"serviceUrls\" is refused: plain http:// is "
                                       "allowed only to a loopback host (127.0.0.1, localhost, [::1]); use https://."});
    const auto defaults = BaseUrlsAfterInit(engine::Settings::Defaults());
    const auto urls = BaseUrlsAfterInit(settings);
    EXPECT_EQ(urls[0], defaults[0]);  // the service keeps its built-in host
    EXPECT_EQ(urls[1], "https://users.example");
    // Created after the two helper runs, whose contexts have ended by now, so the expected line
    // has to come from the direct ApplySettings call.
    LogCapture log;
    CoreContext context;
    context.ApplySettings(settings);
    EXPECT_TRUE(log.Contains("[TavroApi] The URL set for 'authServer' under \"serviceUrls\" is refused: plain http:// is "
                             "allowed only to a loopback host (127.0.0.1, localhost, [::1]); use https://."));
    // Searches for the marker from the refused URL's path, so a message that quoted the URL would
    // fail here.
    EXPECT_FALSE(log.AnyContains("secret"));
}
