#include <gtest/gtest.h>

#include <thread>

#include "sdk/core/ApiUtil.h"
#include "sdk/core/TavroApi.h"
#include "sdk/core/TokenData.h"
#include "sdk/core/test/CoreTestSupport.h"
#include "sdk/core/test/FakeBackend.h"
#include "sdk/core/test/FakeHost.h"

using namespace coretest;
using Tavro::Api::Core::TavroApi;
using Tavro::Api::Core::Services::ConfirmedOrder;
using Tavro::Api::Core::Services::PerformanceLogFile;

namespace {

// A device that logged in successfully.
struct ServicesFixture : ::testing::Test {
    MainThread main;
    TempDir dir;
    LogCapture log;
    FakeDelays delays;
    BackendScope scope;
    GameScope game{dir.Path()};
    FakeBackend& backend = *scope.backend;

    void SetUp() override {
        dir.Write("tokenData.dat", TavroApiClient::TokenData{ValidJwt(), ValidJwt("r")}.ToJson());
        TavroApi::Init("qr1", &game.attribution);
        ASSERT_TRUE(TavroApi::ProgressService());
    }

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
    auto calls = backend.CallsOf("progress");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].body.dump(),
              R"({"levelType":"TYPE_1","platform":"ANDROID","level":5,"network":"Organic","campaign":"launch","channel":"tracker-1"})");
    EXPECT_EQ(calls[1].body["levelType"], "TYPE_5");
    EXPECT_EQ(calls[1].body["level"], 3);
    EXPECT_FALSE(calls[0].config.AccessToken.value_or("").empty());
}

TEST_F(ServicesFixture, ProgressFailuresAreLoggedNeverThrown) {
    backend.onProgress = [](const Tavro::CoreModels::ProgressLog&) { return Fail<std::string>(401, "denied"); };
    auto task = TavroApi::ProgressService()->SendLevelCompleteEventAsync(5);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    auto lines = log.Lines();
    std::vector<std::string> errors;
    for (auto& l : lines) {
        if (l.level == "Error") errors.push_back(l.text);
    }
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "[TavroAPI] Exception ProgressLog send failed (type=TYPE1, value=5): Error calling op: denied");
    EXPECT_EQ(errors[1], "[TavroAPI] ProgressLogException : 401 - denied");

    backend.onProgress = [](const Tavro::CoreModels::ProgressLog&) {
        return base::Task<std::string>::FromException(std::make_exception_ptr(base::TimeoutException("timed out")));
    };
    (void)TavroApi::ProgressService()->SendExtraLevelCompleteEventAsync(2);
    EXPECT_EQ(log.Lines().back().text, "[TavroAPI] ProgressLog send failed (type=TYPE2, value=2): timed out");
}

TEST_F(ServicesFixture, ProgressSendResumesOnTheMainThread) {
    base::TaskCompletionSource<std::string> answer;
    backend.onProgress = [&](const Tavro::CoreModels::ProgressLog&) { return answer.Task(); };
    (void)TavroApi::ProgressService()->SendLevelCompleteEventAsync(7);
    std::thread([answer]() mutable {
        answer.TrySetException(std::make_exception_ptr(TavroApiClient::ApiError("Error calling op: x", "x", 503)));
    }).join();
    EXPECT_FALSE(log.AnyContains("[TavroAPI]"));  // not on the worker
    main.Frame();
    EXPECT_TRUE(log.Contains("[TavroAPI] ProgressLogException : 503 - x"));
}

TEST_F(ServicesFixture, PurchaseSendsGoogleVerificationWithOrderValues) {
    TavroApi::PurchaseService()->SendPurchaseToServer(Order(), [] { return 12; }, [] { return false; });
    auto calls = backend.CallsOf("verify-google");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].body.dump(),
              R"({"productType":"CONSUMABLE","productId":"gems_100","purchaseToken":"GPA.1234-5678",)"
              R"("transactionId":"GPA.1234-5678","price":0.99,"priceCurrencyCode":"USD","level":12,"idfv":""})");
    EXPECT_FALSE(log.AnyContains("GPA.1234-5678"));
    EXPECT_TRUE(log.AnyContains("TEST_IAP : class PurchaseVerificationRequest {"));
}

TEST_F(ServicesFixture, PurchaseProductTypesAndGuards) {
    struct Case {
        ConfirmedOrder::ProductType type;
        const char* wire;
    } cases[] = {{ConfirmedOrder::ProductType::Subscription, "SUBSCRIPTION"},
                 {ConfirmedOrder::ProductType::NonConsumable, "NONCONSUMABLE"},
                 {ConfirmedOrder::ProductType::Other, "CONSUMABLE"}};
    for (auto& c : cases) {
        backend.calls.clear();
        TavroApi::PurchaseService()->SendPurchaseToServer(Order(c.type), {}, {});
        ASSERT_EQ(backend.calls.size(), 1u);
        EXPECT_EQ(backend.calls[0].body["productType"], c.wire);
        EXPECT_EQ(backend.calls[0].body["level"], 0);
    }
    backend.calls.clear();
    auto before = log.Lines().size();
    TavroApi::PurchaseService()->SendPurchaseToServer(Order(), {}, [] { return true; });
    EXPECT_EQ(log.Lines().size(), before);
    ConfirmedOrder empty;
    empty.cartItems = std::vector<std::optional<ConfirmedOrder::CartItem>>{};
    TavroApi::PurchaseService()->SendPurchaseToServer(empty, {}, {});
    EXPECT_EQ(log.Lines().back().text, "Product is null. Cannot send purchase to server.");
    EXPECT_TRUE(backend.calls.empty());

    game.host->platform = Tavro::Api::Core::HostPlatform::IPhonePlayer;
    TavroApi::PurchaseService()->SendPurchaseToServer(Order(), {}, {});
    EXPECT_EQ(backend.CallsOf("verify-appstore").size(), 1u);
    game.host->platform = Tavro::Api::Core::HostPlatform::Other;
    EXPECT_THROW(TavroApi::PurchaseService()->SendPurchaseToServer(Order(), {}, {}), base::ArgumentOutOfRangeException);

    Tavro::Utilities::TavroUtil::SetBuildPlatform(true, false, false);
    TavroApi::PurchaseService()->SendPurchaseToServer(Order(), {}, {});
    EXPECT_EQ(log.Lines().back().text, "SendPurchaseToServer is not supported in Editor.");
}

TEST_F(ServicesFixture, PurchaseRejectionAndMissingCurrencyReachTheCaller) {
    backend.onVerify = [](const std::string&, const Tavro::CoreModels::PurchaseVerificationRequest&) {
        throw TavroApiClient::ApiError("Error calling VerifyGooglePurchase: dup", "dup", 409);
    };
    try {
        TavroApi::PurchaseService()->SendPurchaseToServer(Order(), {}, {});
        FAIL();
    } catch (const TavroApiClient::ApiError& e) {
        EXPECT_EQ(e.StatusCode, 409);
    }
    auto order = Order();
    (*order.cartItems)[0]->product->isoCurrencyCode.reset();
    try {
        TavroApi::PurchaseService()->SendPurchaseToServer(order, {}, {});
        FAIL();
    } catch (const base::ArgumentNullException& e) {
        EXPECT_STREQ(e.what(), "priceCurrencyCode is a required property for PurchaseVerificationRequest and cannot be null");
    }
}

TEST_F(ServicesFixture, ProfileIsFetchedAfterLoginAndUpdated) {
    EXPECT_TRUE(log.Contains("ProfileService \u2192 Setting profile..."));
    EXPECT_TRUE(log.AnyContains("ProfileService \u2192 Set profile... class Profile"));
    auto profiles = TavroApi::ProfileService();
    ASSERT_TRUE(profiles->Profile);
    EXPECT_EQ(profiles->Profile->Value["displayName"], "Rider");
    int calls = 0;
    auto handler = std::make_shared<std::function<void(const Tavro::CoreModels::Profile&)>>(
        [&](const Tavro::CoreModels::Profile&) { ++calls; });
    profiles->AddProfileUpdated(handler);
    EXPECT_EQ(calls, 0);  // the event carries later changes only
    profiles->UpdateProfile().Get();
    EXPECT_EQ(calls, 1);
    profiles->Profile.reset();
    EXPECT_ANY_THROW(profiles->UpdateProfile().Get());
}

TEST_F(ServicesFixture, LoggerServiceUploadsInOrderAndReportsCompletion) {
    auto logger = TavroApi::LoggerService();
    std::vector<bool> completions;
    auto onComplete = [&](bool ok) { completions.push_back(ok); };

    logger->SendProfilerRecorderDataToServerAsync(std::vector<std::optional<PerformanceLogFile>>{}, onComplete).Get();
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_TRUE(log.Contains("Profiler log data has been sent successfully!"));

    PerformanceLogFile file;
    file.VersionName = "1.0";
    file.DeviceModel = "Pixel";
    completions.clear();
    logger->SendProfilerRecorderDataToServerAsync(std::vector<std::optional<PerformanceLogFile>>{file, std::nullopt, file},
                                                  onComplete)
        .Get();
    EXPECT_TRUE(completions.empty());
    EXPECT_EQ(backend.CallsOf("profiler").size(), 1u);
    EXPECT_EQ(log.Lines().back().text, "Profiler Recorder log returned null or empty!");

    file.DeviceModel.reset();
    logger->SendProfilerRecorderDataToServerAsync(std::vector<std::optional<PerformanceLogFile>>{file}, onComplete).Get();
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_EQ(log.Lines().back().text,
              "SendProfilerRecorderDataToServerAsync --> device is a required property for ProfilerLog and cannot be null");

    completions.clear();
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
    auto saves = backend.CallsOf("save-tag");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].body["company"], "<none>");
}

TEST_F(ServicesFixture, RoundTripDateText) {
    auto t = std::chrono::system_clock::time_point(std::chrono::seconds(1714558830)) + std::chrono::microseconds(123456);
    EXPECT_EQ(Tavro::Api::Core::Services::LoggerService::RoundTripText(t), "2024-05-01T10:20:30.1234560Z");
}

#include "engine/Engine.h"
#include "sdk/core/SampleTavroApi.h"

TEST_F(ServicesFixture, SampleComponentAfterLoginAndDeviceIdRepairs) {
    engine::Engine world;
    LogCapture log;  // the world took over the log sink
    auto* object = engine::GameObject::Create("Sample");
    auto* sample = object->AddComponent<Tavro::Api::Samples::SampleTavroApi>();
    EXPECT_TRUE(log.Contains("Player authenticated!"));  // enabled after the login: told at once
    sample->SampleMethods().Get();
    EXPECT_EQ(backend.CallsOf("progress").size(), 1u);
    EXPECT_EQ(backend.CallsOf("progress")[0].body["level"], 11);
    EXPECT_TRUE(log.Contains("Product is null. Cannot send purchase to server."));
    EXPECT_EQ(backend.CallsOf("save-tag")[0].body["tag"], "sample-tag");

    auto auth = TavroApi::AuthenticationService();
    // The stored user has a real device id: nothing to repair.
    dir.Write("user.dat", R"({"id":"3f2504e0-4f89-11d3-9a0c-0305e82c3301","deviceId":"dev","vendorAdId":"gaid"})");
    EXPECT_FALSE(auth->LogoutAndFixDeviceId().Get());
    EXPECT_FALSE(auth->FixWrongDeviceId().Get());
    EXPECT_TRUE(dir.Exists("user.dat"));

    // Device id equal to the advertising id: fetched anew and sent; a 409 logs out and logs in again.
    dir.Write("user.dat", R"({"id":"3f2504e0-4f89-11d3-9a0c-0305e82c3301","deviceId":"same","vendorAdId":"same"})");
    game.host->prefs["AdjustAdId"] = "same";
    backend.onUpdateDeviceId = [](const std::string&) { return Fail<std::string>(409); };
    EXPECT_TRUE(auth->FixWrongDeviceId().Get());
    EXPECT_FALSE(game.host->prefs.count("AdjustAdId"));
    EXPECT_EQ(backend.CallsOf("update-device-id")[0].body, "device-123");
    EXPECT_EQ(backend.CallsOf("register").size(), 1u);  // the whole login ran again

    dir.Write("user.dat", R"({"id":"3f2504e0-4f89-11d3-9a0c-0305e82c3301","deviceId":"same","vendorAdId":"same"})");
    backend.onUpdateDeviceId = {};
    EXPECT_TRUE(auth->FixWrongDeviceId().Get());
    EXPECT_EQ(auth->LogoutAndFixDeviceId().Get(), false);
    EXPECT_NE(dir.Read("user.dat").find(R"("deviceId":"device-123")"), std::string::npos);
}
