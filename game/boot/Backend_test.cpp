// The backend start through the attribution manager and live operations'
// reports, against a stand-in backend on 127.0.0.1 with the real client core.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/Settings.h"
#include "game/boot/Backend.h"
#include "game/liveops/testing/LiveOpsWorld.h"
#include "base/testing/TempFolder.h"
#include "sdk/client/ServiceTable.h"
#include "sdk/core/CoreContext.h"
#include "sdk/core/TavroApi.h"
#include "sdk/testing/BackendAnswers.h"
#include "sdk/testing/LoopbackServer.h"

using Tavro::Api::Core::TavroApi;
using Tavro::Testing::CapturedRequest;
using Tavro::Testing::LoopbackServer;

namespace {

namespace boot = Game::Scripts::Framework::Boot;

// One stand-in backend for the whole program; each run points every service at it.
LoopbackServer& Server() {
    // Started on first use and kept for the rest of the program, so its list of requests grows
    // across runs. Each GameRun remembers where its own part begins.
    static std::unique_ptr<LoopbackServer> server = [] {
        auto s = LoopbackServer::StartHttp();
        s->SetHandler(Tavro::Testing::AnswerAsBackend);
        return s;
    }();
    return *server;
}

// One run of the game on a data folder: the live-operations managers with the
// scripted stand-ins, the backend bridge and the manager scene's runner.
struct GameRun : Game::Scripts::SDK::fixtures::LiveOpsWorld {
    // The order matters: the settings are filled in before MakeTavroApiRunner copies the game id,
    // and the request mark is taken last.
    explicit GameRun(const std::filesystem::path& dataDir) {
        t.world->App().persistentDataPath = dataDir.string();
        auto& settings = engine::Settings::Current();
        settings.gameId = "qr-test";
        // All services share one address, so the tests tell their requests apart by method and
        // path.
        for (const auto& service : Tavro::Runtime::ServiceTable()) settings.serviceUrls[service.SettingsKey] = Server().BaseUrl();
        // Removes any client installed earlier, so this run's reports can only pass through the
        // one UseBackendClient installs next.
        platform::Install<Game::Scripts::SDK::IBackendClient>(nullptr);
        boot::UseBackendClient();
        boot::MakeTavroApiRunner(*engine::GameObject::Create("TavroApiRunner"));
        // These scripted answers come back in the registration body as deviceId and vendorAdId.
        standIns.attribution->adidAnswers = {"adid-from-attribution"};
        standIns.attribution->googleAdIdAnswers = {"gaid-1"};
        // Requests before this index belong to earlier runs. If those made five, first is 5 and
        // To() starts at the sixth.
        first = Server().Requests().size();
    }
    // The profile fetch that the login's end started resumes through this
    // world's main-thread queue: it must have ended before the world does.
    ~GameRun() {
        // IsInitialized comes first because the facade's readers throw before the start. A run
        // that never started or never logged in skips the wait.
        if (TavroApi::IsInitialized() && TavroApi::ProfileService())
            FramesUntil([] { return TavroApi::ProfileService()->Profile != nullptr; });
    }
    // A fresh client core for each run, as for a new process.
    Tavro::Api::Core::CoreContext core;

    // Start alone leaves the client core unstarted; it is the attribution manager's Initialize
    // that starts it. The last test relies on this by calling only Start.
    void StartAll() {
        Start();
        adjust->Initialize(rc, firebase);
    }
    // Steps the world one frame at a time with a short real sleep between, which gives the network
    // threads time to work. The condition is tested before the deadline, so one that already holds
    // needs no frame, and after 20 seconds the answer is false.
    bool FramesUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Being initialized is not enough, since the progress service stays null while the login runs.
    bool LoggedIn() { return TavroApi::IsInitialized() && TavroApi::ProgressService() != nullptr; }
    std::vector<CapturedRequest> To(const std::string& method, const std::string& path) {
        std::vector<CapturedRequest> out;
        auto all = Server().Requests();
        // The target has to match in full, so a request carrying a query string would not be found
        // under its bare path.
        for (std::size_t i = first; i < all.size(); ++i)
            if (all[i].Method == method && all[i].Target == path) out.push_back(all[i]);
        return out;
    }

    std::size_t first = 0;
};

}  // namespace

TEST(BackendStartTest, AFreshInstallRegistersTheAttributionDeviceIdAndReportsWonLevelsAndPurchases) {
    base::fixtures::TempFolder dir;
    {
        // The inner scope ends the first run, with its world and client core, before the second
        // one opens the same folder.
        GameRun run(dir.Path());
        run.StartAll();
        EXPECT_EQ(TavroApi::IsInitialized(), true) << "started inside the attribution manager's start";
        ASSERT_TRUE(run.FramesUntil([&] { return run.LoggedIn(); }));
        auto registration = run.To("POST", "/v1/users");
        ASSERT_EQ(registration.size(), 1u);
        // The trailing space belongs to the expected value, here and in the progress report.
        EXPECT_EQ(registration[0].Header("X-GAME-ID").value_or("<none>"), "qr-test ");
        // A first install has no token yet, so registration goes out without one; the progress
        // report below must carry a Bearer token.
        EXPECT_FALSE(registration[0].Header("Authorization"));
        EXPECT_EQ(registration[0].Body,
                  R"({"platform":"ANDROID","brand":"Quarry Headless Device","model":"Quarry Headless Device",)"
                  R"("osVersion":"Android OS 13 / API-33","deviceId":"adid-from-attribution","vendorAdId":"gaid-1","idfv":""})");
        // This file is what lets the second run log in without registering.
        EXPECT_TRUE(dir.Exists("tokenData.dat"));

        // The network name is expected in the report as "SomeNetwork", without its spaces and the
        // word "Installs", while campaign and channel arrive unchanged.
        run.standIns.attribution->ChangeAttribution(platform::attribution::Attribution{"Some Network Installs", "spring", "trk"});
        // A stored level of 2 is expected as level 3 in both the progress report and the purchase
        // check. The 42 passed to LevelSuccess shows up in neither.
        run.Prefs().SetInt("Level", 2);
        run.analytics->LevelSuccess(42);
        ASSERT_TRUE(run.FramesUntil([&] { return !run.To("POST", "/v2/progress").empty(); }));
        auto progress = run.To("POST", "/v2/progress")[0];
        EXPECT_EQ(progress.Header("X-GAME-ID").value_or(""), "qr-test ");
        EXPECT_EQ(progress.Header("Authorization").value_or("").rfind("Bearer ", 0), 0u);
        EXPECT_EQ(progress.Body,
                  R"({"levelType":"TYPE_1","platform":"ANDROID","level":3,"network":"SomeNetwork","campaign":"spring","channel":"trk"})");

        platform::store::Order order;
        order.transactionId = "txn-7";
        order.cartItems.push_back({platform::store::ScriptedStoreService::MakeProduct(
            "com.q.noads", platform::store::ProductType::NonConsumable, "4.99")});
        run.iap->OnPurchaseConfirmed(order);  // a blocking call: the request is made when it returns
        auto verification = run.To("POST", "/v1/verification/google");
        ASSERT_EQ(verification.size(), 1u);
        // The one transaction id fills both purchaseToken and transactionId, and the price given
        // as text arrives as the number 4.99.
        EXPECT_EQ(verification[0].Body,
                  R"({"productType":"NONCONSUMABLE","productId":"com.q.noads","purchaseToken":"txn-7","transactionId":"txn-7",)"
                  R"("price":4.99,"priceCurrencyCode":"USD","level":3,"idfv":""})");
    }
    GameRun second(dir.Path());
    second.StartAll();
    ASSERT_TRUE(second.FramesUntil([&] { return second.LoggedIn(); }));
    // To() looks only at this run's requests, so the first run's registration does not count here.
    EXPECT_TRUE(second.To("POST", "/v1/users").empty()) << "the stored token logs in";
}

TEST(BackendStartTest, WithoutAStartedClientReportsAreSkippedAndThePlayGoesOn) {
    base::fixtures::TempFolder dir;
    GameRun run(dir.Path());
    run.Start();  // the attribution manager has not started the client
    run.analytics->LevelSuccess(10);
    run.ads->RewardedStrickAdd();
    EXPECT_TRUE(run.Logged("TavroApi is not initialized"));
    // The analytics event still goes out although the backend report was skipped. With no level
    // stored in the fresh folder, its name carries 0001, not the 10 passed in.
    EXPECT_EQ(run.standIns.analytics->EventNames().back(), "c_completed_level_0001");
    // The counter goes from unset to 1, so skipping the report does not stop the local
    // bookkeeping.
    EXPECT_EQ(run.Prefs().GetInt("RewardedStrick"), 1);
}
