// ApiClient against real loopback servers: exact wire form, decoding, error
// mapping, time-out versus cancellation, cookies and TLS trust.
#include <gtest/gtest.h>

#include <filesystem>

#include "sdk/client/namespaces/BAuthServer.h"
#include "sdk/client/namespaces/BLevelApi.h"
#include "sdk/testing/LoopbackServer.h"

using namespace Tavro::Runtime;
using Tavro::Testing::LoopbackServer;
using Tavro::Testing::ScriptedResponse;
namespace Level = Tavro::BLevelApi::Client;
namespace Auth = Tavro::BAuthServer::Client;

namespace {

// The model the decoding and body tests share. A member at its unset or zero value is left out
// when written: with only AccessToken filled, neither refresh_token nor expiresIn appears in the
// body.
struct Token {
    std::optional<std::string> AccessToken;
    std::optional<std::string> RefreshToken;
    int ExpiresIn = 0;
    static const ModelDescription<Token>& JsonDescription() {
        static const ModelDescription<Token> d("Token", {OptionalMember("access_token", &Token::AccessToken),
                                                          OptionalMember("refresh_token", &Token::RefreshToken),
                                                          OptionalMember("expiresIn", &Token::ExpiresIn)});
        return d;
    }
};

// Gives each caller a fresh configuration, so time-outs, proxies and default headers set by one
// test do not reach the next. Static settings, such as the retry policy and the default CA file,
// are not covered by this, and a test that changes them has to put them back.
std::shared_ptr<Level::Configuration> ConfigFor(const LoopbackServer& server) {
    auto c = std::make_shared<Level::Configuration>();
    c->BasePath(server.BaseUrl());
    return c;
}

RequestOptions JsonOptions() {
    RequestOptions o;
    o.HeaderParameters.Add("Content-Type", "application/json");
    o.HeaderParameters.Add("Accept", "application/json");
    return o;
}

}  // namespace

TEST(ApiClientEndToEnd, PostSendsExactRequestLineHeadersAndJsonBody) {
    auto server = LoopbackServer::StartHttp();
    server->Enqueue(ScriptedResponse::Text(200, "ok"));
    auto config = ConfigFor(*server);
    config->AccessToken("tok");
    // Only a prefix is stored for this name and no key, which is why the value sent further down
    // ends in a blank.
    auto prefix = std::make_shared<StringMap>();
    prefix->Set("X-GAME-ID", "game-7");
    config->ApiKeyPrefix(prefix);
    Level::ApiClient client(config->BasePath());

    auto o = JsonOptions();
    o.HeaderParameters.Add("X-GAME-ID", *config->GetApiKeyWithPrefix("X-GAME-ID"));
    o.HeaderParameters.Add("Authorization", "Bearer " + *config->AccessToken());
    // Query parameters go out in the order they are added, and the blank in "my file" is written
    // as %20, not as a plus sign.
    o.QueryParameters.Add(Level::ClientUtils::ParameterToMultiMap("", "name", std::string("my file")));
    o.QueryParameters.Add(Level::ClientUtils::ParameterToMultiMap("", "level", 3));
    // The slash inside the value has to become %2F. Left as it is, "a/b" would add a segment to
    // the path and address another resource.
    o.PathParameters.Add("key", "a/b");
    auto token = std::make_shared<Token>();
    token->AccessToken = "x\"y";
    o.Data = token;

    auto response = client.Post<std::string>("/v2/progress/{key}", o, config);
    EXPECT_EQ(response.StatusCode(), 200);
    EXPECT_EQ(response.Data(), "ok");

    auto req = server->Requests().at(0);
    EXPECT_EQ(req.Raw.substr(0, req.Raw.find("\r\n")), "POST /v2/progress/a%2Fb?name=my%20file&level=3 HTTP/1.1");
    // The whole block is compared, so order counts too. JsonOptions adds Content-Type before
    // Accept, yet it goes out near the end, because headers that describe the body follow the
    // request's own.
    EXPECT_EQ(req.HeaderBlock(),
              "Host: 127.0.0.1:" + std::to_string(server->Port()) +
                  "\r\n"
                  "User-Agent: Tavro-Api-Client%2F1.0.0%2Fcpp\r\n"
                  "Accept: application/json\r\n"
                  // the game id goes out as the prefix and one blank, blank included
                  "X-GAME-ID: game-7 \r\n"
                  "Authorization: Bearer tok\r\n"
                  "Content-Type: application/json; charset=utf-8\r\n"
                  "Content-Length: 23");
    // The 23 bytes announced by Content-Length: 14 for the quoted key, 1 for the colon, 6 for the
    // quoted value with its escaped quote, and 2 for the braces.
    EXPECT_EQ(req.Body, R"({"access_token":"x\"y"})");
}

TEST(ApiClientEndToEnd, VerbsAndBodilessRequests) {
    auto server = LoopbackServer::StartHttp();
    auto config = ConfigFor(*server);
    Level::ApiClient client(config->BasePath());
    RequestOptions o;
    o.HeaderParameters.Add("Accept", "application/json");
    // The verbs block, so the server records the requests in exactly this order and the indexes
    // below rely on it.
    client.Get<std::string>("/g", o, config);
    client.Put<std::string>("/p", o, config);
    client.Delete<std::string>("/d", o, config);
    client.Patch<std::string>("/x", o, config);
    client.Head<std::string>("/h", o, config);
    client.Options<std::string>("/o", o, config);
    auto reqs = server->Requests();
    // Stops the test here on a wrong count, since the lines below index up to 5.
    ASSERT_EQ(reqs.size(), 6u);
    EXPECT_EQ(reqs[4].Method, "HEAD");
    EXPECT_EQ(reqs[5].Method, "OPTIONS");
    EXPECT_EQ(reqs[0].Method, "GET");
    // Without a body, GET sends no length at all, while PUT states a length of 0.
    EXPECT_FALSE(reqs[0].Header("Content-Length"));
    EXPECT_EQ(reqs[1].Method, "PUT");
    EXPECT_EQ(reqs[1].Header("Content-Length"), "0");
    EXPECT_FALSE(reqs[1].Header("Content-Type"));  // no body, no body headers
    EXPECT_EQ(reqs[2].Method, "DELETE");
    EXPECT_EQ(reqs[3].Method, "PATCH");
    EXPECT_EQ(server->ConnectionCount(), 1);  // one kept-alive connection
}

// Replies are handed out in the order they are queued, so the calls below must keep the order of
// the Enqueue lines. The type argument of the verb alone picks the decoding: plain text, boolean,
// model or file.
TEST(ApiClientEndToEnd, DecodesSuccessBodiesByResponseType) {
    auto server = LoopbackServer::StartHttp();
    server->Enqueue(ScriptedResponse::Json(200, "\"quoted\""));
    server->Enqueue(ScriptedResponse::Json(200, "true"));
    server->Enqueue(ScriptedResponse::Json(200, R"({"access_token":"a","refresh_token":"r","unknown":1})"));
    ScriptedResponse file = ScriptedResponse::Text(200, "bytes!");
    file.Headers.emplace_back("Content-Disposition", "attachment; filename=\"../x/report.pdf\"");
    server->Enqueue(file);
    server->Enqueue(ScriptedResponse::Json(200, "null"));
    auto config = ConfigFor(*server);
    Auth::ApiClient client(config->BasePath());
    RequestOptions o;

    // A string result is the raw body even when the reply is JSON, so the quotes stay part of the
    // value.
    EXPECT_EQ(client.Get<std::string>("/s", o, config).Data(), "\"quoted\"");
    EXPECT_TRUE(client.Post<bool>("/b", o, config).Data());
    // The member "unknown" matches nothing in the model's description and is skipped without an
    // error.
    auto model = client.Get<std::shared_ptr<Token>>("/m", o, config).Data();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->AccessToken, "a");
    EXPECT_EQ(model->RefreshToken, "r");
    auto fileParameter = client.Get<FileParameterPtr>("/f", o, config).Data();
    // Only the last part of "../x/report.pdf" is kept, so directories named by the server do not
    // get into the file name.
    EXPECT_EQ(fileParameter->Name, "report.pdf");
    // Reads from the stream's current position to its end, so this also shows that the stream is
    // handed over at its start.
    std::string content((std::istreambuf_iterator<char>(*fileParameter->Content)), {});
    EXPECT_EQ(content, "bytes!");
    // A JSON null is a valid model result: the pointer is null, and the raw text still tells it
    // apart from an empty body.
    auto none = client.Get<std::shared_ptr<Token>>("/n", o, config);
    EXPECT_EQ(none.Data(), nullptr);
    EXPECT_EQ(none.RawContent(), "null");
}

// Errors take two steps: the verb returns a response for any of these statuses, and the exception
// factory then turns that response into an exception pointer for the caller to throw.
TEST(ApiClientEndToEnd, ErrorStatusesBecomeApiExceptionsThroughTheDefaultFactory) {
    auto server = LoopbackServer::StartHttp();
    server->Enqueue(ScriptedResponse::Json(404, R"({"error":"missing"})"));
    server->Enqueue(ScriptedResponse::Json(401, ""));
    auto config = ConfigFor(*server);
    Auth::ApiClient client(config->BasePath());
    RequestOptions o;

    auto notFound = client.Get<bool>("/x", o, config);  // the verb itself judges nothing
    EXPECT_EQ(notFound.StatusCode(), 404);
    // The error body is not decoded as the requested type, so Data keeps its default, false for a
    // boolean.
    EXPECT_FALSE(notFound.Data());
    EXPECT_EQ(notFound.ErrorText(), "Not Found");
    EXPECT_EQ(notFound.RawContent(), R"({"error":"missing"})");
    EXPECT_EQ((*(*notFound.Headers())["Content-Type"])[0], "application/json");
    auto error = Auth::Configuration::DefaultExceptionFactory("Certificates", notFound);
    // Rethrowing a null exception pointer is undefined behaviour, so the test has to end here if
    // the factory returned none.
    ASSERT_TRUE(error);
    try {
        std::rethrow_exception(error);
    } catch (const ApiException& e) {
        EXPECT_EQ(e.ErrorCode, 404);
        EXPECT_STREQ(e.what(), R"(Error calling Certificates: {"error":"missing"})");
        EXPECT_EQ(e.ErrorContentText(), R"({"error":"missing"})");
        EXPECT_EQ(e.Headers(), notFound.Headers());
    }

    auto unauthorized = client.Get<std::string>("/y", o, config);
    auto e401 = Auth::Configuration::DefaultExceptionFactory("GrantToken", unauthorized);
    try {
        std::rethrow_exception(e401);
    } catch (const ApiException& e) {
        EXPECT_EQ(e.ErrorCode, 401);
        // With an empty body the message ends right after the colon and blank.
        EXPECT_STREQ(e.what(), "Error calling GrantToken: ");
    }
}

// All three replies carry status 200, so the 500 comes from the client's decoding: first a word
// where an integer belongs, then text after a complete document, then nothing at all.
TEST(ApiClientEndToEnd, UndecodableSuccessBodyFailsWithApiException500) {
    auto server = LoopbackServer::StartHttp();
    server->Enqueue(ScriptedResponse::Json(200, R"({"expiresIn": "abc"})"));
    server->Enqueue(ScriptedResponse::Json(200, "{} trailing"));
    server->Enqueue(ScriptedResponse::Json(200, ""));
    auto config = ConfigFor(*server);
    Auth::ApiClient client(config->BasePath());
    RequestOptions o;
    // One pass for each of the first two replies; the third is left for the boolean call after the
    // loop.
    for (int i = 0; i < 2; ++i) {
        try {
            client.Get<std::shared_ptr<Token>>("/m", o, config);
            ADD_FAILURE() << "no error";
        } catch (const ApiException& e) {
            EXPECT_EQ(e.ErrorCode, 500);
            EXPECT_FALSE(e.Headers());
        }
    }
    EXPECT_THROW(client.Get<bool>("/b", o, config), ApiException);  // an empty body is no boolean
}

TEST(ApiClientEndToEnd, TimeOutIsToldApartFromCallerCancellation) {
    auto server = LoopbackServer::StartHttp();
    ScriptedResponse held;
    held.Hold = true;
    // The handler answers both requests of this test, and both replies stay held, so each request
    // can end only by the time-out or by the cancellation.
    server->SetHandler([held](const auto&) { return held; });
    auto config = ConfigFor(*server);
    config->Timeout(std::chrono::milliseconds(50));
    Level::ApiClient client(config->BasePath());
    RequestOptions o;
    o.QueryParameters.Add("refresh_token", "secret-value");

    try {
        client.Get<std::string>("/slow", o, config);
        ADD_FAILURE() << "no time-out";
    } catch (const base::TaskCanceledException& e) {
        // The message names the query key but drops its value, so "secret-value" does not reach a
        // log through the error text.
        EXPECT_EQ(e.Message(), "[GET] " + server->BaseUrl() + "/slow?refresh_token= was timeout.");
        ASSERT_TRUE(e.InnerException());
        // Both cases throw the same outer type. A time-out is recognised by its inner
        // TimeoutException, a cancellation by a message without the word "timeout".
        EXPECT_THROW(std::rethrow_exception(e.InnerException()), base::TimeoutException);
    }

    // Raised far beyond the length of the test, so that only the cancellation can end the second
    // request.
    config->Timeout(std::chrono::seconds(100));
    base::CancellationTokenSource cts;
    auto task = client.GetAsync<std::string>("/slow", o, config, cts.Token());
    // The count includes the request that timed out, hence 2. Waiting for it makes sure the
    // cancellation meets a request in flight and not one still to be sent.
    ASSERT_TRUE(server->WaitForRequests(2));
    cts.Cancel();
    try {
        task.Get();
        ADD_FAILURE() << "not cancelled";
    } catch (const base::TaskCanceledException& e) {
        EXPECT_EQ(e.Message().find("timeout"), std::string::npos);
    }
    // The client has given up both requests, but the server still holds their replies until this
    // call.
    server->ReleaseHeld();
}

TEST(ApiClientEndToEnd, CookiesSetByTheServerComeBackAndGoOut) {
    auto server = LoopbackServer::StartHttp();
    ScriptedResponse login = ScriptedResponse::Text(200, "in");
    login.Headers.emplace_back("Set-Cookie", "session=abc; Path=/; HttpOnly");
    server->Enqueue(login);
    auto config = ConfigFor(*server);
    Level::ApiClient client(config->BasePath());
    RequestOptions o;
    auto first = client.Get<std::string>("/login", o, config);
    ASSERT_EQ(first.Cookies()->size(), 1u);
    EXPECT_EQ((*first.Cookies())[0].Value, "abc");

    RequestOptions withCookie;
    withCookie.Cookies.push_back(Cookie{"extra", "1"});
    auto second = client.Get<std::string>("/next", withCookie, config);
    // The stored session cookie comes first and the one added for this request follows.
    EXPECT_EQ(server->Requests().at(1).Header("Cookie"), "session=abc; extra=1");
    // The second request adds "extra" to the client's cookies, so the list holds what the client
    // now stores (session and extra), not just what the last reply set.
    EXPECT_EQ(second.Cookies()->size(), 2u);
}

TEST(ApiClientEndToEnd, HttpsIsTrustedOnlyThroughTheConfiguredCa) {
    auto certs = Tavro::Testing::TestCertificates::Create();
    auto trusted = LoopbackServer::StartHttps(certs->ServerCertFile, certs->ServerKeyFile);
    auto rogue = LoopbackServer::StartHttps(certs->UntrustedCertFile, certs->UntrustedKeyFile);
    trusted->Enqueue(ScriptedResponse::Text(200, "secure"));

    // One handler and one HttpClient serve both servers, so the server certificate is the only
    // thing that differs between success and failure.
    auto handler = std::make_shared<HttpClientHandler>();
    handler->CaCertificatesFile(certs->CaFile);
    auto http = std::make_shared<HttpClient>(handler);
    auto config = std::make_shared<Level::Configuration>();
    RequestOptions o;

    Level::ApiClient good(http, trusted->BaseUrl(), handler);
    EXPECT_EQ(good.Get<std::string>("/s", o, config).Data(), "secure");

    Level::ApiClient bad(http, rogue->BaseUrl(), handler);
    EXPECT_THROW(bad.Get<std::string>("/s", o, config), base::IOException);
    // The handshake fails before the request is written, so the rogue server never sees a path or
    // header.
    EXPECT_TRUE(rogue->Requests().empty());
}

TEST(ApiClientEndToEnd, ClientCertificateIsOfferedFromTheConfiguration) {
    auto certs = Tavro::Testing::TestCertificates::Create();
    // The third argument makes the server demand a client certificate issued by this CA.
    auto server = LoopbackServer::StartHttps(certs->ServerCertFile, certs->ServerKeyFile, certs->CaFile);
    // Has to come before the client is made, because a handler copies the default CA file in its
    // constructor and does not look at it again.
    HttpClientHandler::DefaultCaCertificatesFile(certs->CaFile);
    auto config = ConfigFor(*server);
    Level::ApiClient client(config->BasePath());
    RequestOptions o;
    EXPECT_THROW(client.Get<std::string>("/s", o, config), base::IOException);  // none offered: refused
    // Set after the client was built and has already failed once: certificates are taken from the
    // configuration with each request, so the same client succeeds next time.
    config->ClientCertificates(std::make_shared<X509CertificateCollection>(
        X509CertificateCollection{{certs->ClientCertFile, certs->ClientKeyFile, std::nullopt}}));
    EXPECT_EQ(client.Get<std::string>("/s", o, config).StatusCode(), 200);
    // The default is shared by the whole process; left in place, it would be the starting CA file
    // of handlers made by later tests.
    HttpClientHandler::DefaultCaCertificatesFile("");
}

TEST(ApiClientEndToEnd, ProxyReceivesTheAbsoluteRequest) {
    auto proxy = LoopbackServer::StartHttp();
    proxy->Enqueue(ScriptedResponse::Text(200, "via proxy"));
    auto config = std::make_shared<Level::Configuration>();
    // Names under "invalid" are reserved and do not resolve, so the call can succeed only if the
    // proxy gets the full URI and the client never looks up the host.
    config->BasePath("http://backend.invalid");
    config->Proxy(std::make_shared<WebProxy>(WebProxy{proxy->BaseUrl()}));
    Level::ApiClient client(config->BasePath());
    RequestOptions o;
    EXPECT_EQ(client.Get<std::string>("/v1/x", o, config).Data(), "via proxy");
    EXPECT_EQ(proxy->Requests().at(0).Target, "http://backend.invalid/v1/x");
}

TEST(ApiClientEndToEnd, ClientWithoutHandlerRefusesHandlerSettings) {
    auto server = LoopbackServer::StartHttp();
    auto config = ConfigFor(*server);
    // Built from an HttpClient alone, the client has no handler to pass cookies or a proxy to.
    // Such settings must fail loudly instead of being dropped, while a request that needs neither
    // works as usual.
    Level::ApiClient client(std::make_shared<HttpClient>(), config->BasePath());
    RequestOptions o;
    EXPECT_EQ(client.Get<std::string>("/ok", o, config).Cookies()->size(), 0u);
    RequestOptions withCookie;
    withCookie.Cookies.push_back(Cookie{"a", "b"});
    try {
        client.Get<std::string>("/c", withCookie, config);
        ADD_FAILURE();
    } catch (const base::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Request property `CookieContainer` not supported when the client is explicitly created "
                               "without an HttpClientHandler, use the proper constructor.");
    }
    config->Proxy(std::make_shared<WebProxy>(WebProxy{"http://127.0.0.1:1"}));
    EXPECT_THROW(client.Get<std::string>("/p", o, config), base::InvalidOperationException);
    // Only the first call reached the server; both refusals happen before anything is sent.
    EXPECT_EQ(server->Requests().size(), 1u);
}

TEST(ApiClientEndToEnd, RetryPolicyThatGivesUpFailsWithItsError) {
    auto server = LoopbackServer::StartHttp();
    server->SetHandler([](const auto&) { return ScriptedResponse::Text(503, "busy"); });
    auto config = ConfigFor(*server);
    // The policy is static and applies to every client of this namespace, which is why it is
    // cleared at the end of the test.
    Level::RetryConfiguration::AsyncRetryPolicy(std::make_shared<SimpleAsyncRetryPolicy>(
        2, [](const HttpResponseMessage& r) { return r.StatusCode == 503; }));
    Level::ApiClient client(config->BasePath());
    RequestOptions o;
    // A policy that runs out of retries ends in an exception, whereas a 503 without a policy is
    // returned as an ordinary response.
    EXPECT_THROW(client.Get<std::string>("/r", o, config), base::InvalidOperationException);
    // One first attempt and two retries make 3. It is checked before the other client runs, since
    // that request adds to the count.
    EXPECT_EQ(server->Requests().size(), 3u);
    // Another namespace keeps its own (absent) policy.
    Auth::ApiClient other(config->BasePath());
    EXPECT_EQ(other.Get<std::string>("/r", o, config).StatusCode(), 503);
    Level::RetryConfiguration::AsyncRetryPolicy(nullptr);
}

TEST(ApiClientEndToEnd, HeaderInjectionIsRefusedBeforeAnythingIsSent) {
    auto server = LoopbackServer::StartHttp();
    auto config = ConfigFor(*server);
    Level::ApiClient client(config->BasePath());
    // The three cases are a full line break, a lone line feed and a zero byte. The last needs its
    // explicit length of 3, or the string would end at the zero and hold only "v".
    for (std::string bad : {std::string("v\r\nX-Evil: 1"), std::string("v\nx"), std::string("v\0x", 3)}) {
        RequestOptions o;
        o.HeaderParameters.Add("X-GAME-ID", bad);
        EXPECT_THROW(client.Get<std::string>("/h", o, config), base::ArgumentException);
    }
    // Names are checked as well as values, and default headers as well as those of a request. The
    // options below are empty, so only this entry can cause the refusal.
    config->DefaultHeaders()->Set("X-Bad\r\n", "v");
    RequestOptions o;
    EXPECT_THROW(client.Get<std::string>("/h", o, config), base::ArgumentException);
    EXPECT_TRUE(server->Requests().empty());
}

TEST(ApiClientEndToEnd, AsyncVerbResumesOffTheCallerAndBlockingWaitWorks) {
    auto server = LoopbackServer::StartHttp();
    server->Enqueue(ScriptedResponse::Json(200, R"({"access_token":"z"})"));
    auto config = ConfigFor(*server);
    auto client = std::make_shared<Level::ApiClient>(config->BasePath());
    RequestOptions o;
    auto task = client->GetAsync<std::shared_ptr<Token>>("/a", o, config);
    client.reset();  // the request outlives the client object that started it
    EXPECT_EQ(task.Get().Data()->AccessToken, "z");
}

// Where a coroutine goes on after awaiting a request from a thread without a scheduler.
base::Task<bool> ResumesOnTransportThread(base::Task<ApiResponse<std::string>> call, bool resumeInline) {
    if (resumeInline) {
        co_await call.ResumeInline();
    } else {
        co_await call;
    }
    // Evaluated after the await, so it reports the thread on which the coroutine resumed, not the
    // one that started it.
    co_return HttpClient::OnTransportThread();
}

// The client's own pipeline may go on on the transport thread, but a caller's coroutine never
// does: it would hold up every other transfer for as long as its own code runs.
TEST(ApiClientEndToEnd, ACallerAwaitingWithoutASchedulerGoesOnOffTheTransportThread) {
    auto server = LoopbackServer::StartHttp();
    server->SetHandler([](const auto&) {
        ScriptedResponse held = ScriptedResponse::Text(200, "ok");
        held.Hold = true;  // the answer comes after the await has suspended
        return held;
    });
    auto config = ConfigFor(*server);
    Level::ApiClient client(config->BasePath());
    RequestOptions o;
    for (bool resumeInline : {false, true}) {
        // Forgets the request of the previous round; otherwise the wait for one request would
        // return at once, and the reply could be released too early.
        server->ClearRequests();
        auto where = ResumesOnTransportThread(client.GetAsync<std::string>("/w", o, config), resumeInline);
        ASSERT_TRUE(server->WaitForRequests(1));
        server->ReleaseHeld();
        // The flag doubles as the expected answer: true means resumed on the transport thread,
        // false means resumed elsewhere.
        EXPECT_EQ(where.Get(), resumeInline) << (resumeInline ? "ResumeInline" : "plain await");
    }
}

TEST(ApiClientEndToEnd, DisposeCancelsRequestsInFlight) {
    auto server = LoopbackServer::StartHttp();
    ScriptedResponse held;
    held.Hold = true;
    server->SetHandler([held](const auto&) { return held; });
    auto config = ConfigFor(*server);
    Level::ApiClient client(config->BasePath());
    RequestOptions o;
    auto task = client.GetAsync<std::string>("/slow", o, config);
    // Makes sure the request has arrived before Dispose, so that a running transfer is cancelled.
    // A request started after Dispose fails differently, with InvalidOperationException.
    ASSERT_TRUE(server->WaitForRequests(1));
    client.Dispose();
    EXPECT_THROW(task.Get(), base::TaskCanceledException);
    EXPECT_THROW(client.Get<std::string>("/after", o, config), base::InvalidOperationException);
    server->ReleaseHeld();
}
