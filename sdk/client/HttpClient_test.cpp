// The transport against loopback servers: blocking sends on the caller's thread
// sharing connections with the transport thread, hostile header lines, and
// requests ended by Dispose() leaving nothing to run afterwards.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <thread>
#include <unistd.h>

#include "base/Scheduler.h"
#include "sdk/client/namespaces/BLevelApi.h"
#include "sdk/testing/LoopbackServer.h"

using namespace Tavro::Runtime;
using Tavro::Testing::LoopbackServer;
using Tavro::Testing::ScriptedResponse;
namespace Level = Tavro::BLevelApi::Client;

namespace {

std::shared_ptr<HttpRequestMessage> Get(const LoopbackServer& server, const std::string& path) {
    auto request = std::make_shared<HttpRequestMessage>();
    request->RequestUri = server.BaseUrl() + path;
    return request;
}

ScriptedResponse Held() {
    ScriptedResponse held;
    held.Hold = true;
    return held;
}

// A scheduler that can be declared dead: a post after that is what would touch freed memory.
struct DyingScheduler : base::IScheduler {
    std::atomic<bool> dead{false};
    std::atomic<int> postsAfterDeath{0};
    void Post(std::function<void()> action) override {
        if (dead) {
            ++postsAfterDeath;
            return;
        }
        action();
    }
};

base::Task<int> AwaitSend(HttpClient& client, std::shared_ptr<HttpRequestMessage> request, std::atomic<int>& outcome) {
    try {
        base::Task<std::shared_ptr<HttpResponseMessage>> sending = client.SendAsync(std::move(request));
        auto response = co_await sending;
        outcome = response->StatusCode;
    } catch (const base::TaskCanceledException&) {
        outcome = -1;
    }
    co_return 0;
}

}  // namespace

TEST(HttpClientTransport, BlockingAndAsynchronousSendsShareOneConnection) {
    auto server = LoopbackServer::StartHttp();
    HttpClient client;
    EXPECT_EQ(client.Send(Get(*server, "/a"))->StatusCode, 200);
    EXPECT_EQ(client.SendAsync(Get(*server, "/b")).Get()->StatusCode, 200);
    EXPECT_EQ(client.Send(Get(*server, "/c"))->StatusCode, 200);
    HttpClient other;  // another client, the same process-wide connection cache
    EXPECT_EQ(other.Send(Get(*server, "/d"))->StatusCode, 200);
    EXPECT_EQ(server->ConnectionCount(), 1);
}

// Easy handles go back to a pool keeping their options; whatever ran on a handle before, each
// request must leave exactly as it would on a fresh one.
TEST(HttpClientTransport, EveryMethodGoesOutAsOnAFreshHandleWhateverRanBefore) {
    struct Case {
        const char* method;
        const char* body;  // null: no content
        const char* requestLine;
        const char* contentLength;  // null: none sent
    };
    const Case cases[] = {
        {"GET", nullptr, "GET /m HTTP/1.1", nullptr},
        {"GET", "q", "GET /m HTTP/1.1", "1"},
        {"HEAD", nullptr, "HEAD /m HTTP/1.1", nullptr},
        {"POST", "a=1", "POST /m HTTP/1.1", "3"},
        {"POST", nullptr, "POST /m HTTP/1.1", "0"},
        {"PUT", "{}", "PUT /m HTTP/1.1", "2"},
        {"PUT", nullptr, "PUT /m HTTP/1.1", "0"},
        {"DELETE", nullptr, "DELETE /m HTTP/1.1", nullptr},
        {"DELETE", "x", "DELETE /m HTTP/1.1", "1"},
        {"PATCH", "[1]", "PATCH /m HTTP/1.1", "3"},
        {"OPTIONS", nullptr, "OPTIONS /m HTTP/1.1", nullptr},
    };
    auto server = LoopbackServer::StartHttp();
    HttpClient client;
    std::mt19937 random(20261228);
    for (int i = 0; i < 120; ++i) {
        const Case& c = cases[random() % std::size(cases)];
        bool blocking = random() % 2 == 0;
        auto request = Get(*server, "/m");
        request->Method = HttpMethod{c.method};
        if (c.body) {
            request->Content = std::make_shared<HttpContent>();
            request->Content->Body = c.body;
            request->Content->Headers.push_back({"Content-Type", {"text/plain"}});
        }
        server->ClearRequests();
        auto response = blocking ? client.Send(request) : client.SendAsync(request).Get();
        ASSERT_EQ(response->StatusCode, 200);
        auto seen = server->Requests();
        ASSERT_EQ(seen.size(), 1u);
        const auto& r = seen[0];
        std::string what = std::string(c.method) + (c.body ? " with a body" : "") + (blocking ? ", blocking" : ", async");
        EXPECT_EQ(r.Raw.substr(0, r.Raw.find("\r\n")), c.requestLine) << what;
        EXPECT_EQ(r.Body, c.body ? c.body : "") << what;
        EXPECT_EQ(r.Header("Content-Length"), c.contentLength ? std::optional<std::string>(c.contentLength) : std::nullopt)
            << what;
        EXPECT_EQ(r.Header("Content-Type"), c.body ? std::optional<std::string>("text/plain") : std::nullopt) << what;
        EXPECT_EQ(r.Header("Accept"), std::nullopt) << what;
        EXPECT_EQ(r.Header("Expect"), std::nullopt) << what;
    }
}

// A pooled handle keeps what it was set up with for its handler; a change of the handler's
// settings between two sends must still reach the next one, both ways, on either path.
TEST(HttpClientTransport, AHandlersChangedProxyReachesTheNextSend) {
    auto server = LoopbackServer::StartHttp();
    auto proxy = LoopbackServer::StartHttp();
    auto handler = std::make_shared<HttpClientHandler>();
    HttpClient client(handler);
    for (bool blocking : {true, false}) {
        SCOPED_TRACE(blocking ? "blocking" : "async");
        auto send = [&] { return blocking ? client.Send(Get(*server, "/p")) : client.SendAsync(Get(*server, "/p")).Get(); };
        server->ClearRequests();
        proxy->ClearRequests();
        ASSERT_EQ(send()->StatusCode, 200);
        handler->Proxy(std::make_shared<WebProxy>(WebProxy{proxy->BaseUrl()}));
        ASSERT_EQ(send()->StatusCode, 200);
        handler->Proxy(nullptr);
        ASSERT_EQ(send()->StatusCode, 200);
        ASSERT_EQ(proxy->Requests().size(), 1u);
        EXPECT_EQ(proxy->Requests()[0].Target, server->BaseUrl() + "/p");
        EXPECT_EQ(server->Requests().size(), 2u);
    }
}

// A configuration adds its certificates to the handler on every request: the handler holds each
// once, the first stays the one offered, and a request that adds nothing new keeps the handle's
// set-up (the settings stamp) as it was.
TEST(HttpClientTransport, CertificatesAddedOnEveryRequestAreHeldOnce) {
    const ClientCertificate a{"a.pem", "a.key", std::nullopt};
    const ClientCertificate b{"b.pem", "b.key", "secret"};
    HttpClientHandler handler;
    for (int request = 0; request < 3; ++request) handler.AddClientCertificates({a});
    const auto stamp = handler.SettingsStamp();
    handler.AddClientCertificates({a});
    EXPECT_EQ(handler.SettingsStamp(), stamp);
    handler.AddClientCertificates({b, a, b});
    EXPECT_NE(handler.SettingsStamp(), stamp);
    EXPECT_EQ(handler.ClientCertificates(), (X509CertificateCollection{a, b}));
}

// libcurl's own account of a failure (which names the host and port) reaches the message on
// both paths, not only the generic text of its error code.
TEST(HttpClientTransport, AFailedConnectionIsToldWithLibcurlsDetailOnBothPaths) {
    auto server = LoopbackServer::StartHttp();
    const std::string port = std::to_string(server->Port());
    auto request = Get(*server, "/gone");
    server->Stop();
    HttpClient client;
    for (bool blocking : {true, false}) {
        try {
            if (blocking) client.Send(request);
            else client.SendAsync(request).Get();
            ADD_FAILURE() << "reached a stopped server";
        } catch (const base::IOException& e) {
            EXPECT_TRUE(e.Message().starts_with("An error occurred while sending the request. ")) << e.Message();
            EXPECT_NE(e.Message().find("127.0.0.1 port " + port), std::string::npos) << e.Message();
        }
    }
}

TEST(HttpClientTransport, OverlongHeaderLinesFailTheRequestOnBothPaths) {
    auto server = LoopbackServer::StartHttp();
    auto withHeader = [](std::size_t length) {
        auto r = ScriptedResponse::Text(200, "body");
        r.Headers.emplace_back("Content-Disposition", "attachment; filename=" + std::string(length, 'x'));
        return r;
    };
    const std::string refused =
        "An error occurred while sending the request. A response header line is longer than 16384 bytes.";
    HttpClient client;
    server->Enqueue(withHeader(50'000));
    try {
        client.Send(Get(*server, "/blocking"));
        ADD_FAILURE() << "accepted a 50 kB header line";
    } catch (const base::IOException& e) {
        EXPECT_EQ(e.Message(), refused);
    }
    server->Enqueue(withHeader(17'000));
    try {
        client.SendAsync(Get(*server, "/async")).Get();
        ADD_FAILURE() << "accepted a 17 kB header line";
    } catch (const base::IOException& e) {
        EXPECT_EQ(e.Message(), refused);
    }
    server->Enqueue(withHeader(8'000));  // long, but within the bound
    auto response = client.Send(Get(*server, "/fits"));
    EXPECT_EQ(response->Content->Body, "body");
}

TEST(HttpClientTransport, DisposeEndsAwaitedRequestsOnItsOwnThreadLeavingNothingForALaterPost) {
    auto server = LoopbackServer::StartHttp();
    server->SetHandler([](const auto&) { return Held(); });
    DyingScheduler scheduler;
    HttpClient client;
    std::atomic<int> outcome{0};
    base::Task<int> awaiting;
    {
        base::SchedulerScope scope(&scheduler);
        awaiting = AwaitSend(client, Get(*server, "/slow"), outcome);
        ASSERT_TRUE(server->WaitForRequests(1));
        client.Dispose();
        EXPECT_EQ(outcome, -1);  // resumed inside Dispose(), on this thread
    }
    scheduler.dead = true;  // the world that owned it ends here
    server->SetHandler([](const auto&) { return ScriptedResponse::Text(200, ""); });
    server->ReleaseHeld();
    // A plain request behind the cancelled one has passed through the transport thread.
    HttpClient next;
    EXPECT_EQ(next.SendAsync(Get(*server, "/after")).Get()->StatusCode, 200);
    EXPECT_EQ(scheduler.postsAfterDeath, 0);
}

TEST(HttpClientTransport, DisposeCancelsABlockingSendOnAnotherThread) {
    auto server = LoopbackServer::StartHttp();
    server->SetHandler([](const auto&) { return Held(); });
    HttpClient client;
    std::atomic<bool> canceled{false};
    std::thread caller([&] {
        try {
            client.Send(Get(*server, "/slow"));
        } catch (const base::TaskCanceledException&) {
            canceled = true;
        }
    });
    ASSERT_TRUE(server->WaitForRequests(1));
    client.Dispose();
    caller.join();
    EXPECT_TRUE(canceled);
    server->ReleaseHeld();
}

TEST(HttpClientTransport, StreamResultLeavesNoFileInTheTempFolder) {
    auto server = LoopbackServer::StartHttp();
    auto file = ScriptedResponse::Text(200, "bytes!");
    file.Headers.emplace_back("Content-Disposition", "attachment; filename=report.pdf");
    server->Enqueue(file);
    server->Enqueue(file);
    auto dir = std::filesystem::temp_directory_path() / ("quarry-stream-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto config = std::make_shared<Level::Configuration>();
    config->BasePath(server->BaseUrl());
    config->TempFolderPath(dir.string());
    Level::ApiClient client(config->BasePath());
    RequestOptions o;
    auto blocking = client.Get<Stream>("/f", o, config).Data();
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(*blocking)), {}), "bytes!");
    auto async = client.GetAsync<Stream>("/f", o, config).Get().Data();
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(*async)), {}), "bytes!");
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    std::filesystem::remove_all(dir);
}

TEST(LoopbackServerHistory, KeepsTheLatestRequestsAndCanBeCleared) {
    auto server = LoopbackServer::StartHttp();
    server->SetHistoryLimit(2);
    HttpClient client;
    for (const char* path : {"/1", "/2", "/3"}) client.Send(Get(*server, path));
    auto kept = server->Requests();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].Target, "/2");
    EXPECT_EQ(kept[1].Target, "/3");
    EXPECT_TRUE(server->WaitForRequests(3, std::chrono::milliseconds(0)));  // counts all that arrived
    server->ClearRequests();
    EXPECT_TRUE(server->Requests().empty());
    EXPECT_FALSE(server->WaitForRequests(1, std::chrono::milliseconds(0)));
    client.Send(Get(*server, "/4"));
    EXPECT_TRUE(server->WaitForRequests(1, std::chrono::milliseconds(0)));
}
