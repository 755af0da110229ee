// Every service client namespace instantiates the runtime with its own
// defaults and its own process-wide state.
#include <gtest/gtest.h>

#include <set>

#include "sdk/client/namespaces/BActivityApi.h"
#include "sdk/client/namespaces/BAdEventService.h"
#include "sdk/client/namespaces/BAuthServer.h"
#include "sdk/client/namespaces/BConfigApi.h"
#include "sdk/client/namespaces/BCrossPromotionApi.h"
#include "sdk/client/namespaces/BExternalEventApi.h"
#include "sdk/client/namespaces/BLeaderboardApi.h"
#include "sdk/client/namespaces/BLevelApi.h"
#include "sdk/client/namespaces/BProfileApi.h"
#include "sdk/client/namespaces/BPurchaseVerificationApi.h"
#include "sdk/client/namespaces/BTournamentApi.h"
#include "sdk/client/namespaces/BUserApi.h"
#include "sdk/client/namespaces/BWalletApi.h"

namespace {
// The configuration types differ from one namespace to the next, so a row holds plain function
// pointers with common return types. That lets one loop test them all; the lambdas in COPY convert
// to these pointers because they capture nothing.
struct Copy {
    const char* name;
    std::string (*report)();
    std::size_t (*servers)();
    std::string (*secondServer)();
    std::shared_ptr<Tavro::Runtime::IReadableConfiguration> (*global)();
};
// #Svc supplies the name as text while Svc picks the namespace, so the two cannot drift apart. The
// size check keeps GetServerUrl(1) from being asked for a second server where there is one, and
// yields an empty text instead.
#define COPY(Svc)                                                                                 \
    Copy {                                                                                        \
        #Svc, [] { return Tavro::Svc::Client::Configuration::ToDebugReport(); },                  \
            [] { return Tavro::Svc::Client::Configuration().Servers()->size(); },                 \
            [] {                                                                                  \
                Tavro::Svc::Client::Configuration c;                                              \
                return c.Servers()->size() > 1 ? c.GetServerUrl(1) : std::string();               \
            },                                                                                    \
            [] { return Tavro::Svc::Client::GlobalConfiguration::Instance(); }                    \
    }
}  // namespace

TEST(ServiceCopies, DefaultsPerNamespace) {
    struct Expected {
        Copy copy;
        const char* apiVersion;
        std::size_t servers;
        bool local;
    };
    // These values are written out again instead of being read from ServiceTable, so a changed
    // version or server list there must be changed here too.
    const Expected table[] = {
        {COPY(BActivityApi), "19.0.0", 2, false},        {COPY(BAdEventService), "11.0.0", 2, true},
        {COPY(BAuthServer), "31.0.0", 2, true},          {COPY(BConfigApi), "1.5.2", 1, false},
        {COPY(BCrossPromotionApi), "1.2.5", 1, false},   {COPY(BExternalEventApi), "1.0", 2, true},
        {COPY(BLeaderboardApi), "1.4.4", 1, false},      {COPY(BLevelApi), "78.0.0", 2, true},
        {COPY(BProfileApi), "23.0.0", 1, false},         {COPY(BPurchaseVerificationApi), "85.0.0", 2, true},
        {COPY(BTournamentApi), "88.0.0", 2, true},       {COPY(BUserApi), "66.0.0", 2, true},
        {COPY(BWalletApi), "19.0.0", 2, true},
    };
    std::set<const void*> globals;
    for (auto& e : table) {
        auto report = e.copy.report();
        EXPECT_NE(report.find(std::string("(Tavro.") + e.copy.name + ")"), std::string::npos) << e.copy.name;
        // The line break ends the match: without it, an expected "1.0" would also accept a report
        // that says "1.0.5".
        EXPECT_NE(report.find(std::string("Version of the API: ") + e.apiVersion + "\n"), std::string::npos) << e.copy.name;
        EXPECT_EQ(e.copy.servers(), e.servers) << e.copy.name;
        // BActivityApi also has two servers, but its second repeats the base URL, so it is marked
        // false and only its count is checked.
        if (e.local) {
            EXPECT_EQ(e.copy.secondServer(), "http://localhost:8080") << e.copy.name;
        }
        // The set keeps one entry per distinct address. If two namespaces shared a global
        // configuration, it would end with 12 entries and not 13.
        globals.insert(e.copy.global().get());
    }
    EXPECT_EQ(globals.size(), 13u);
    EXPECT_TRUE(Tavro::BAdEventService::Client::Configuration().BasePath()->ends_with("/ad-events"));
}
