// The auth server, user, profile, configuration, level-progress and purchase
// clients against a loopback server: request lines, headers and bodies as
// they go out, and what the clients make of the answers.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "sdk/services/BAuthServer/Api/SocialLoginRestControllerApi.h"
#include "sdk/services/BAuthServer/Api/TokenControllerApi.h"
#include "sdk/services/BAuthServer/Api/UserRestControllerApi.h"
#include "sdk/services/BConfigApi/Api/BuildInfoRestControllerApi.h"
#include "sdk/services/BConfigApi/Api/GameConfigRestControllerApi.h"
#include "sdk/services/BConfigApi/Api/LocalizationDataRestControllerApi.h"
#include "sdk/services/BLevelApi/Api/ProgressLogRestControllerV2Api.h"
#include "sdk/services/BProfileApi/Api/ProfileRestControllerApi.h"
#include "sdk/services/BPurchaseVerificationApi/Api/PurchaseVerificationRestControllerApi.h"
#include "sdk/services/BUserApi/Api/UserRestControllerApi.h"
#include "sdk/services/BUserApi/Api/UserTagRestControllerApi.h"
#include "sdk/services/tests/TestSupport.h"

using namespace Tavro::ServicesTest;
namespace Auth = Tavro::BAuthServer;
namespace Config = Tavro::BConfigApi;
namespace Level = Tavro::BLevelApi;
namespace Profiles = Tavro::BProfileApi;
namespace Purchase = Tavro::BPurchaseVerificationApi;
namespace Users = Tavro::BUserApi;

namespace {

// Builds the progress log used by the level tests. The constructor takes the level first, but the
// JSON expected below starts with the two enumerations and then the rest: levelType, platform,
// level, network, campaign, channel. TYPE1 becomes "TYPE_1" on the wire. Changing a value here
// means changing the exact body string in the submit test.
std::shared_ptr<Level::Model::ProgressLog> WonLevel12() {
    return std::make_shared<Level::Model::ProgressLog>(12, Level::Model::ProgressLog::LevelTypeEnum::TYPE1,
                                                        Level::Model::ProgressLog::PlatformEnum::ANDROID, "organic",
                                                        "spring", "store");
}

// Registration input for a device account. Platform is the sixth constructor argument but the
// first member of the expected body, so argument order must not be read as wire order.
std::shared_ptr<Auth::Model::UserRegistrationRequest> Registration() {
    return std::make_shared<Auth::Model::UserRegistrationRequest>(
        "Pixel", "7a", "14", "device-1", "ad-1", Auth::Model::UserRegistrationRequest::PlatformEnum::ANDROID, "idfv-1");
}

// Purchase input shared by the Google and App Store tests. The second and third arguments become
// purchaseToken and transactionId; both are "order-1", so these tests would not notice if the two
// were swapped.
std::shared_ptr<Purchase::Model::PurchaseVerificationRequest> Consumable() {
    return std::make_shared<Purchase::Model::PurchaseVerificationRequest>(
        "gems_100", "order-1", "order-1", 1.99, "EUR", 4,
        Purchase::Model::PurchaseVerificationRequest::ProductTypeEnum::CONSUMABLE, "");
}

}  // namespace

TEST(LevelProgressWire, SubmitSendsGameIdWithTrailingBlankBearerAndExactBody) {
    auto server = LoopbackServer::StartHttp();
    // Answers are queued before the call because Get() blocks until one arrives. The server hands
    // them out in the order they were queued, which the tests with several calls rely on.
    server->Enqueue(ScriptedResponse::Text(200, "\"stored\""));
    Level::Api::ProgressLogRestControllerV2Api api(ConfigFor<Level::Client::Configuration>(*server));

    auto response = api.SubmitProgressWithHttpInfoAsync(WonLevel12()).Get();

    EXPECT_EQ(response.StatusCode(), 200);
    EXPECT_EQ(response.Data(), "\"stored\"");  // a text result is the body as received, quotes included
    auto requests = server->Requests();
    // A fatal assertion, because requests[0] below is unchecked and would be undefined behaviour
    // on an empty list. Tests that skip this check use at(0), which throws instead.
    ASSERT_EQ(requests.size(), 1u);
    // WireHeaders renders the request line and then one header per line, so a single comparison
    // covers the method, target, header order, values and the absence of further listed headers.
    // The blank after "game-7" is part of the expected value; trimming it fails the test.
    EXPECT_EQ(WireHeaders(requests[0]),
              "POST /v2/progress\n"
              "Accept: application/json\n"
              "X-GAME-ID: game-7 \n"
              "Authorization: Bearer tok-1\n"
              "Content-Type: application/json; charset=utf-8\n");
    EXPECT_EQ(requests[0].Body,
              R"({"levelType":"TYPE_1","platform":"ANDROID","level":12,"network":"organic","campaign":"spring","channel":"store"})");
}

TEST(LevelProgressWire, EmptyAccessTokenSendsNoAuthorization) {
    auto server = LoopbackServer::StartHttp();
    Level::Api::ProgressLogRestControllerV2Api api(ConfigFor<Level::Client::Configuration>(*server, ""));
    // No answer is queued here, so the test relies on the server's unscripted reply not being
    // turned into an exception. Only the outgoing headers are examined.
    api.SubmitProgress(WonLevel12());
    auto request = server->Requests().at(0);
    EXPECT_EQ(request.Header("X-GAME-ID"), "game-7 ");
    EXPECT_FALSE(request.Header("Authorization"));
}

TEST(AuthServerWire, RegistrationCarriesGameIdButNeverTheBearerToken) {
    auto server = LoopbackServer::StartHttp();
    server->Enqueue(ScriptedResponse::Json(
        200, R"({"user":{"id":"0f8fad5b-d9cb-469f-a165-70867728950e","username":"u","deviceId":"device-1","vendorAdId":"ad-1"},)"
             R"("token":{"access_token":"A","refresh_token":"R"}})"));
    // The configuration does hold a token, "old-token". The missing Authorization line in the
    // expected headers is therefore a property of the registration operation and not of an unset
    // token.
    Auth::Api::UserRestControllerApi api(ConfigFor<Auth::Client::Configuration>(*server, "old-token"));

    auto answer = api.CreateByDeviceIdAsync(Registration()).Get();

    auto request = server->Requests().at(0);
    EXPECT_EQ(WireHeaders(request),
              "POST /v1/users\n"
              "Accept: application/json\n"
              "X-GAME-ID: game-7 \n"
              "Content-Type: application/json; charset=utf-8\n");
    EXPECT_EQ(request.Body,
              R"({"platform":"ANDROID","brand":"Pixel","model":"7a","osVersion":"14","deviceId":"device-1","vendorAdId":"ad-1","idfv":"idfv-1"})");
    // Stops the test before the nested pointers are dereferenced. The answer object, its user and
    // its token are each separately nullable.
    ASSERT_TRUE(answer && answer->User && answer->Token);
    EXPECT_EQ(answer->User->Id.ToString(), "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(answer->Token->AccessToken, "A");
    EXPECT_EQ(answer->Token->RefreshToken, "R");
}

// Refresh accepts the token under two query names, refreshToken and refresh_token. Each argument
// is optional: nullopt drops its name from the query, and when both are given they appear in
// argument order, joined by "&". With neither, the target ends without a question mark.
TEST(AuthServerWire, TokenRefreshSendsOnlyTheQueryAndAccept) {
    struct Case {
        std::optional<std::string> refreshToken, refreshToken2;
        const char* target;
    };
    const Case cases[] = {
        {"r-1", std::nullopt, "/token/refresh?refreshToken=r-1"},
        {std::nullopt, "r-2", "/token/refresh?refresh_token=r-2"},
        {"r-1", "r-2", "/token/refresh?refreshToken=r-1&refresh_token=r-2"},
        {std::nullopt, std::nullopt, "/token/refresh"},
        {"", std::nullopt, "/token/refresh?refreshToken="},
    };
    for (const auto& c : cases) {
        // A new server for each row keeps at(0) pointing at that row's own request.
        auto server = LoopbackServer::StartHttp();
        server->Enqueue(ScriptedResponse::Json(200, R"({"access_token":"A2","refresh_token":"R2"})"));
        // A configuration that holds a game id and a token: neither may go out.
        Auth::Api::TokenControllerApi api(ConfigFor<Auth::Client::Configuration>(*server));
        auto pair = api.GrantTokenByRefreshTokenAsync(c.refreshToken, c.refreshToken2).Get();
        auto request = server->Requests().at(0);
        // Comparing the whole header text, rather than looking up single headers, is what proves
        // that neither X-GAME-ID nor Authorization goes out with a refresh.
        EXPECT_EQ(WireHeaders(request), std::string("POST ") + c.target + "\nAccept: application/json\n");
        EXPECT_EQ(request.Body, "");
        ASSERT_TRUE(pair);
        EXPECT_EQ(pair->AccessToken, "A2");
    }
}

// The first call gives just the grant type and client, so the three nullopt arguments leave no
// trace in the query. The second fills all five and shows the fixed order grant_type, client_id,
// username, password, refresh_token. The blank in "p w" is sent as %20, not as a plus sign.
TEST(AuthServerWire, GrantTokenQueriesFollowParameterOrder) {
    auto server = LoopbackServer::StartHttp();
    server->Enqueue(ScriptedResponse::Json(200, R"({"access_token":"A","refresh_token":"R"})"));
    server->Enqueue(ScriptedResponse::Json(200, R"({"access_token":"A","refresh_token":"R"})"));
    Auth::Api::TokenControllerApi api(ConfigFor<Auth::Client::Configuration>(*server));
    api.GrantToken1("password", "game", std::nullopt, std::nullopt, std::nullopt);
    api.GrantToken1("password", "game", "me", "p w", "rt");
    auto requests = server->Requests();
    EXPECT_EQ(requests.at(0).Target, "/realms/tavro/protocol/openid-connect/token?grant_type=password&client_id=game");
    EXPECT_EQ(requests.at(1).Target,
              "/realms/tavro/protocol/openid-connect/token?grant_type=password&client_id=game&username=me&password=p%20w"
              "&refresh_token=rt");
}

// Separates two cases that are easily merged: a member present with the value null, and a member
// that is absent. The first answer has a null access_token and decodes to a pair with an empty
// AccessToken. The second leaves the member out, and decoding fails.
TEST(AuthServerWire, TokenReadKeepsExplicitWireNamesAndToleratesNullButNotAbsence) {
    auto server = LoopbackServer::StartHttp();
    server->Enqueue(ScriptedResponse::Json(200, R"({"access_token":null,"refresh_token":"R"})"));
    server->Enqueue(ScriptedResponse::Json(200, R"({"refresh_token":"R"})"));
    Auth::Api::TokenControllerApi api(ConfigFor<Auth::Client::Configuration>(*server));

    auto pair = api.GrantTokenByRefreshToken("r");
    ASSERT_TRUE(pair);
    EXPECT_FALSE(pair->AccessToken);
    EXPECT_EQ(pair->RefreshToken, "R");

    auto e = CatchApiException([&] { api.GrantTokenByRefreshToken("r"); });
    // The server answered 200 here. The 500 comes from the client, which reports an answer it
    // cannot decode under that code, so ErrorCode is not always the HTTP status received.
    EXPECT_EQ(e.ErrorCode, 500);
    EXPECT_NE(std::string(e.what()).find("access_token"), std::string::npos);
}

// Covers blocking and task-returning forms across three clients of one service. When several
// arguments are missing, the first in parameter order is named: GrantToken with two nullopts
// reports clientId, and deviceId appears once clientId is given.
TEST(AuthServerWire, MissingRequiredArgumentFailsBeforeAnythingIsSent) {
    auto server = LoopbackServer::StartHttp();
    auto config = ConfigFor<Auth::Client::Configuration>(*server);
    Auth::Api::TokenControllerApi tokens(config);
    Auth::Api::UserRestControllerApi users(config);
    Auth::Api::SocialLoginRestControllerApi social(config);

    // The lambdas capture the clients by reference, so the clients must be declared before the
    // table and outlive the loop that runs it.
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {[&] { tokens.GrantToken(std::nullopt, std::nullopt); },
         "Missing required parameter 'clientId' when calling TokenControllerApi->GrantToken"},
        {[&] { tokens.GrantToken("c", std::nullopt); },
         "Missing required parameter 'deviceId' when calling TokenControllerApi->GrantToken"},
        {[&] { tokens.GrantToken1Async(std::nullopt, std::nullopt).Get(); },
         "Missing required parameter 'grantType' when calling TokenControllerApi->GrantToken1"},
        {[&] { users.CreateByDeviceIdAsync(nullptr).Get(); },
         "Missing required parameter 'userRegistrationRequest' when calling UserRestControllerApi->CreateByDeviceId"},
        {[&] { social.LinkUser(nullptr); },
         "Missing required parameter 'socialLoginRequest' when calling SocialLoginRestControllerApi->LinkUser"},
    };
    for (const auto& c : cases) {
        auto e = CatchApiException(c.call);
        // The client produces this 400 itself, in the same exception type as a server error. The
        // empty request list checked after the loop shows that no request was involved.
        EXPECT_EQ(e.ErrorCode, 400);
        EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_TRUE(server->Requests().empty());
}

TEST(AuthServerWire, AsyncFormsReportMissingArgumentsThroughTheTask) {
    auto server = LoopbackServer::StartHttp();
    Level::Api::ProgressLogRestControllerV2Api api(ConfigFor<Level::Client::Configuration>(*server));
    // Declared outside the assertion so that the assignment inside ASSERT_NO_THROW leaves a task
    // to inspect afterwards.
    base::Task<Level::Client::ApiResponse<std::string>> task;
    ASSERT_NO_THROW(task = api.SubmitProgressWithHttpInfoAsync(nullptr));
    // Checked without waiting, so the fault has to be stored in the task by the time the method
    // returns. An argument check moved into later asynchronous work could make this line fail.
    // Get() then raises the stored exception.
    ASSERT_TRUE(task.IsFaulted());
    auto e = CatchApiException([&] { task.Get(); });
    EXPECT_EQ(e.ErrorCode, 400);
    EXPECT_STREQ(e.what(), "Missing required parameter 'progressLog' when calling ProgressLogRestControllerV2Api->SubmitProgress");
    EXPECT_TRUE(server->Requests().empty());
}

// The four queued answers match the four calls below in order: true, false, a 304 with no content,
// and a 401. Adding or reordering a call without its answer shifts every later expectation.
TEST(AuthServerWire, IsLinkedReadsTheBareBooleanAndMapsFailures) {
    auto server = LoopbackServer::StartHttp();
    server->Enqueue(ScriptedResponse::Json(200, "true"));
    server->Enqueue(ScriptedResponse::Json(200, "false"));
    server->Enqueue(ScriptedResponse::Json(304, ""));
    server->Enqueue(ScriptedResponse::Json(401, "no session"));
    Auth::Api::SocialLoginRestControllerApi api(ConfigFor<Auth::Client::Configuration>(*server));
    auto request = std::make_shared<Auth::Model::SocialLoginRequest>(
        Auth::Model::SocialLoginRequest::ProviderEnum::APPLE, "social-token");

    EXPECT_TRUE(api.SocialUserLinked(request));
    EXPECT_FALSE(api.SocialUserLinked(request));
    EXPECT_FALSE(api.SocialUserLinked(request));  // not a success, but below 400: no error
    auto e = CatchApiException([&] { api.SocialUserLinked(request); });
    EXPECT_EQ(e.ErrorCode, 401);
    // The error text is "Error calling ", the operation name, a colon with a blank, and the body
    // as received. The body need not be JSON, as "no session" shows.
    EXPECT_STREQ(e.what(), "Error calling SocialUserLinked: no session");

    auto first = server->Requests().at(0);
    EXPECT_EQ(first.Target, "/v1/social/is-linked");
    EXPECT_EQ(first.Header("Authorization"), "Bearer tok-1");
    EXPECT_EQ(first.Body, R"({"provider":"APPLE","token":"social-token"})");
}

// A status of 409 makes the plain form throw. The exception carries the body twice: embedded in
// what() after the operation name, and alone in ErrorContentText(), where a caller can parse it
// without cutting off a prefix.
TEST(PurchaseVerificationWire, ConflictBecomesApiExceptionWithTheBody) {
    auto server = LoopbackServer::StartHttp();
    server->Enqueue(ScriptedResponse::Json(409, R"({"error":"already verified"})"));
    Purchase::Api::PurchaseVerificationRestControllerApi api(ConfigFor<Purchase::Client::Configuration>(*server));

    auto e = CatchApiException([&] { api.VerifyGooglePurchase(Consumable()); });

    EXPECT_EQ(e.ErrorCode, 409);
    EXPECT_STREQ(e.what(), R"(Error calling VerifyGooglePurchase: {"error":"already verified"})");
    EXPECT_EQ(e.ErrorContentText(), R"({"error":"already verified"})");
    auto request = server->Requests().at(0);
    EXPECT_EQ(request.Target, "/v1/verification/google");
    // productType is the seventh constructor argument but comes first in the body. The price must
    // appear as 1.99, with no extra binary digits.
    EXPECT_EQ(request.Body,
              R"({"productType":"CONSUMABLE","productId":"gems_100","purchaseToken":"order-1","transactionId":"order-1",)"
              R"("price":1.99,"priceCurrencyCode":"EUR","level":4,"idfv":""})");
}

TEST(PurchaseVerificationWire, NoFactoryReturnsEveryResponseAndAnyJsonSuccessIsAccepted) {
    auto server = LoopbackServer::StartHttp();
    server->Enqueue(ScriptedResponse::Json(500, "boom"));
    server->Enqueue(ScriptedResponse::Json(200, R"([1,{"a":2}])"));
    Purchase::Api::PurchaseVerificationRestControllerApi api(ConfigFor<Purchase::Client::Configuration>(*server));
    // Removing the factory switches off the step that turns error statuses into exceptions. The
    // caller then has to look at StatusCode() itself, and an error body such as "boom", which is
    // not valid JSON, must not cause a decoding error either.
    api.ExceptionFactory(nullptr);
    auto failed = api.VerifyAppStorePurchaseWithHttpInfo(Consumable());
    EXPECT_EQ(failed.StatusCode(), 500);
    EXPECT_EQ(failed.RawContent(), "boom");
    auto ok = api.VerifyAppStorePurchaseWithHttpInfo(Consumable());
    // The result type is a generic JSON value, so an array of mixed elements is accepted where
    // other clients require named members.
    EXPECT_EQ(ok.Data().dump(), R"([1,{"a":2}])");
}

// The three plain arguments travel in the query, while the file alone forms the multipart body.
// The answer's level 3 is read back as a number, and the blank in "my file" is escaped as %20 in
// the target.
TEST(ConfigurationWire, LocalizationUploadIsOneMultipartFilePartWithQueryValues) {
    auto server = LoopbackServer::StartHttp();
    server->Enqueue(ScriptedResponse::Json(200, R"({"name":"my file","category":"ui","level":3})"));
    Config::Api::LocalizationDataRestControllerApi api(ConfigFor<Config::Client::Configuration>(*server));
    auto file = std::make_shared<Tavro::Runtime::FileParameter>(
        "strings.csv", "text/csv", std::make_shared<std::istringstream>("key,en\nok,OK\n"));

    auto data = api.Save1("my file", "ui", 3, file);

    ASSERT_TRUE(data);
    EXPECT_EQ(data->Name, "my file");
    EXPECT_EQ(data->Level, 3);
    auto request = server->Requests().at(0);
    EXPECT_EQ(request.Method, "POST");
    EXPECT_EQ(request.Target, "/v1/localization-data?name=my%20file&category=ui&level=3");
    // A missing header becomes an empty string, which fails the pattern match below with a
    // readable message instead of dereferencing an empty optional.
    auto contentType = request.Header("Content-Type").value_or("");
    std::smatch m;
    // The boundary is nine dashes followed by 36 characters of upper-case hexadecimal digits and
    // hyphens, the length of a GUID in text form. It differs between requests, so it is captured
    // and not compared with a constant. The backslash before the last quote keeps a closing
    // parenthesis and a quote from ending the raw string early; to the regular expression it is
    // still a plain quote.
    ASSERT_TRUE(std::regex_match(contentType, m, std::regex(R"(multipart/form-data; boundary="(-{9}[0-9A-F-]{36})\")")))
        << contentType;
    // Copies the captured text. The match object refers into contentType, which is why that string
    // is a named variable that outlives it.
    const std::string boundary = m[1];
    // Multipart framing: each delimiter is "--" plus the boundary, and the closing one adds
    // another "--". The CRLF before the closing delimiter belongs to the framing, so the file's
    // own last "\n" is followed by "\r\n". Dropping either would alter the content or break the
    // framing.
    EXPECT_EQ(request.Body, "--" + boundary +
                                "\r\n"
                                "Content-Type: text/csv\r\n"
                                "Content-Disposition: form-data; name=file; filename=strings.csv; filename*=utf-8''strings.csv\r\n"
                                "\r\n"
                                "key,en\nok,OK\n\r\n"
                                "--" + boundary + "--\r\n");
    EXPECT_EQ(request.Header("X-GAME-ID"), "game-7 ");
    EXPECT_EQ(request.Header("Authorization"), "Bearer tok-1");
}

// In the first call name, category and file are all missing, and name is reported. In the second
// only the file is missing. The level is a plain number and is passed as 0 both times without
// being reported.
TEST(ConfigurationWire, MissingUploadArgumentsAreReportedInParameterOrder) {
    auto server = LoopbackServer::StartHttp();
    Config::Api::LocalizationDataRestControllerApi api(ConfigFor<Config::Client::Configuration>(*server));
    EXPECT_STREQ(CatchApiException([&] { api.Save1(std::nullopt, std::nullopt, 0, nullptr); }).what(),
                 "Missing required parameter 'name' when calling LocalizationDataRestControllerApi->Save1");
    EXPECT_STREQ(CatchApiException([&] { api.Save1Async("n", "c", 0, nullptr).Get(); }).what(),
                 "Missing required parameter 'file' when calling LocalizationDataRestControllerApi->Save1");
    EXPECT_TRUE(server->Requests().empty());
}

TEST(ConfigurationWire, GameConfigurationsUseTheKeyAloneAndEscapeTheTag) {
    auto server = LoopbackServer::StartHttp();
    auto config = ConfigFor<Config::Client::Configuration>(*server);
    Config::Api::GameConfigRestControllerApi configs(config);
    // Each tag has to stay within one path segment. "a/b c" becomes "a%2Fb%20c", so its slash does
    // not open a new segment, and ".." has its dots encoded so that it does not read as a step to
    // the parent path.
    struct Case {
        std::string tag;
        const char* target;
    };
    const Case cases[] = {
        {"a/b c", "/configs/a%2Fb%20c"}, {"all", "/configs/all"}, {"", "/configs/"}, {"..", "/configs/%2E%2E"},
    };
    for (const auto& c : cases) {
        server->Enqueue(ScriptedResponse::Json(200, R"({"tag":"t","data":{"k":[1,2]}})"));
        auto gameConfig = configs.GameConfig(c.tag);
        ASSERT_TRUE(gameConfig);
        EXPECT_EQ(gameConfig->Tag, "t");
    }
    // The requests are fetched once, after all the calls. Index i in this list matches row i of
    // the table because each row made exactly one call.
    auto requests = server->Requests();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(requests.at(i).Target, cases[i].target);
        EXPECT_EQ(requests.at(i).Header("X-GAME-ID"), "game-7 ");
        EXPECT_FALSE(requests.at(i).Header("Authorization"));  // the key alone, although a token is configured
        EXPECT_FALSE(requests.at(i).Header("Content-Type"));
    }
    // The build-information client over the same configuration does send the token.
    server->Enqueue(ScriptedResponse::Json(200, R"({"platform":"IOS","versionName":"1.0","versionCode":7,"published":true,"data":{}})"));
    Config::Api::BuildInfoRestControllerApi builds(config);
    // This object is the request and not the answer: the operation places the model's text form in
    // the path. That text spans several lines, so newlines become %0A, braces %7B and %7D, and
    // colons %3A. The false flag is written "False" and the map just as "Dictionary". A change to
    // the text form therefore changes the URL.
    auto info = std::make_shared<Config::Model::BuildInfo>("1.0", 7, Config::Model::BuildInfo::PlatformEnum::ANDROID, false,
                                                           Tavro::Services::JsonMap<Tavro::Services::JsonValue>{});
    builds.Get(info);
    // back() picks the newest request, since the server has already recorded one per table row
    // above.
    auto last = server->Requests().back();
    EXPECT_EQ(last.Header("Authorization"), "Bearer tok-1");
    EXPECT_EQ(last.Target,
              "/v1/buildinfo/class%20BuildInfo%20%7B%0A%20%20VersionName%3A%201.0%0A%20%20VersionCode%3A%207%0A%20%20"
              "Platform%3A%20ANDROID%0A%20%20Published%3A%20False%0A%20%20Data%3A%20Dictionary%0A%7D%0A");
}

// An empty array gives an empty list, not a null one. In the second answer the first element is
// valid and the second has a null tag; the caller gets an exception and no partial list.
TEST(ConfigurationWire, ListWithOneUndecodableElementFailsAsAWhole) {
    auto server = LoopbackServer::StartHttp();
    server->Enqueue(ScriptedResponse::Json(200, "[]"));
    server->Enqueue(ScriptedResponse::Json(200, R"([{"tag":"a","data":{}},{"tag":null,"data":{}}])"));
    Config::Api::GameConfigRestControllerApi api(ConfigFor<Config::Client::Configuration>(*server));
    auto empty = api.ListConfigs();
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    auto e = CatchApiException([&] { api.ListConfigs(); });
    EXPECT_EQ(e.ErrorCode, 500);
    EXPECT_NE(std::string(e.what()).find("tag is a required property for GameConfig and cannot be null"), std::string::npos);
    EXPECT_EQ(server->Requests().at(0).Target, "/configs/");
}

// The enumerator WORLDWIDE is written and read as "WORLD_WIDE", so enumerator names cannot be used
// as wire text. The second call sends two identifiers as one path segment, joined by a comma that
// is escaped as %2C.
TEST(ProfileWire, RegionTravelsAsWireValueAndPublicProfilesJoinIdentifiers) {
    auto server = LoopbackServer::StartHttp();
    server->Enqueue(ScriptedResponse::Json(
        200, R"({"gender":"FEMALE","region":"WORLD_WIDE","platform":"ANDROID","displayName":"Ann","avatarIconUrl":"",)"
             R"("age":30,"avatarIconIndex":2,"data":{"quests":{"done":[1,2],"flag":true}}})"));
    server->Enqueue(ScriptedResponse::Json(200, "[]"));
    Profiles::Api::ProfileRestControllerApi api(ConfigFor<Profiles::Client::Configuration>(*server));
    using P = Profiles::Model::Profile;
    auto profile = std::make_shared<P>("Ann", "", P::GenderEnum::FEMALE, 30, P::RegionEnum::WORLDWIDE, P::PlatformEnum::ANDROID,
                                       2, Tavro::Services::JsonMap<Tavro::Services::JsonMap<Tavro::Services::JsonValue>>{});

    auto stored = api.Update(profile);
    api.PublicProfilesOf(std::vector<base::Guid>{base::Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e"),
                                                  base::Guid::Parse("7c9e6679-7425-40de-944b-e07fc1f90ae7")});

    auto requests = server->Requests();
    EXPECT_EQ(WireHeaders(requests.at(0)),
              "PUT /v1/profiles\n"
              "Accept: application/json\n"
              "X-GAME-ID: game-7 \n"
              "Authorization: Bearer tok-1\n"
              "Content-Type: application/json; charset=utf-8\n");
    EXPECT_EQ(requests.at(0).Body,
              R"({"gender":"FEMALE","region":"WORLD_WIDE","platform":"ANDROID","displayName":"Ann","avatarIconUrl":"",)"
              R"("age":30,"avatarIconIndex":2,"data":{}})");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Region, P::RegionEnum::WORLDWIDE);
    // Data is a map of maps: the first at() picks the group, the second the entry, and the entry
    // itself is free-form JSON. at() throws on a missing key, so a lost entry fails the test.
    EXPECT_EQ(stored->Data->at("quests").at("done").dump(), "[1,2]");
    EXPECT_EQ(requests.at(1).Target,
              "/v1/profiles/public/0f8fad5b-d9cb-469f-a165-70867728950e%2C7c9e6679-7425-40de-944b-e07fc1f90ae7");
    EXPECT_FALSE(requests.at(1).Header("Content-Type"));
}

TEST(ProfileWire, ProfileThatLacksOrNullsAMemberOrNamesNoRegionCannotBeRead) {
    auto server = LoopbackServer::StartHttp();
    // The valid tail shared by all the bodies. Each broken body differs in its head alone, and the
    // good body queued last uses the same tail, which shows that the failures do not come from
    // these members.
    const std::string rest = R"("avatarIconUrl":"u","age":1,"avatarIconIndex":0,"data":{}})";
    const std::string bodies[] = {
        R"({"gender":"MALE","region":"PK","platform":"IOS",)" + rest,                     // no displayName
        R"({"gender":"MALE","region":"PK","platform":"IOS","displayName":null,)" + rest,  // null displayName
        R"({"gender":"MALE","region":"MARS","platform":"IOS","displayName":"x",)" + rest,  // no such region
        R"({"gender":"MALE","platform":"IOS","displayName":"x",)" + rest,                  // no region at all
    };
    for (const auto& body : bodies) server->Enqueue(ScriptedResponse::Json(200, body));
    server->Enqueue(ScriptedResponse::Json(200, R"({"gender":"MALE","region":"PK","platform":"IOS","displayName":"x",)" + rest));
    Profiles::Api::ProfileRestControllerApi api(ConfigFor<Profiles::Client::Configuration>(*server));
    // The loop variable does not select the answer; the queue does. It keeps the number of calls
    // equal to the number of broken bodies and labels a failure with the text that caused it.
    for (const auto& body : bodies) {
        auto e = CatchApiException([&] { api.GetAsync().Get(); });
        EXPECT_EQ(e.ErrorCode, 500) << body;
    }
    auto good = api.Get();
    ASSERT_TRUE(good);
    // Pins the number behind the enumerator that "PK" decodes to. Inserting or reordering region
    // enumerators before it would break code that stores the number.
    EXPECT_EQ(static_cast<int>(good->Region), 34);
}

// Both clients share one server, so requests are numbered across them: 0 is the device update, 1
// and 2 are the tag saves, 3 is the rejected update. With both tag arguments absent the target has
// no query at all. The "&" in "acme & co" is sent as %26; left bare it would start another
// parameter.
TEST(UserServiceWire, DeviceIdRepairAndTagsPutTheirValuesInTheQuery) {
    auto server = LoopbackServer::StartHttp();
    server->Enqueue(ScriptedResponse::Text(200, "ok"));
    server->Enqueue(ScriptedResponse::Text(200, "saved"));
    server->Enqueue(ScriptedResponse::Text(200, "saved"));
    server->Enqueue(ScriptedResponse::Json(409, "conflict"));
    auto config = ConfigFor<Users::Client::Configuration>(*server);
    Users::Api::UserRestControllerApi users(config);
    Users::Api::UserTagRestControllerApi tags(config);

    EXPECT_EQ(users.UpdateDeviceIdAsync("abc").Get(), "ok");
    tags.Save(std::nullopt, std::nullopt);
    tags.SaveAsync("", "acme & co").Get();
    auto e = CatchApiException([&] { users.UpdateDeviceIdAsync("abc").Get(); });
    EXPECT_EQ(e.ErrorCode, 409);

    auto requests = server->Requests();
    EXPECT_EQ(WireHeaders(requests.at(0)),
              "PUT /v3/users?deviceId=abc\n"
              "Accept: application/json\n"
              "X-GAME-ID: game-7 \n"
              "Authorization: Bearer tok-1\n");
    EXPECT_EQ(requests.at(0).Body, "");
    EXPECT_EQ(requests.at(1).Target, "/v1/user-tags");
    EXPECT_EQ(requests.at(2).Target, "/v1/user-tags?tag=&company=acme%20%26%20co");
}

TEST(ServiceClassFrame, ConstructorsCheckTheirArgumentsInOrder) {
    using Api = Profiles::Api::ProfileRestControllerApi;
    // Runs a constructor and returns the parameter name from the null-argument exception, or
    // "none" if nothing is thrown. Any other exception type escapes and fails the test.
    auto paramOf = [](auto&& make) {
        try {
            make();
        } catch (const base::ArgumentNullException& e) {
            return e.ParamName();
        }
        return std::string("none");
    };
    EXPECT_EQ(paramOf([] { Api(std::shared_ptr<Profiles::Client::Configuration>()); }), "configuration");
    // The nulls are given explicit types so that overload resolution picks the intended
    // constructor. With both arguments null this one reports the configuration, while the
    // three-argument form further down reports the client, so the order of checks differs between
    // constructors.
    EXPECT_EQ(paramOf([] { Api(std::shared_ptr<Tavro::Runtime::HttpClient>(), std::shared_ptr<Profiles::Client::Configuration>()); }),
              "configuration");
    EXPECT_EQ(paramOf([] { Api(std::shared_ptr<Tavro::Runtime::HttpClient>(), std::optional<std::string>("http://h")); }),
              "client");
    EXPECT_EQ(paramOf([] { Api(nullptr, nullptr, Tavro::Runtime::ReadableConfigurationPtr()); }), "client");
    // A base path that is present but empty is a different error from a null argument.
    EXPECT_THROW(Api(std::optional<std::string>("")), base::ArgumentException);  // "basePath cannot be empty"
}

// One runtime client is passed for both client roles. ApiClient() is null because the service
// object created none of its own. After disposal and the end of the scope, the same runtime must
// still carry a request for a second service object; if Dispose released it, that last call would
// fail.
TEST(ServiceClassFrame, HandedInClientsAreUsedAsTheyAreAndNeverReleased) {
    auto server = LoopbackServer::StartHttp();
    auto config = ConfigFor<Profiles::Client::Configuration>(*server);
    auto runtime = std::make_shared<Profiles::Client::ApiClient>(config->BasePath());
    {
        Profiles::Api::ProfileRestControllerApi api(runtime, runtime, config);
        EXPECT_EQ(api.ApiClient(), nullptr);
        EXPECT_EQ(api.GetBasePath(), server->BaseUrl());
        api.Dispose();
    }
    server->Enqueue(ScriptedResponse::Json(200, "[]"));
    Profiles::Api::ProfileRestControllerApi again(runtime, runtime, config);
    EXPECT_NO_THROW(again.PublicProfilesOf(std::vector<base::Guid>{}));
    EXPECT_EQ(server->Requests().at(0).Target, "/v1/profiles/public/");
}

TEST(ServiceClassFrame, ConfigurationConstructorMergesOverTheGlobalBasePath) {
    auto config = std::make_shared<Profiles::Client::Configuration>();
    // Clears the base path so that the merge has a gap to fill from the global configuration.
    config->BasePath(std::nullopt);
    Profiles::Api::ProfileRestControllerApi api(config);
    EXPECT_EQ(api.GetBasePath(), Profiles::Client::GlobalConfiguration::Instance()->BasePath());
    // Needed beside the comparison above, because two empty optionals would also compare equal.
    EXPECT_TRUE(api.GetBasePath().has_value());
    Auth::Api::TokenControllerApi parameterless;  // the client core's token refresh builds it this way
    EXPECT_EQ(parameterless.GetBasePath(), Auth::Client::GlobalConfiguration::Instance()->BasePath());
    EXPECT_NE(parameterless.ApiClient(), nullptr);
}

// All five answers are 200, so the hook runs on success as well as on errors. The name it receives
// lacks the "WithHttpInfo" and "Async" suffixes, which lets one hook treat every form of an
// operation alike. On the fifth call it returns an exception, which must reach the caller with its
// own type and not wrapped in another.
TEST(ServiceClassFrame, HookReceivesTheBareOperationNameFromEveryFormAndItsErrorIsRaised) {
    auto server = LoopbackServer::StartHttp();
    for (int i = 0; i < 5; ++i) server->Enqueue(ScriptedResponse::Json(200, "[]"));
    Profiles::Api::ProfileRestControllerApi api(ConfigFor<Profiles::Client::Configuration>(*server));
    std::vector<std::string> names;
    // The return type is spelled out because the two return statements have different types, an
    // exception pointer and nullptr, and could not be deduced to one.
    api.ExceptionFactory([&](const std::string& name, const Tavro::Runtime::IApiResponse& response) -> std::exception_ptr {
        names.push_back(name);
        if (names.size() == 5) return std::make_exception_ptr(base::InvalidOperationException("refused " + *response.RawContent()));
        return nullptr;
    });
    const std::vector<base::Guid> ids{base::Guid()};
    api.PublicProfilesOf(ids);
    api.PublicProfilesOfWithHttpInfo(ids);
    api.PublicProfilesOfAsync(ids).Get();
    api.PublicProfilesOfWithHttpInfoAsync(ids).Get();
    EXPECT_THROW(api.PublicProfilesOfAsync(ids).Get(), base::InvalidOperationException);
    EXPECT_EQ(names, std::vector<std::string>(5, "PublicProfilesOf"));
}

TEST(ServiceClassFrame, TokenWithLineBreakIsRefusedBeforeAnythingIsSent) {
    auto server = LoopbackServer::StartHttp();
    // A line break inside the token would end the Authorization header and begin another header
    // line. The call is refused with an argument exception, not an API exception, in both the
    // blocking and the task form, and the server sees nothing.
    Profiles::Api::ProfileRestControllerApi api(ConfigFor<Profiles::Client::Configuration>(*server, "tok\r\nX-Admin: 1"));
    EXPECT_THROW(api.Get(), base::ArgumentException);
    EXPECT_THROW(api.GetAsync().Get(), base::ArgumentException);
    EXPECT_TRUE(server->Requests().empty());
}

TEST(AuthServerWire, TimedOutRefreshNamesTheRequestWithoutItsToken) {
    auto server = LoopbackServer::StartHttp();
    ScriptedResponse held = ScriptedResponse::Json(200, "{}");
    // Keeps the queued answer back until ReleaseHeld(), so the 50 ms limit set below runs out
    // while the request is pending.
    held.Hold = true;
    server->Enqueue(held);
    auto config = ConfigFor<Auth::Client::Configuration>(*server);
    config->Timeout(std::chrono::milliseconds(50));
    Auth::Api::TokenControllerApi api(config);
    try {
        api.GrantTokenByRefreshTokenAsync("very-secret-refresh").Get();
        // Without this line an answer that arrived in time would let the test pass without
        // checking anything.
        ADD_FAILURE() << "no time-out";
    } catch (const base::TaskCanceledException& e) {
        // The message keeps the method, address and parameter name but not the value:
        // "very-secret-refresh" was sent, yet "refreshToken=" is followed directly by " was
        // timeout." This keeps the token out of logs that record the message.
        EXPECT_EQ(e.Message(), "[POST] " + server->BaseUrl() + "/token/refresh?refreshToken= was timeout.");
    }
    // Must come after the time-out has been observed; releasing earlier would let the call
    // complete.
    server->ReleaseHeld();
}
