/*
 * Checks how the SDK core behaves inside an engine world: results handed over from other threads,
 * a world that ends under a pending request, the host's answers and start-up from run settings,
 * with one separate test for the console logger. The world is a local of its test, so leaving the
 * scope ends the game, and the tests move frames on with Step or StepFrames. Where a CoreContext
 * is needed it is declared after the world and so is destroyed before it.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "sdk/core/Host.h"
#include "sdk/core/Logger.h"
#include "sdk/core/TavroApi.h"
#include "sdk/core/TavroApiRunner.h"
#include "sdk/core/TavroUtil.h"
#include "sdk/core/test/FakeHost.h"
#include "sdk/client/namespaces/BLevelApi.h"
#include "sdk/testing/LoopbackServer.h"

using Tavro::Api::Core::CoreContext;
using Tavro::Utilities::TavroUtil;
using Tavro::Utilities::ThreadDispatcher;

TEST(EngineIntegrationTest, BridgedResultResumesOnTheMainThreadInALaterFrame) {
    engine::Engine world;
    CoreContext context;
    ThreadDispatcher::Init();
    ASSERT_NE(ThreadDispatcher::Instance(), nullptr);
    const auto mainThread = std::this_thread::get_id();

    // Keeps the callback that the bridge hands out, so the test decides on which thread and at
    // which moment the result arrives.
    std::function<void(std::string)> deliver;
    auto bridged = TavroUtil::ConvertToTaskOnMainThread<std::string>([&](auto cb) { deliver = cb; });
    std::string seen;
    std::thread::id resumedOn;
    int resumedFrame = -1;
    // The lambda must stay a named local: a coroutine lambda's captures live in the closure
    // object, not in the coroutine frame, so calling a temporary would leave the resumed body with
    // dangling references.
    auto body = [&]() -> base::Task<void> {
        seen = co_await bridged;
        resumedOn = std::this_thread::get_id();
        resumedFrame = world.frameCount();
    };
    auto waiter = body();
    world.Step();
    // Read before the delivery, so the last check proves a strictly later frame: if this is N, the
    // body has to resume in N+1 or after.
    const int callbackFrame = world.frameCount();
    // The join guarantees that the callback has returned before the next check. An empty text
    // there means the result is waiting for a frame, not that the other thread was slow.
    std::thread([&] { deliver("adjust-id"); }).join();
    EXPECT_EQ(seen, "");
    world.StepFrames(2);
    EXPECT_EQ(seen, "adjust-id");
    EXPECT_EQ(resumedOn, mainThread);
    EXPECT_GT(resumedFrame, callbackFrame);
}

namespace {
// The task comes by value, so the coroutine frame holds its own handle. The list comes by
// reference and must outlive the coroutine, which may still append to it while the world is being
// destroyed.
base::Task<void> AwaitTheAnswer(base::Task<Tavro::Runtime::ApiResponse<std::string>> call, std::vector<std::string>& seen) {
    try {
        auto response = co_await call;
        seen.push_back("answer " + response.Data());
    } catch (const base::TaskCanceledException&) {
        seen.push_back("canceled");
    }
}
}  // namespace

// The world ends while a request is on the wire: its awaiter ends with the world,
// and the answer that arrives later on the transport thread runs and posts nothing.
TEST(EngineIntegrationTest, AWorldEndingWithARequestInFlightLeavesNothingToRunLater) {
    auto server = Tavro::Testing::LoopbackServer::StartHttp();
    Tavro::Testing::ScriptedResponse held = Tavro::Testing::ScriptedResponse::Text(200, "late");
    // Keeps the answer back until ReleaseHeld, so the request is still open when the world goes
    // away.
    held.Hold = true;
    server->SetHandler([held](const auto&) { return held; });
    auto config = std::make_shared<Tavro::BLevelApi::Client::Configuration>();
    config->BasePath(server->BaseUrl());
    Tavro::BLevelApi::Client::ApiClient client(config->BasePath());
    std::vector<std::string> seen;
    // Declared outside the block because the call outlives the world and its result is read
    // afterwards.
    base::Task<Tavro::Runtime::ApiResponse<std::string>> call;
    {
        engine::Engine world;
        call = client.GetAsync<std::string>("/slow", {}, config);
        auto awaiter = AwaitTheAnswer(call, seen);
        // Without this wait the world could end before the request reached the server, and the
        // test would not cover a request in flight.
        ASSERT_TRUE(server->WaitForRequests(1));
        world.Step();
    }
    EXPECT_EQ(seen, std::vector<std::string>{"canceled"});
    base::TaskCompletionSource<void> answered;  // runs after the awaiter's way back
    call.OnCompleted([&] { answered.TrySetResult(); });
    server->ReleaseHeld();
    answered.Task().Wait();
    // Only the awaiter was cancelled. The call itself still completes with its data, and the list
    // must keep its single entry.
    EXPECT_EQ(call.Get().Data(), "late");
    EXPECT_EQ(seen, std::vector<std::string>{"canceled"});
}

TEST(EngineIntegrationTest, ASecondDispatcherRemovesItself) {
    engine::Engine world;
    CoreContext context;
    ThreadDispatcher::Init();
    auto* first = ThreadDispatcher::Instance();
    auto* extra = engine::GameObject::Create("Extra");
    extra->AddComponent<ThreadDispatcher>();
    world.Step();
    EXPECT_EQ(ThreadDispatcher::Instance(), first);
    int ran = 0;
    // The count must be exactly 1: 0 would mean that the removed component took the queue with it,
    // 2 that the action was run twice.
    ThreadDispatcher::AddAction([&] { ++ran; });
    world.Step();
    EXPECT_EQ(ran, 1);
}

TEST(EngineIntegrationTest, EngineHostAnswersFromTheWorld) {
    engine::Engine world;
    CoreContext context;  // the program's own parts: the engine is the host
    auto& host = Tavro::Api::Core::Host::Current();
    EXPECT_EQ(host.Platform(), Tavro::Api::Core::HostPlatform::Android);
    EXPECT_FALSE(host.IsEditor());
    // Written through the engine and read through the host, then deleted through the host and
    // checked through the engine, so both must work on the same store.
    engine::PlayerPrefs::SetInt("migrate_authentication_fix", 1);
    EXPECT_TRUE(host.HasPreference("migrate_authentication_fix"));
    host.DeletePreference("migrate_authentication_fix");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("migrate_authentication_fix"));
    // Changed after the host was obtained, so the new answer shows that the host looks at the
    // world again instead of keeping its first answer.
    world.App().platform = engine::RuntimePlatform::IPhonePlayer;
    EXPECT_EQ(host.Platform(), Tavro::Api::Core::HostPlatform::IPhonePlayer);
}

TEST(EngineIntegrationTest, RunnerWithoutAttributionManagerFailsBeforeInit) {
    engine::Engine world;
    CoreContext context;
    auto* object = engine::GameObject::Create("Runner");
    auto* runner = object->AddComponent<Tavro::Api::Bootstrap::TavroApiRunner>();
    runner->gameId = "qr1";
    // No attribution lookup is set in this test. The exception has to come before the core marks
    // itself initialised, which the next check confirms.
    EXPECT_THROW(runner->InitTavroApi(), base::NullReferenceException);
    EXPECT_FALSE(Tavro::Api::Core::TavroApi::IsInitialized());
}

#include "sdk/core/IDefaults.h"
#include "sdk/core/Idp.h"

TEST(EngineIntegrationTest, InitTakesHostsFromTheRunSettingsAndStartsTheDispatcher) {
    engine::EngineOptions options;
    // The expected notification address has lost its scheme and gained a version path, while the
    // user service's address keeps its https prefix.
    options.settings.notificationHost = "wss://notify.run.test";
    options.settings.serviceUrls["user"] = "https://users.run.test";
    engine::Engine world(std::move(options));
    CoreContext context;
    Tavro::Api::Core::TavroApi::Init("", nullptr);  // no game id: nothing reaches the network
    EXPECT_EQ(TavroApiClient::IDefaults::TournamentNotificationApiUrl(), "notify.run.test/v1.0.11");
    EXPECT_EQ(TavroApiClient::Idp::GetSocialLoginUrl("u1"), "https://users.run.test/v3/users/social-login/u1?schema=tavro");
    EXPECT_NE(ThreadDispatcher::Instance(), nullptr);
}

TEST(ConsoleLoggerTest, WarningsToStandardOutputErrorsToStandardError) {
    TavroApiClient::ConsoleLogger logger;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    logger.Log("plain");
    logger.LogWarning("careful");
    logger.LogError("broken");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "plain\nWARNING: careful\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: broken\n");
}
