/*
 * Drives the login from start-up to the creation of the services against a fake backend, fake
 * delays, a temporary folder and a captured log. A test first sets the starting state (token
 * files, preferences, backend answers), then starts the login, and last reads the requests, waits,
 * files and log lines it left. Tests go through the TavroApi facade, or straight through ApiUtil
 * where they pass retry counts, a callback or a logger of their own.
 */
#include <gtest/gtest.h>

#include "sdk/core/ApiUtil.h"
#include "sdk/core/AuthErrors.h"
#include "sdk/core/TavroApi.h"
#include "sdk/core/TokenData.h"
#include "sdk/core/test/CoreTestSupport.h"
#include "sdk/core/test/FakeHost.h"

using namespace Tavro::Api::Core::Testing;
using Tavro::Api::Core::TavroApi;
using TavroApiClient::TokenData;

namespace {

using Tavro::BAuthServer::Model::UserRegistrationRequest;

// Member order matters: game takes the path of dir, and delays and backend are references into
// game. Destruction runs in reverse, so the folder outlives the core that works in it.
struct LoginFixture : ::testing::Test {
    MainThread main;
    TempDir dir;
    LogCapture log;
    TestCore game{dir.Path()};
    FakeDelays& delays = game.delays;
    FakeBackend& backend = *game.backend;

    void Start(const std::string& gameId = "qr1") { TavroApi::Init(gameId, &game.attribution); }
    bool ServicesExist() {
        return TavroApi::PurchaseService() && TavroApi::ProgressService() && TavroApi::LoggerService() &&
               TavroApi::ProfileService();
    }
    // Not the negation of ServicesExist: all four services must be absent, so a partly created set
    // fails both checks.
    bool NoServices() {
        return !TavroApi::PurchaseService() && !TavroApi::ProgressService() && !TavroApi::LoggerService() &&
               !TavroApi::ProfileService();
    }
    // Writes the file in TokenData's own form. Call it before the login or factory that is meant
    // to see the tokens.
    void StoreTokens(const std::string& access, const std::string& refresh) {
        dir.Write("tokenData.dat", TokenData{access, refresh}.ToJson());
    }
    // Short filler texts; the tests that use this request look at retries and callbacks, not at
    // the registration body.
    static std::shared_ptr<UserRegistrationRequest> Request() {
        return std::make_shared<UserRegistrationRequest>("b", "m", "o", "d", "v",
                                                         UserRegistrationRequest::PlatformEnum::ANDROID, "");
    }
};

}  // namespace

// The fixture alone does not initialise the facade. An access before Start must do both: write
// exactly one error line and throw the same text.
TEST_F(LoginFixture, FacadeBeforeInitLogsAndThrows) {
    try {
        TavroApi::ProgressService();
        FAIL();
    } catch (const base::Exception& e) {
        EXPECT_STREQ(e.what(), "TavroApi is not initialized");
    }
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, "Error");
    EXPECT_EQ(log.Lines()[0].text, "TavroApi is not initialized");
}

// An empty id still uses up the one initialisation: the second Start throws although its id is
// valid, and neither call sends a request.
TEST_F(LoginFixture, EmptyGameIdEndsStartUpWithItsLineOnly) {
    Start("");
    EXPECT_TRUE(log.Contains("GameId is required but was not set."));
    EXPECT_FALSE(TavroApi::AuthenticationService());
    EXPECT_TRUE(NoServices());
    try {
        Start("qr1");
        FAIL();
    } catch (const base::Exception& e) {
        EXPECT_STREQ(e.what(), "TavroApi is already initialized");
    }
    EXPECT_TRUE(backend.Requests().empty());
}

// With no token file the login goes straight to registration. The device identifiers are asked for
// first, in a fixed order, because the request body carries them.
TEST_F(LoginFixture, FreshInstallRegistersAndWritesExactFiles) {
    Start("qr1");
    ASSERT_EQ(game.attribution.asked, (std::vector<std::string>{"GetDeviceId", "GetVendorId", "GetIdfv"}));
    auto reg = backend.RequestsTo("POST", "/v1/users");
    ASSERT_EQ(reg.size(), 1u);
    // The expected value ends in a space and the comparison is exact, so trimming the header would
    // fail here.
    EXPECT_EQ(reg[0].Header("X-GAME-ID").value_or("<none>"), "qr1 ");
    EXPECT_FALSE(reg[0].Header("Authorization"));
    // Compared as text, so member order and spacing count. Brand and model hold the same device
    // text, and an empty idfv is sent as "" rather than left out.
    EXPECT_EQ(reg[0].body,
              R"({"platform":"ANDROID","brand":"Pixel 7","model":"Pixel 7","osVersion":"Android OS 13 / API-33",)"
              R"("deviceId":"device-123","vendorAdId":"gaid-456","idfv":""})");
    // The token file is indented by two spaces, while the user record below is written on one
    // line; both layouts are held exactly.
    EXPECT_EQ(dir.Read("tokenData.dat"), "{\n  \"access_token\": \"reg-access\",\n  \"refresh_token\": \"reg-refresh\"\n}");
    EXPECT_EQ(dir.Read("user.dat"),
              R"({"id":"3f2504e0-4f89-11d3-9a0c-0305e82c3301","username":"player-1","deviceId":"dev-1","vendorAdId":"vendor-1"})");
    EXPECT_TRUE(TavroApi::AuthenticationService()->IsAuthenticated());
    EXPECT_TRUE(ServicesExist());
    EXPECT_TRUE(log.Contains("Authenticated : True"));
    EXPECT_TRUE(log.Contains("AuthService \u2192 Raising Authenticated event..."));
    // Nothing secret reaches the log.
    EXPECT_FALSE(log.AnyContains("reg-access"));
    EXPECT_FALSE(log.AnyContains("reg-refresh"));
}

// A stored access token that is still valid is used as it is: neither registration nor refresh may
// be called, and the services follow at once.
TEST_F(LoginFixture, ValidStoredTokenSkipsRegistration) {
    StoreTokens(ValidJwt(), ValidJwt("r"));
    Start();
    EXPECT_TRUE(backend.RequestsTo("POST", "/v1/users").empty());
    EXPECT_TRUE(backend.RequestsTo("POST", "/token/refresh").empty());
    EXPECT_TRUE(log.Contains("AccessToken is valid and user is authenticated successfully, launching..."));
    EXPECT_TRUE(ServicesExist());
    EXPECT_TRUE(TavroApi::AuthenticationService()->IsAuthenticated());
}

// The expired access token sends the login to the refresh call, which carries the stored refresh
// token in the query and leaves the body empty.
TEST_F(LoginFixture, ExpiredTokenIsRefreshedWithoutAuthHeaders) {
    StoreTokens(ExpiredJwt(), "refresh-9");
    Start();
    auto refresh = backend.RequestsTo("POST", "/token/refresh");
    ASSERT_EQ(refresh.size(), 1u);
    EXPECT_EQ(refresh[0].target, "/token/refresh?refreshToken=refresh-9");
    EXPECT_EQ(refresh[0].body, "");
    EXPECT_FALSE(refresh[0].Header("X-GAME-ID"));
    EXPECT_FALSE(refresh[0].Header("Authorization"));
    EXPECT_TRUE(backend.RequestsTo("POST", "/v1/users").empty());
    // Read back through TokenData, so only the replaced access token is checked here, not the
    // file's layout.
    EXPECT_EQ(TokenData::FromJson(dir.Read("tokenData.dat")).AccessToken, "new-access");
    EXPECT_TRUE(ServicesExist());
}

// Start makes attempt 1 and stops at its wait. Each of the four rounds releases one wait and runs
// a frame, which lets the next attempt fail in turn. That makes 5 requests but only 4 waits, 1000
// doubling to 8000 ms, since nothing is left to wait for after the fifth failure.
TEST_F(LoginFixture, OfflineStartRetriesWithDoublingWaitsKeepsTokensAndCreatesNoServices) {
    StoreTokens(ExpiredJwt(), "refresh-9");
    backend.On("POST /token/refresh",
               [](const Exchange&) { return Answer::Failure(base::IOException("Couldn't connect to server")); });
    // Holds each wait open, so the state between two attempts can be checked.
    delays.autoComplete = false;
    Start();
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(delays.pending.size(), 1u) << i;
        EXPECT_TRUE(NoServices());
        delays.ReleaseOne();
        main.Frame();
    }
    EXPECT_EQ(delays.waits, (std::vector<long long>{1000, 2000, 4000, 8000}));
    EXPECT_EQ(backend.RequestsTo("POST", "/token/refresh").size(), 5u);
    // A lost connection says nothing about the tokens. Registering here would put a new user's
    // tokens over the stored ones.
    EXPECT_TRUE(backend.RequestsTo("POST", "/v1/users").empty());
    EXPECT_TRUE(dir.Exists("tokenData.dat"));
    EXPECT_TRUE(log.Contains(
        "EnsureAuthenticated attempt 1 failed. Retrying in 1000ms. Error: Couldn't connect to server"));
    EXPECT_TRUE(log.Contains("EnsureAuthenticated failed after 5 attempts. Last error: Couldn't connect to server"));
    // This line reports a login that ended with a result, true or false; giving up after the last
    // attempt writes neither.
    EXPECT_FALSE(log.AnyContains("Authenticated : "));
    EXPECT_FALSE(TavroApi::AuthenticationService()->IsAuthenticated());
    EXPECT_TRUE(NoServices());
}

// Unlike a lost connection, a 401 rules the refresh token out. Attempt 1 fails and costs the 1000
// ms wait, then attempt 2 registers instead of refreshing again.
TEST_F(LoginFixture, RejectedRefreshFallsBackToRegistrationOnNextAttempt) {
    StoreTokens(ExpiredJwt(), "refresh-9");
    backend.On("POST /token/refresh", Reject(401));
    Start();
    EXPECT_EQ(delays.waits, (std::vector<long long>{1000}));
    EXPECT_EQ(backend.RequestsTo("POST", "/v1/users").size(), 1u);
    EXPECT_TRUE(TavroApi::AuthenticationService()->IsAuthenticated());
    EXPECT_TRUE(ServicesExist());
}

// A failed registration is logged and ends the login without a retry. The services are created all
// the same, so callers get objects that refuse work rather than null ones.
TEST_F(LoginFixture, FailedRegistrationStillCreatesServicesThatRefuse) {
    backend.On("POST /v1/users", Reject(500));
    Start();
    EXPECT_TRUE(delays.waits.empty());
    EXPECT_TRUE(log.AnyContains("Anonymous Login Error: "));
    EXPECT_TRUE(log.Contains("Authenticated : False"));
    ASSERT_TRUE(ServicesExist());
    EXPECT_FALSE(TavroApi::AuthenticationService()->IsAuthenticated());
    auto task = TavroApi::ProgressService()->SendLevelCompleteEventAsync(5);
    // The refused call completes at once and without an exception; the log line is what tells of
    // the refusal.
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_TRUE(log.Contains("Cannot run SendLevelCompleteEventAsync. Authentication is not completed."));
    EXPECT_TRUE(backend.RequestsTo("POST", "/v2/progress").empty());
}

// Status 200 is not enough: a null user counts as a failed registration, and no token file may be
// written for it.
TEST_F(LoginFixture, RegistrationWithoutUserIsAnAnonymousLoginError) {
    backend.On("POST /v1/users", [](const Exchange&) { return Answer::Json(200, R"({"user":null,"token":null})"); });
    Start();
    EXPECT_TRUE(log.Contains(
        "Anonymous Login Error: UserApi.CreateAsync() rest call returned HttpStatus.OK, but returned user data is null "
        "or it could not be deserialized."));
    EXPECT_FALSE(dir.Exists("tokenData.dat"));
}

// The provider file marks the stored login as a social one. With both tokens expired it ends
// there: no refresh, no anonymous registration in its place, and no services.
TEST_F(LoginFixture, ExpiredSocialLoginFailsAtOnceWithoutRetry) {
    StoreTokens(ExpiredJwt(), ExpiredJwt("r"));
    dir.Write("socialProvider.dat", "GOOGLE");
    Start();
    EXPECT_TRUE(delays.waits.empty());
    EXPECT_TRUE(backend.Requests().empty());
    EXPECT_TRUE(NoServices());
    // No line from the retry loop either, so the failure did not pass through it.
    EXPECT_FALSE(log.AnyContains("EnsureAuthenticated"));
}

// The stored tokens are valid and would normally skip registration; the preference key alone
// forces the logout.
TEST_F(LoginFixture, MigrationKeyLogsOutBeforeAskingForIds) {
    StoreTokens(ValidJwt(), ValidJwt("r"));
    dir.Write("user.dat", R"({"id":"3f2504e0-4f89-11d3-9a0c-0305e82c3301"})");
    dir.Write("socialProvider.dat", "APPLE");
    game.host->prefs["migrate_authentication_fix"] = "1";
    bool filesGoneAtFirstAsk = false;
    // The snapshot is taken inside Start, at the first question for an identifier. A check
    // afterwards could not show the order, because the registration that follows writes user.dat
    // again.
    game.attribution.onFirstAsk = [&] {
        filesGoneAtFirstAsk = !dir.Exists("user.dat") && !dir.Exists("socialProvider.dat") &&
                              !game.host->prefs.count("migrate_authentication_fix");
    };
    Start();
    // This 100 ms wait is not a retry, whose first wait would be 1000 ms.
    EXPECT_EQ(delays.waits, (std::vector<long long>{100}));
    EXPECT_TRUE(filesGoneAtFirstAsk);
    // The registration shows that the logout dropped the valid token too.
    EXPECT_EQ(backend.RequestsTo("POST", "/v1/users").size(), 1u);
}

// Zero lies just outside the range of both arguments, and the exception must name the one at
// fault. The errors are read through Get, and a null request has its own exception type.
TEST_F(LoginFixture, RetryArgumentsAndSingleAttempt) {
    TavroApiClient::ApiUtil::Init("qr1", dir.Path(), std::make_shared<RecordingLogger>());
    auto auth = TavroApiClient::ApiUtil::Authentication();
    auto req = Request();
    struct Case {
        int retries, delay;
        const char* param;
    } cases[] = {{0, 1000, "maxRetries"}, {5, 0, "initialDelayMs"}};
    for (auto& c : cases) {
        try {
            auth->EnsureAuthenticatedWithRetry(req, c.retries, c.delay).Get();
            FAIL();
        } catch (const base::ArgumentException& e) {
            EXPECT_EQ(e.ParamName(), c.param);
        }
    }
    EXPECT_THROW(auth->EnsureAuthenticatedWithRetry(nullptr).Get(), base::ArgumentNullException);
    StoreTokens(ExpiredJwt(), "r");
    backend.On("POST /token/refresh", Reject(503));
    // With a single attempt the first failure goes straight to the caller, so no wait may be
    // recorded.
    EXPECT_ANY_THROW(auth->EnsureAuthenticatedWithRetry(req, 1, 1000).Get());
    EXPECT_TRUE(delays.waits.empty());
}

TEST_F(LoginFixture, ApiUtilInitChecksArgumentsAndFactoriesCarryTokenOfTheMoment) {
    struct Case {
        std::string gameId, dir, message, param;
    } cases[] = {{"", "x", "gameId cannot be null or empty", "gameId"},
                 {"qr1", "", "dataDirectory cannot be null or empty", "dataDirectory"}};
    for (auto& c : cases) {
        try {
            TavroApiClient::ApiUtil::Init(c.gameId, c.dir, nullptr);
            FAIL();
        } catch (const base::ArgumentException& e) {
            EXPECT_EQ(e.what(), c.message);
            EXPECT_EQ(e.ParamName(), c.param);
        }
    }
    // Both rejected Init calls must have left nothing set up, so the factory still throws.
    EXPECT_THROW(TavroApiClient::ApiUtil::ProgressLogApi(), base::NullReferenceException);  // before Init
    TavroApiClient::ApiUtil::Init("qr1", dir.Path(), std::make_shared<RecordingLogger>());
    using Tavro::BLevelApi::Model::ProgressLog;
    auto log = std::make_shared<ProgressLog>(1, ProgressLog::LevelTypeEnum::TYPE1, std::nullopt, "n", "c", "ch");
    // This client is made before the token file exists and the next one after it. Both calls are
    // sent later, yet the first still goes out without Authorization: a client keeps the token
    // read when it was made.
    auto first = TavroApiClient::ApiUtil::ProgressLogApi();
    StoreTokens("tok-2", "r");
    auto second = TavroApiClient::ApiUtil::ProgressLogApi();
    EXPECT_NE(first, second);
    // Every form of the operation is the caller's: the blocking ones too.
    first->SubmitProgress(log);
    second->SubmitProgressWithHttpInfo(log);
    auto calls = backend.RequestsTo("POST", "/v2/progress");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[0].Header("Authorization"));
    EXPECT_EQ(calls[1].Header("Authorization").value_or(""), "Bearer tok-2");
    EXPECT_EQ(calls[1].Header("X-GAME-ID").value_or(""), "qr1 ");
}

// The login is over before the handler is added, so the handler must run during AddAuthenticated
// itself, and just once.
TEST_F(LoginFixture, AuthenticatedSubscribersAndLateSubscriber) {
    Start();
    int late = 0;
    auto handler = std::make_shared<std::function<void()>>([&] { ++late; });
    TavroApi::AuthenticationService()->AddAuthenticated(handler);
    EXPECT_EQ(late, 1);
}

// A rejected profile request costs only the profile: the service object exists and its Profile
// stays empty.
TEST_F(LoginFixture, FailedProfileFetchLeavesNoProfileAndOneErrorLine) {
    backend.On("GET /v1/profiles", Reject(404, "missing"));
    Start();
    ASSERT_TRUE(TavroApi::ProfileService());
    EXPECT_FALSE(TavroApi::ProfileService()->Profile);
    EXPECT_TRUE(log.Contains("Error calling Get: missing"));
}

TEST_F(LoginFixture, ThrowingSuccessCallbackRetriesOnStoredTokenButNotAfterRegistration) {
    auto logger = std::make_shared<RecordingLogger>();
    TavroApiClient::ApiUtil::Init("qr1", dir.Path(), logger);
    auto auth = TavroApiClient::ApiUtil::Authentication();
    auto req = Request();
    auto logged = [&](const std::string& text) {
        for (const auto& l : logger->lines) {
            if (l.text == text) return true;
        }
        return false;
    };
    int calls = 0;
    // Throws on the first call only, counted through calls, so a second call can succeed.
    auto failOnce = [&] {
        if (++calls == 1) throw base::InvalidOperationException("subscriber broke");
    };

    // Stored token: the callback's failure fails the attempt, the next one calls it again.
    StoreTokens(ValidJwt(), ValidJwt("r"));
    auth->EnsureAuthenticatedWithRetry(req, 5, 1000, failOnce).Get();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(delays.waits, (std::vector<long long>{1000}));
    EXPECT_TRUE(logged("EnsureAuthenticated attempt 1 failed. Retrying in 1000ms. Error: subscriber broke"));

    // Registration: the failure is an anonymous login error, the login ends without a retry.
    std::filesystem::remove(dir.File("tokenData.dat"));
    // Back to zero, or failOnce would not throw again; with the token file gone the same request
    // now takes the registration path.
    calls = 0;
    delays.waits.clear();
    auth->EnsureAuthenticatedWithRetry(req, 5, 1000, failOnce).Get();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(delays.waits.empty());
    EXPECT_TRUE(logged("Anonymous Login Error: subscriber broke"));
    // Counts over the whole test: the first half ran on the stored token and sent no registration.
    EXPECT_EQ(backend.RequestsTo("POST", "/v1/users").size(), 1u);
}
