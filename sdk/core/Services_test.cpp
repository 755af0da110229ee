/*
 * Drives the services behind TavroApi against a fake backend and checks the requests it recorded,
 * the captured log lines and the files left in a temporary folder. The fixture stores a token pair
 * and then runs Init, so each case starts behind a finished login. A case sets a route's answer
 * with backend.On before the call that should meet it, makes the call, then reads back the
 * requests in the order they were sent. Host and context are changed in place to switch platforms.
 * How an error surfaces differs by service: progress and log uploads turn it into log lines, while
 * purchases and profile updates throw it to the caller.
 */
#include <gtest/gtest.h>

#include <thread>

#include "sdk/core/ApiUtil.h"
#include "sdk/core/TavroApi.h"
#include "sdk/core/TokenData.h"
#include "sdk/core/test/CoreTestSupport.h"
#include "sdk/core/test/FakeHost.h"

using namespace Tavro::Api::Core::Testing;
using Tavro::Api::Core::TavroApi;
using Tavro::Api::Core::Services::ConfirmedOrder;
using Tavro::Api::Core::Services::PerformanceLogFile;

namespace {

// A device that logged in successfully.
struct ServicesFixture : ::testing::Test {
    // Members are built in this order and destroyed in reverse. The folder must come before game,
    // which takes its path, and the log capture must be in place before SetUp runs Init, because
    // later cases look for lines written during the login.
    MainThread main;
    TempDir dir;
    LogCapture log;
    TestCore game{dir.Path()};
    FakeBackend& backend = *game.backend;
    // Kept as a member so a case can compare the Authorization header with the very token that
    // SetUp stored.
    const std::string access = ValidJwt();

    // The token file has to exist before Init, which starts the login. A failed assertion here
    // also keeps the test body from running, so no case goes on to use a null service.
    void SetUp() override {
        dir.Write("tokenData.dat", TavroApiClient::TokenData{access, ValidJwt("r")}.ToJson());
        TavroApi::Init("qr1", &game.attribution);
        ASSERT_TRUE(TavroApi::ProgressService());
    }
    // Keeps log order and drops the other levels, so one vector comparison checks the texts, their
    // order and that no further error was logged.
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (auto& l : log.Lines())
            if (l.level == "Error") errors.push_back(l.text);
        return errors;
    }

    // An order with a single cart item. Its transaction id is sent both as transactionId and as
    // purchaseToken.
    static ConfirmedOrder Order(ConfirmedOrder::ProductType type = ConfirmedOrder::ProductType::Consumable) {
        ConfirmedOrder order;
        ConfirmedOrder::Product product{"gems_100", type, 0.99, std::string("USD")};
        order.cartItems = std::vector<std::optional<ConfirmedOrder::CartItem>>{ConfirmedOrder::CartItem{product}};
        order.transactionId = "GPA.1234-5678";
        return order;
    }
};

}  // namespace

TEST_F(ServicesFixture, ProgressReportsCarryLevelTypeAttributionAndToken) {
    auto t1 = TavroApi::ProgressService()->SendLevelCompleteEventAsync(5);
    auto t2 = TavroApi::ProgressService()->SendRewardedWatchedInfoEventAsync(3);
    EXPECT_TRUE(t1.IsCompletedSuccessfully());
    EXPECT_TRUE(t2.IsCompletedSuccessfully());
    // The bodies are compared as raw text, so key order and number format are part of the check.
    // The method called decides the level type: the completed level 5 goes out as TYPE_1, the
    // rewarded 3 as TYPE_5.
    auto calls = backend.RequestsTo("POST", "/v2/progress");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].body,
              R"({"levelType":"TYPE_1","platform":"ANDROID","level":5,"network":"Organic","campaign":"launch","channel":"tracker-1"})");
    EXPECT_EQ(calls[1].body,
              R"({"levelType":"TYPE_5","platform":"ANDROID","level":3,"network":"Organic","campaign":"launch","channel":"tracker-1"})");
    EXPECT_EQ(calls[0].Header("Authorization").value_or(""), "Bearer " + access);
    EXPECT_EQ(calls[0].Header("X-GAME-ID").value_or(""), "qr1 ");
}

TEST_F(ServicesFixture, ProgressFailuresAreLoggedNeverThrown) {
    // The task must still complete successfully on a rejection, so a caller can drop it without
    // losing an exception. An API error writes two error lines: one with the full exception text,
    // one with just the code and the message.
    backend.On("POST /v2/progress", Reject(401, "denied"));
    auto task = TavroApi::ProgressService()->SendLevelCompleteEventAsync(5);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    // The first line carries the error's full text: its kind and its message.
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "[TavroAPI] Exception ProgressLog send failed (type=TYPE1, value=5): "
                            "Tavro::Runtime::ApiException: Error calling SubmitProgress: denied",
                            "[TavroAPI] ProgressLogException : 401 - denied"}));

    // Here the request itself fails instead of getting an HTTP status. The last line then has the
    // wording without "Exception", and ends in the exception's type and message.
    backend.On("POST /v2/progress", [](const Exchange&) { return Answer::Failure(base::TimeoutException("timed out")); });
    (void)TavroApi::ProgressService()->SendExtraLevelCompleteEventAsync(2);
    EXPECT_EQ(log.Lines().back().text,
              "[TavroAPI] ProgressLog send failed (type=TYPE2, value=2): base::TimeoutException: timed out");
}

// Holds the server's answer back and completes it from another thread, to show that the code after
// the wait runs in the main thread's frame and not where the answer arrived.
TEST_F(ServicesFixture, ProgressSendResumesOnTheMainThread) {
    base::TaskCompletionSource<Answer> answer;
    backend.On("POST /v2/progress", [&](const Exchange&) { return answer.Task(); });
    (void)TavroApi::ProgressService()->SendLevelCompleteEventAsync(7);
    // The worker sets a copy of the completion source, which completes the task handed out above
    // because copies share their state. Joining first means the answer has surely arrived when the
    // next check finds no log line, so that check doesn't depend on timing.
    std::thread([answer]() mutable { answer.TrySetResult(Answer{503, "x", "text/plain"}); }).join();
    EXPECT_FALSE(log.AnyContains("[TavroAPI]"));  // not on the worker
    main.Frame();
    EXPECT_TRUE(log.Contains("[TavroAPI] ProgressLogException : 503 - x"));
}

TEST_F(ServicesFixture, PurchaseSendsGoogleVerificationWithOrderValues) {
    // The first callback supplies the level, 12 here. The second can call the send off by
    // returning true, as the guards test below shows.
    TavroApi::PurchaseService()->SendPurchaseToServer(Order(), [] { return 12; }, [] { return false; });
    auto calls = backend.RequestsTo("POST", "/v1/verification/google");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].body,
              R"({"productType":"CONSUMABLE","productId":"gems_100","purchaseToken":"GPA.1234-5678",)"
              R"("transactionId":"GPA.1234-5678","price":0.99,"priceCurrencyCode":"USD","level":12,"idfv":""})");
    // The request is written to the log as a class dump, but the transaction id, which the server
    // receives in full, must not appear in any line.
    EXPECT_FALSE(log.AnyContains("GPA.1234-5678"));
    EXPECT_TRUE(log.AnyContains("TEST_IAP : class PurchaseVerificationRequest {"));
}

TEST_F(ServicesFixture, PurchaseProductTypesAndGuards) {
    // Each product type with its name on the wire. Other has no name of its own and goes out as
    // CONSUMABLE.
    struct Case {
        ConfirmedOrder::ProductType type;
        const char* wire;
    } cases[] = {{ConfirmedOrder::ProductType::Subscription, "SUBSCRIPTION"},
                 {ConfirmedOrder::ProductType::NonConsumable, "NONCONSUMABLE"},
                 {ConfirmedOrder::ProductType::Other, "CONSUMABLE"}};
    for (auto& c : cases) {
        // Forgets the requests of the previous round, so index 0 below belongs to this one.
        backend.Clear();
        // Both callbacks are empty here. That is allowed: the level is then sent as 0 and nothing
        // calls the send off.
        TavroApi::PurchaseService()->SendPurchaseToServer(Order(c.type), {}, {});
        ASSERT_EQ(backend.Requests().size(), 1u);
        auto body = nlohmann::json::parse(backend.Requests()[0].body);
        EXPECT_EQ(body["productType"], c.wire);
        EXPECT_EQ(body["level"], 0);
    }
    backend.Clear();
    // When the second callback returns true the call ends silently. The log must not grow, and the
    // request list, checked after the next call too, must stay empty.
    auto before = log.Lines().size();
    TavroApi::PurchaseService()->SendPurchaseToServer(Order(), {}, [] { return true; });
    EXPECT_EQ(log.Lines().size(), before);
    // A cart that is present but has no items is logged and not thrown.
    ConfirmedOrder empty;
    empty.cartItems = std::vector<std::optional<ConfirmedOrder::CartItem>>{};
    TavroApi::PurchaseService()->SendPurchaseToServer(empty, {}, {});
    EXPECT_EQ(log.Lines().back().text, "Product is null. Cannot send purchase to server.");
    EXPECT_TRUE(backend.Requests().empty());

    // The host platform picks the verification route: Android uses google, IPhonePlayer uses
    // appstore, and a platform with no store throws before anything is sent.
    game.host->platform = Tavro::Api::Core::HostPlatform::IPhonePlayer;
    TavroApi::PurchaseService()->SendPurchaseToServer(Order(), {}, {});
    EXPECT_EQ(backend.RequestsTo("POST", "/v1/verification/appstore").size(), 1u);
    game.host->platform = Tavro::Api::Core::HostPlatform::Other;
    EXPECT_THROW(TavroApi::PurchaseService()->SendPurchaseToServer(Order(), {}, {}), base::ArgumentOutOfRangeException);

    // The host platform is still Other, which threw just above. Getting the editor's log line
    // instead shows that the editor check comes first.
    game.context.platform = {true, false, false};
    TavroApi::PurchaseService()->SendPurchaseToServer(Order(), {}, {});
    EXPECT_EQ(log.Lines().back().text, "SendPurchaseToServer is not supported in Editor.");
}

TEST_F(ServicesFixture, PurchaseRejectionAndMissingCurrencyReachTheCaller) {
    backend.On("POST /v1/verification/google", Reject(409, "dup"));
    try {
        TavroApi::PurchaseService()->SendPurchaseToServer(Order(), {}, {});
        // Reached only if the call didn't throw. Without it a send that swallowed the error would
        // pass, since the checks sit in the catch block.
        FAIL();
    } catch (const Tavro::Runtime::ApiException& e) {
        EXPECT_EQ(e.ErrorCode, 409);
        EXPECT_STREQ(e.what(), "Error calling VerifyGooglePurchase: dup");
    }
    // The route still answers 409, so an ArgumentNullException in place of an ApiException shows
    // that the missing currency stops the request while it is being built.
    auto order = Order();
    (*order.cartItems)[0]->product->isoCurrencyCode.reset();
    try {
        TavroApi::PurchaseService()->SendPurchaseToServer(order, {}, {});
        FAIL();
    } catch (const base::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "priceCurrencyCode is a required property for PurchaseVerificationRequest and cannot be null");
    }
}

// The first two checks read lines from the login in SetUp, which has already fetched the profile.
TEST_F(ServicesFixture, ProfileIsFetchedAfterLoginAndUpdated) {
    EXPECT_TRUE(log.Contains("ProfileService \u2192 Setting profile..."));
    EXPECT_TRUE(log.AnyContains("ProfileService \u2192 Set profile... class Profile"));
    auto profiles = TavroApi::ProfileService();
    ASSERT_TRUE(profiles->Profile);
    EXPECT_EQ(profiles->Profile->DisplayName, "Rider");
    int calls = 0;
    auto handler = std::make_shared<std::function<void(const std::shared_ptr<Tavro::BProfileApi::Model::Profile>&)>>(
        [&](const std::shared_ptr<Tavro::BProfileApi::Model::Profile>&) { ++calls; });
    profiles->AddProfileUpdated(handler);
    EXPECT_EQ(calls, 0);  // the event carries later changes only
    // The service's own profile object is edited in place. UpdateProfile takes no argument and
    // sends whatever that object holds, then raises the event once.
    profiles->Profile->DisplayName = "Rider Two";
    profiles->UpdateProfile().Get();
    EXPECT_EQ(calls, 1);
    auto put = backend.RequestsTo("PUT", "/v1/profiles");
    ASSERT_EQ(put.size(), 1u);
    EXPECT_EQ(put[0].body,
              R"({"gender":"MALE","region":"US","platform":"ANDROID","displayName":"Rider Two","avatarIconUrl":"",)"
              R"("age":0,"avatarIconIndex":1,"data":{}})");
    // With no profile held, the update fails with code 400 and, unlike a failed progress report,
    // leaves no log line.
    profiles->Profile.reset();
    auto before = log.Lines().size();
    try {
        profiles->UpdateProfile().Get();
        FAIL();
    } catch (const Tavro::Runtime::ApiException& e) {
        EXPECT_EQ(e.ErrorCode, 400);
        EXPECT_STREQ(e.what(), "Missing required parameter 'profile' when calling ProfileRestControllerApi->Update");
    }
    EXPECT_EQ(log.Lines().size(), before);
}

TEST_F(ServicesFixture, LoggerServiceUploadsInOrderAndReportsCompletion) {
    auto logger = TavroApi::LoggerService();
    std::vector<bool> completions;
    auto onComplete = [&](bool ok) { completions.push_back(ok); };

    // Having no files to send counts as success, so the callback gets true.
    logger->SendProfilerRecorderDataToServerAsync(std::vector<std::optional<PerformanceLogFile>>{}, onComplete).Get();
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_TRUE(log.Contains("Profiler log data has been sent successfully!"));

    PerformanceLogFile file;
    file.VersionName = "1.0";
    file.DeviceModel = "Pixel";
    completions.clear();
    // Files go up one after another and a null entry ends the run. The first is sent, the second
    // stops it, the third is not tried, and the callback isn't called at all.
    logger->SendProfilerRecorderDataToServerAsync(std::vector<std::optional<PerformanceLogFile>>{file, std::nullopt, file},
                                                  onComplete)
        .Get();
    EXPECT_TRUE(completions.empty());
    EXPECT_EQ(backend.RequestsTo("POST", "/v1/profiler-log").size(), 1u);
    EXPECT_EQ(log.Lines().back().text, "Profiler Recorder log returned null or empty!");

    // A file without a device model can't become a request. The exception ends up in the log and
    // the callback gets false, while the returned task still succeeds.
    file.DeviceModel.reset();
    logger->SendProfilerRecorderDataToServerAsync(std::vector<std::optional<PerformanceLogFile>>{file}, onComplete).Get();
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_EQ(log.Lines().back().text,
              "SendProfilerRecorderDataToServerAsync --> base::ArgumentNullException: Value cannot be null. (Parameter "
              "'device is a required property for ProfilerLog and cannot be null')");

    completions.clear();
    // The callback runs inside the guarded part of the upload. When it throws on true, that counts
    // as a failed upload and it is called a second time with false, so a callback must bear two
    // calls.
    auto failingOnTrue = [&](bool ok) {
        completions.push_back(ok);
        if (ok) throw base::InvalidOperationException("callback failed");
    };
    logger->SendProfilerRecorderDataToServerAsync(std::vector<std::optional<PerformanceLogFile>>{}, failingOnTrue).Get();
    EXPECT_EQ(completions, (std::vector<bool>{true, false}));
}

TEST_F(ServicesFixture, UserTagCalls) {
    auto logger = TavroApi::LoggerService();
    auto tag = logger->GetUserTag().Get();
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->Tag, "tag-1");
    logger->SetUserTag("qa", std::nullopt);
    EXPECT_EQ(log.Lines().back().text, "User Tag Saved : qa");
    auto saves = backend.RequestsTo("POST", "/v1/user-tags");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].target, "/v1/user-tags?tag=qa");  // the company that is none is left out
}

#include "engine/Engine.h"
#include "sdk/core/SampleTavroApi.h"

TEST_F(ServicesFixture, SampleComponentAfterLoginAndDeviceIdRepairs) {
    // The engine must be built before the capture on the next line. That capture hides the
    // fixture's member of the same name, so the checks below read the new one.
    engine::Engine world;
    LogCapture log;  // the world took over the log sink
    auto* object = engine::GameObject::Create("Sample");
    auto* sample = object->AddComponent<Tavro::Api::Samples::SampleTavroApi>();
    EXPECT_TRUE(log.Contains("Player authenticated!"));  // enabled after the login: told at once
    sample->SampleMethods().Get();
    auto progress = backend.RequestsTo("POST", "/v2/progress");
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(progress[0].body)["level"], 11);
    EXPECT_TRUE(log.Contains("Product is null. Cannot send purchase to server."));
    EXPECT_EQ(backend.RequestsTo("POST", "/v1/user-tags")[0].target, "/v1/user-tags?tag=sample-tag&company=");

    auto auth = TavroApi::AuthenticationService();
    // The stored user has a real device id: nothing to repair.
    dir.Write("user.dat", R"({"id":"3f2504e0-4f89-11d3-9a0c-0305e82c3301","deviceId":"dev","vendorAdId":"gaid"})");
    // False means nothing was repaired. The user file must survive both calls, so neither of them
    // may log out when the device id is fine.
    EXPECT_FALSE(auth->LogoutAndFixDeviceId().Get());
    EXPECT_FALSE(auth->FixWrongDeviceId().Get());
    EXPECT_TRUE(dir.Exists("user.dat"));

    // Device id equal to the advertising id: fetched anew and sent; a 409 logs out and logs in again.
    dir.Write("user.dat", R"({"id":"3f2504e0-4f89-11d3-9a0c-0305e82c3301","deviceId":"same","vendorAdId":"same"})");
    // The stored preference holds the same bad value. It must be gone afterwards, or the repair
    // could pick the old id up again.
    game.host->prefs["AdjustAdId"] = "same";
    backend.On("PUT /v3/users", Reject(409));
    EXPECT_TRUE(auth->FixWrongDeviceId().Get());
    EXPECT_FALSE(game.host->prefs.count("AdjustAdId"));
    EXPECT_EQ(backend.RequestsTo("PUT", "/v3/users")[0].target, "/v3/users?deviceId=device-123");
    EXPECT_EQ(backend.RequestsTo("POST", "/v1/users").size(), 1u);  // the whole login ran again

    // The login that just ran replaced the user file, so the bad state is planted again, this time
    // with a server that accepts the new id.
    dir.Write("user.dat", R"({"id":"3f2504e0-4f89-11d3-9a0c-0305e82c3301","deviceId":"same","vendorAdId":"same"})");
    backend.On("PUT /v3/users", [](const Exchange&) { return Answer::Text(200, "ok"); });
    EXPECT_TRUE(auth->FixWrongDeviceId().Get());
    // The accepted id was saved to user.dat, so a second repair finds nothing to do and returns
    // false.
    EXPECT_EQ(auth->LogoutAndFixDeviceId().Get(), false);
    EXPECT_NE(dir.Read("user.dat").find(R"("deviceId":"device-123")"), std::string::npos);
}
