// The whole login against a fake backend on 127.0.0.1, through the generated
// service clients and the REST runtime.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/Settings.h"
#include "sdk/client/ApiException.h"
#include "sdk/core/ApiUtil.h"
#include "sdk/core/CoreContext.h"
#include "sdk/core/TavroApi.h"
#include "sdk/core/services/LoggerService.h"
#include "sdk/core/services/PurchaseService.h"
#include "sdk/core/TokenData.h"
#include "sdk/core/test/FakeHost.h"
#include "sdk/services/BProfileApi/Api/ProfileRestControllerApi.h"
#include "sdk/testing/LoopbackServer.h"

using namespace Tavro::Api::Core::Testing;
using Tavro::Api::Core::TavroApi;
using Tavro::Testing::CapturedRequest;
using Tavro::Testing::LoopbackServer;
using Tavro::Testing::ScriptedResponse;

namespace {

// Keys under which SetUp gives each service the loopback server's URL. A service whose key is
// missing here would not be pointed at the fake backend.
const char* kServices[] = {"authServer", "user", "profile", "config", "level", "purchaseVerification", "wallet",
                           "externalEvent"};

// Drives the real clients against a loopback server while the test itself plays the main thread.
// The member order matters because destruction runs in reverse: the server goes before the core
// context, and the main-thread queue, declared first, outlives them both.
struct EndToEndFixture : ::testing::Test {
    MainThread main;
    TempDir dir;
    LogCapture log;
    TestCore game{dir.Path(), /*inProcessBackend=*/false};
    FakeDelays& delays = game.delays;
    std::unique_ptr<LoopbackServer> owned = LoopbackServer::StartHttp();
    LoopbackServer* server = owned.get();
    // Index in the server's request list at which this test's own requests begin. It is 0 because
    // each test gets a new fixture and with it a new server.
    std::size_t firstRequest = 0;
    // Answer reads the status fields on each request, so a test changes a reply by setting the
    // field before it makes the call.
    int refreshStatus = 200;
    const std::string access = ValidJwt("player");
    const std::string refresh = ValidJwt("refresh");
    int progressStatus = 200;
    int verifyStatus = 200;

    // Runs before the test body, so the URLs and the handler are in place when Init starts the
    // login.
    void SetUp() override {
        engine::Settings settings;
        for (const char* key : kServices) settings.serviceUrls[key] = server->BaseUrl();
        game.context.ApplySettings(settings);
        server->SetHandler([this](const CapturedRequest& r) { return Answer(r); });
    }
    // The profile fetch that the login's end started resumes through this
    // test's main-thread queue: it must have ended before the queue does.
    void TearDown() override {
        if (TavroApi::IsInitialized() && TavroApi::ProfileService()) {
            // A stored profile and a logged error both count as the end of the fetch. After a
            // failed login there is no ProfileService, so this wait is skipped.
            EXPECT_TRUE(FramesUntil([&] {
                return TavroApi::ProfileService()->Profile != nullptr || log.AnyContains("Error calling Get");
            }));
        }
        // The new handler captures nothing. The old one uses access and refresh, which are
        // declared after the server and therefore destroyed before it.
        server->SetHandler([](const CapturedRequest&) { return ScriptedResponse::Text(404, "gone"); });
    }

    // Plays the whole backend: method and target choose the reply, and a request that matches no
    // route gets a 404. Targets are compared in full except for the refresh call, which carries
    // its token in the query and so is matched by prefix.
    ScriptedResponse Answer(const CapturedRequest& r) {
        if (r.Method == "POST" && r.Target == "/v1/users") {
            return ScriptedResponse::Json(
                200, R"({"user":{"id":"3f2504e0-4f89-11d3-9a0c-0305e82c3301","username":"player-1","deviceId":"device-123",)"
                     R"("vendorAdId":"gaid-456"},"token":{"access_token":")" +
                         access + R"(","refresh_token":")" + refresh + R"("}})");
        }
        if (r.Method == "POST" && r.Target.rfind("/token/refresh", 0) == 0) {
            if (refreshStatus != 200) return ScriptedResponse::Text(refreshStatus, "unavailable");
            // The two tokens stand at the top level here, whereas the registration reply nests
            // them under "token".
            return ScriptedResponse::Json(200, R"({"access_token":")" + access + R"(","refresh_token":")" + refresh + R"("})");
        }
        if (r.Method == "GET" && r.Target == "/v1/profiles") {
            return ScriptedResponse::Json(200, R"({"gender":"MALE","region":"US","platform":"ANDROID","displayName":"Rider",)"
                                               R"("avatarIconUrl":"","age":0,"avatarIconIndex":1,"data":{}})");
        }
        if (r.Method == "POST" && r.Target == "/v2/progress") {
            return progressStatus == 200 ? ScriptedResponse::Text(200, "saved")
                                         : ScriptedResponse::Json(progressStatus, R"({"error":"unauthorized"})");
        }
        if (r.Method == "POST" && r.Target == "/v1/profiler-log") return ScriptedResponse::Text(200, "ok");
        if (r.Method == "POST" && r.Target == "/v1/social/is-linked") return ScriptedResponse::Json(200, "false");
        if (r.Method == "POST" && r.Target == "/v1/verification/google") {
            return ScriptedResponse::Text(verifyStatus, verifyStatus == 200 ? "" : R"({"error":"duplicate"})");
        }
        return ScriptedResponse::Text(404, "not here");
    }

    // Frames until `done` holds; the network answers on the runtime's own thread.
    bool FramesUntil(const std::function<bool()>& done) {
        // This limit is real time, unlike the login's fake delays. The condition is tested before
        // the first frame, so one that already holds runs no frame, and a timeout returns false
        // for the caller to assert on.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            main.Frame();
            std::this_thread::yield();
        }
        return true;
    }
    // Filters a copy of the server's list, so requests that arrive meanwhile do not disturb the
    // loop. The target is matched by prefix, which lets a caller leave out the query; a longer
    // path with the same beginning would be counted too.
    std::vector<CapturedRequest> RequestsTo(const std::string& method, const std::string& targetPrefix) {
        std::vector<CapturedRequest> out;
        auto all = server->Requests();
        for (std::size_t i = firstRequest; i < all.size(); ++i) {
            const auto& r = all[i];
            if (r.Method == method && r.Target.rfind(targetPrefix, 0) == 0) out.push_back(r);
        }
        return out;
    }
    // The tests take the presence of ProfileService as the sign that the login has succeeded, and
    // use the other services right after it.
    bool Ready() { return TavroApi::ProfileService() != nullptr; }
};

}  // namespace

// The temporary directory starts without a token file, so the login has to register the device.
TEST_F(EndToEndFixture, FreshInstallRegistersThenReportsProgress) {
    TavroApi::Init("qr1", &game.attribution);
    ASSERT_TRUE(FramesUntil([&] { return Ready(); }));

    auto registration = RequestsTo("POST", "/v1/users");
    ASSERT_EQ(registration.size(), 1u);
    // The header carries the value given to Init with a space behind it: "qr1" arrives as "qr1 ".
    EXPECT_EQ(registration[0].Header("X-GAME-ID").value_or("<none>"), "qr1 ");
    // No token exists before the registration, so the request must go out without one.
    EXPECT_FALSE(registration[0].Header("Authorization"));
    // The body is compared as text, so member order counts, and the empty idfv must be sent rather
    // than left out.
    EXPECT_EQ(registration[0].Body,
              R"({"platform":"ANDROID","brand":"Pixel 7","model":"Pixel 7","osVersion":"Android OS 13 / API-33",)"
              R"("deviceId":"device-123","vendorAdId":"gaid-456","idfv":""})");
    // Both files are compared byte for byte: the token file is indented by two spaces, while
    // user.dat is compact. Later starts read the token file back, so a change of its layout or
    // member names touches stored logins.
    EXPECT_EQ(dir.Read("tokenData.dat"),
              "{\n  \"access_token\": \"" + access + "\",\n  \"refresh_token\": \"" + refresh + "\"\n}");
    EXPECT_EQ(dir.Read("user.dat"),
              R"({"id":"3f2504e0-4f89-11d3-9a0c-0305e82c3301","username":"player-1","deviceId":"device-123","vendorAdId":"gaid-456"})");
    EXPECT_TRUE(TavroApi::AuthenticationService()->IsAuthenticated());
    EXPECT_TRUE(TavroApi::PurchaseService() && TavroApi::ProgressService() && TavroApi::LoggerService());

    auto sent = TavroApi::ProgressService()->SendLevelCompleteEventAsync(5);
    // The task is already complete when the call returns, so it tells nothing about the reply. The
    // test therefore waits for the request to show up at the server.
    EXPECT_TRUE(sent.IsCompletedSuccessfully());
    ASSERT_TRUE(FramesUntil([&] { return !RequestsTo("POST", "/v2/progress").empty(); }));
    auto progress = RequestsTo("POST", "/v2/progress");
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0].Header("Authorization").value_or(""), "Bearer " + access);
    EXPECT_EQ(progress[0].Header("X-GAME-ID").value_or(""), "qr1 ");
    // The level type has two spellings: TYPE_1 in the request and TYPE1 in the log text checked
    // further down.
    EXPECT_EQ(progress[0].Body,
              R"({"levelType":"TYPE_1","platform":"ANDROID","level":5,"network":"Organic","campaign":"launch","channel":"tracker-1"})");

    // From here the server rejects the same event. The failure must end in the log, since the
    // caller's task is dropped and could not report it.
    progressStatus = 401;
    (void)TavroApi::ProgressService()->SendLevelCompleteEventAsync(5);
    ASSERT_TRUE(FramesUntil([&] { return log.AnyContains("[TavroAPI] ProgressLogException : 401"); }));
    EXPECT_TRUE(log.AnyContains("[TavroAPI] Exception ProgressLog send failed (type=TYPE1, value=5): "));
    EXPECT_TRUE(log.Contains(R"([TavroAPI] ProgressLogException : 401 - {"error":"unauthorized"})"));
    // Neither token may reach the log, not even through the report of a failed request that
    // carried one.
    EXPECT_FALSE(log.AnyContains(access));
    EXPECT_FALSE(log.AnyContains(refresh));
}

TEST_F(EndToEndFixture, StoredValidTokenSkipsRegistration) {
    // Must be written before Init, because the login decides from the stored token whether to
    // register, refresh or go straight on.
    dir.Write("tokenData.dat", TavroApiClient::TokenData{access, refresh}.ToJson());
    TavroApi::Init("qr1", &game.attribution);
    ASSERT_TRUE(FramesUntil([&] { return Ready(); }));
    EXPECT_TRUE(RequestsTo("POST", "/v1/users").empty());
    EXPECT_TRUE(RequestsTo("POST", "/token/refresh").empty());
    // The profile fetch starts at the end of the login and may still be on its way when Ready()
    // holds, so the test waits for it before counting.
    ASSERT_TRUE(FramesUntil([&] { return !RequestsTo("GET", "/v1/profiles").empty(); }));
    auto profile = RequestsTo("GET", "/v1/profiles");
    ASSERT_EQ(profile.size(), 1u);
    EXPECT_EQ(profile[0].Header("Authorization").value_or(""), "Bearer " + access);
}

TEST_F(EndToEndFixture, ExpiredTokenIsRefreshedWithoutAuthHeaders) {
    // Differs from the refresh token the server hands out, so the target check below proves that
    // the stored one was sent.
    const std::string oldRefresh = ValidJwt("old-refresh");
    dir.Write("tokenData.dat", TavroApiClient::TokenData{ExpiredJwt(), oldRefresh}.ToJson());
    TavroApi::Init("qr1", &game.attribution);
    // The streamed lambda runs only if the assertion fails, and then prints the captured log to
    // show where the login stopped.
    ASSERT_TRUE(FramesUntil([&] { return Ready(); })) << [&] {
        std::string all;
        for (auto& l : log.Lines()) all += l.level + ": " + l.text + "\n";
        return all;
    }();
    auto refreshCalls = RequestsTo("POST", "/token/refresh");
    ASSERT_EQ(refreshCalls.size(), 1u);
    EXPECT_EQ(refreshCalls[0].Target, "/token/refresh?refreshToken=" + oldRefresh);
    // The refresh call carries its token in the query alone, with neither the game ID nor the
    // expired access token in a header.
    EXPECT_FALSE(refreshCalls[0].Header("X-GAME-ID"));
    EXPECT_FALSE(refreshCalls[0].Header("Authorization"));
    EXPECT_TRUE(RequestsTo("POST", "/v1/users").empty());
    // The new access token has replaced the expired one on disk, so the next start finds a usable
    // login.
    EXPECT_EQ(TavroApiClient::TokenData::FromJson(dir.Read("tokenData.dat")).AccessToken, access);
}

TEST_F(EndToEndFixture, UnavailableAuthServerRetriesUnderTheFakeClockAndLeavesNoServices) {
    dir.Write("tokenData.dat", TavroApiClient::TokenData{ExpiredJwt(), ValidJwt("r")}.ToJson());
    refreshStatus = 503;
    TavroApi::Init("qr1", &game.attribution);
    ASSERT_TRUE(FramesUntil([&] { return log.AnyContains("EnsureAuthenticated failed after 5 attempts."); }));
    // Five attempts leave four gaps, doubling from one second: 1000, 2000, 4000 and 8000 ms.
    // FakeDelays records these 15 seconds instead of sleeping through them.
    EXPECT_EQ(delays.waits, (std::vector<long long>{1000, 2000, 4000, 8000}));
    // A few more frames give a sixth attempt the chance to show itself before the requests are
    // counted.
    main.Frames(3);
    EXPECT_EQ(RequestsTo("POST", "/token/refresh").size(), 5u);
    // An outage must not fall back to registration, which would give the player a new user in
    // place of the stored one.
    EXPECT_TRUE(RequestsTo("POST", "/v1/users").empty());
    EXPECT_FALSE(TavroApi::ProgressService());
    EXPECT_FALSE(TavroApi::PurchaseService());
    EXPECT_TRUE(dir.Exists("tokenData.dat"));  // a passing outage keeps the login
}

TEST_F(EndToEndFixture, FactoriesCarryGameIdAndTheTokenOfTheMoment) {
    // Only the factories are set up here. TavroApi::Init is not called, so no login adds requests
    // of its own and the server sees just the four sent below.
    TavroApiClient::ApiUtil::Init("qr1", dir.Path(), std::make_shared<RecordingLogger>());
    dir.Write("tokenData.dat", TavroApiClient::TokenData{"tok-1", "r"}.ToJson());
    auto wallet = TavroApiClient::ApiUtil::WalletApi();
    auto config = TavroApiClient::ApiUtil::GameConfigApi();
    auto events = TavroApiClient::ApiUtil::ExternalEventApi();
    // Replaces the token after wallet was built. That client goes on sending tok-1, while
    // laterWallet, built after this write, sends tok-2: a client keeps the token that was stored
    // when it was made.
    dir.Write("tokenData.dat", TavroApiClient::TokenData{"tok-2", "r"}.ToJson());
    auto laterWallet = TavroApiClient::ApiUtil::WalletApi();

    std::string lastError;  // what ended the run early, for the trace
    // Awaits each call before starting the next, so the server's list has a fixed order that the
    // checks can index. The replies are 404s and the exceptions are dropped, because only the
    // requests matter. The closure needs a name: the coroutine reaches its captures through it
    // until run has completed.
    auto sendAll = [&]() -> base::Task<void> {
        auto a = wallet->GetDataAsync();
        try { co_await a; } catch (...) {}
        auto b = laterWallet->GetDataAsync();
        try { co_await b; } catch (...) {}
        auto c = config->GameConfigAsync(std::string("t"));
        try { co_await c; } catch (...) {}
        auto request = Tavro::Runtime::DeserializeJson<std::shared_ptr<Tavro::BExternalEventApi::Model::ExternalEventRequest>>(
            R"({"gameId":"3f2504e0-4f89-11d3-9a0c-0305e82c3301","userId":"3f2504e0-4f89-11d3-9a0c-0305e82c3302",)"
            R"("mobilePlatform":"android","data":null})");
        auto d = events->SaveAsync(std::string("steam"), request);
        try { co_await d; } catch (...) {}
    };
    auto run = sendAll();
    ASSERT_TRUE(FramesUntil([&] { return run.IsCompleted(); }));
    // IsCompleted also holds for a faulted task, so the error is kept for the trace; otherwise a
    // low request count would be hard to explain.
    if (run.IsFaulted()) lastError = "run: " + base::DescribeException(run.Exception());
    auto all = server->Requests();
    SCOPED_TRACE(lastError);
    ASSERT_EQ(all.size() - firstRequest, 4u) << [&] {
        std::string t;
        for (auto i = firstRequest; i < all.size(); ++i) t += all[i].Method + " " + all[i].Target + "\n";
        return t;
    }();
    const auto& first = all[firstRequest];
    EXPECT_EQ(first.Header("Authorization").value_or(""), "Bearer tok-1");
    EXPECT_EQ(first.Header("X-GAME-ID").value_or(""), "qr1 ");
    EXPECT_EQ(all[firstRequest + 1].Header("Authorization").value_or(""), "Bearer tok-2");
    EXPECT_FALSE(all[firstRequest + 2].Header("Authorization"));  // game configuration: never a token
    EXPECT_EQ(all[firstRequest + 2].Header("X-GAME-ID").value_or(""), "qr1 ");
    EXPECT_FALSE(all[firstRequest + 3].Header("Authorization"));  // basic only, and no credentials are set
    // The core's clients leave out members that hold none.
    EXPECT_EQ(all[firstRequest + 3].Body,
              R"({"gameId":"3f2504e0-4f89-11d3-9a0c-0305e82c3301","userId":"3f2504e0-4f89-11d3-9a0c-0305e82c3302",)"
              R"("mobilePlatform":"android"})");
}

// The auth server's clients take the token stored at the moment they are
// built: a linking check right after an anonymous registration carries it.
TEST_F(EndToEndFixture, LinkingCheckRightAfterRegistrationCarriesTheNewToken) {
    TavroApi::Init("qr1", &game.attribution);
    ASSERT_TRUE(FramesUntil([&] { return Ready(); }));
    ASSERT_EQ(RequestsTo("POST", "/v1/users").size(), 1u);
    using Tavro::BAuthServer::Model::SocialLoginRequest;
    auto request = std::make_shared<SocialLoginRequest>(SocialLoginRequest::ProviderEnum::GOOGLE, "google-token");
    // A blocking call: it returns the server's "false" directly, and the request can be counted
    // right after it without running frames.
    EXPECT_FALSE(TavroApiClient::ApiUtil::Authentication()->isUserLinked(request));
    auto checks = RequestsTo("POST", "/v1/social/is-linked");
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].Header("Authorization").value_or("<none>"), "Bearer " + access);
    EXPECT_EQ(checks[0].Header("X-GAME-ID").value_or("<none>"), "qr1 ");
    EXPECT_EQ(checks[0].Body, R"({"provider":"GOOGLE","token":"google-token"})");
}

// The purchase check blocks the calling (main) thread until the backend has
// answered; it must not need a frame to finish, or it would hang the game.
TEST_F(EndToEndFixture, PurchaseVerificationBlocksOnTheMainThreadWithoutAFrame) {
    TavroApi::Init("qr1", &game.attribution);
    ASSERT_TRUE(FramesUntil([&] { return Ready(); }));
    using Tavro::Api::Core::Services::ConfirmedOrder;
    ConfirmedOrder order;
    ConfirmedOrder::Product product{"gems_100", ConfirmedOrder::ProductType::Consumable, 0.99, std::string("USD")};
    // cartItems is optional and starts out empty, so it needs a value before an item can be added.
    order.cartItems.emplace();
    order.cartItems->push_back(ConfirmedOrder::CartItem{product});
    order.transactionId = "T-1";

    // The first callback supplies the level, seen as "level":7 in the body. The transaction ID
    // "T-1" is sent twice, as purchaseToken and as transactionId.
    TavroApi::PurchaseService()->SendPurchaseToServer(order, [] { return 7; }, [] { return false; });
    // Read with no frame in between: the call may return only once the server has answered.
    auto sent = RequestsTo("POST", "/v1/verification/google");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Header("Authorization").value_or(""), "Bearer " + access);
    EXPECT_EQ(sent[0].Header("X-GAME-ID").value_or(""), "qr1 ");
    EXPECT_EQ(sent[0].Body,
              R"({"productType":"CONSUMABLE","productId":"gems_100","purchaseToken":"T-1","transactionId":"T-1",)"
              R"("price":0.99,"priceCurrencyCode":"USD","level":7,"idfv":""})");

    verifyStatus = 409;
    try {
        // Null callbacks do not stop the request, and the server's 409 reaches the caller as an
        // ApiException instead of ending in the log as a failed progress event does.
        TavroApi::PurchaseService()->SendPurchaseToServer(order, nullptr, nullptr);
        ADD_FAILURE() << "a rejected purchase must reach the caller";
    } catch (const Tavro::Runtime::ApiException& e) {
        EXPECT_EQ(e.ErrorCode, 409);
    }
}

// A profiler upload through the real client keeps the recording's own time.
TEST_F(EndToEndFixture, ProfilerUploadCarriesTheRecordingTime) {
    TavroApi::Init("qr1", &game.attribution);
    ASSERT_TRUE(FramesUntil([&] { return Ready(); }));
    Tavro::Api::Core::Services::PerformanceLogFile file;
    file.VersionName = "1.4.0";
    file.VersionCode = 14;
    file.DeviceModel = "Pixel 7";
    file.DeviceRAM = 8192;
    // 1798380000 seconds are 20,814 whole days and 50,400 seconds, which is 14:00:00 UTC. The
    // 2,500,000 ticks of 100 ns add a quarter of a second, giving the 14:00:00.25 expected below.
    file.Created_At = base::DateTime::FromUnixSeconds(1798380000).AddTicks(2'500'000);
    file.ProfilerDatas->push_back(std::make_shared<Tavro::BConfigApi::Model::PerformanceLogEntry>(1, 60, 16.5f, 3000, 200, 2500));
    file.EventDatas->push_back(std::make_shared<Tavro::BConfigApi::Model::EventDataLogEntry>(2, "boss"));
    // Optional, so that "not called yet" can be told from "called with false". The callback writes
    // to it by reference, hence the wait before the test goes on.
    std::optional<bool> completed;
    auto upload = TavroApi::LoggerService()->SendProfilerRecorderDataToServerAsync(
        std::vector<std::optional<Tavro::Api::Core::Services::PerformanceLogFile>>{file}, [&](bool ok) { completed = ok; });
    ASSERT_TRUE(FramesUntil([&] { return completed.has_value(); }));
    EXPECT_TRUE(*completed);
    auto sent = RequestsTo("POST", "/v1/profiler-log");
    ASSERT_EQ(sent.size(), 1u);
    // Day and time are looked for separately, which leaves the rest of the timestamp's format
    // open.
    EXPECT_NE(sent[0].Body.find(R"("profiledAt":"2026-12-27T)"), std::string::npos) << sent[0].Body;
    EXPECT_NE(sent[0].Body.find("14:00:00.25"), std::string::npos) << sent[0].Body;
}

// A profile fetch answered after its world ended, its queue dropped undrained, leaves
// nothing of itself alive: no coroutine frame waits for a resumption that never comes.
TEST(ProfileFetchAfterTheWorld, LeavesNoFrameHoldingTheClient) {
    auto server = LoopbackServer::StartHttp();
    server->SetHandler([](const CapturedRequest& r) {
        if (r.Method == "GET" && r.Target == "/v1/profiles") {
            ScriptedResponse held = ScriptedResponse::Json(200, R"({"displayName":"Late"})");
            // Keeps the reply back until ReleaseHeld, so the test can look at the client while its
            // request is still unanswered.
            held.Hold = true;
            return held;
        }
        return ScriptedResponse::Text(404, "not here");
    });
    // Watches the client without owning it. It expires once the last owner is gone, and a
    // suspended coroutine frame that holds the client counts as one.
    std::weak_ptr<Tavro::BProfileApi::Api::ProfileRestControllerApi> client;
    {
        TempDir dir;
        LogCapture log;
        // Held by pointer so that the queue can be ended at a chosen moment, after the core
        // context has gone.
        auto main = std::make_unique<MainThread>();
        {
            TestCore game{dir.Path(), /*inProcessBackend=*/false};
            engine::Settings settings;
            for (const char* key : kServices) settings.serviceUrls[key] = server->BaseUrl();
            game.context.ApplySettings(settings);
            dir.Write("tokenData.dat", TavroApiClient::TokenData{ValidJwt("player"), ValidJwt("refresh")}.ToJson());
            TavroApi::Init("qr1", &game.attribution);
            // One deadline serves both waiting loops in this block.
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!TavroApi::ProfileService() && std::chrono::steady_clock::now() < deadline) main->Frame();
            ASSERT_TRUE(TavroApi::ProfileService());
            // With valid tokens stored the login sends nothing itself, so the first request is the
            // profile fetch, now waiting for its reply.
            ASSERT_TRUE(server->WaitForRequests(1));
            client = game.context.profileApi;
            // Without this check the test could pass for a client that was never alive.
            ASSERT_FALSE(client.expired());
            server->ReleaseHeld();
            // The answer reaches the main-thread queue, which never runs it.
            while (main->queue.Pending() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
            // The fetch's continuation now sits in the queue. No frame runs after this point, so
            // it stays there while the context ends.
            ASSERT_GT(main->queue.Pending(), 0u);
        }
        // Drops the queue with the continuation still in it. This must destroy the waiting
        // coroutine frame too, or the frame would keep the client alive for good.
        main.reset();
    }
    // Another thread may still hold a last reference for a moment, so expiry is polled for up to
    // ten seconds rather than checked once.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!client.expired() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_TRUE(client.expired());
}
