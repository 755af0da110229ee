/*
 * Tests the WebSocket client against a real TLS server running on a thread of the test process.
 * Certificates made with the openssl command line give one server the client must accept and two
 * it must refuse. The other tests need no connection: they check how addresses are parsed and how
 * ApiUtil builds the notification address from the host, the stored token and the game id.
 */
#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "sdk/core/ApiUtil.h"
#include "sdk/core/TokenData.h"
#include "sdk/core/WebSocketClient.h"
#include "sdk/core/test/FakeHost.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using namespace Tavro::Api::Core::Testing;
using tcp = asio::ip::tcp;

namespace {

// A throw-away authority and server certificates, made for this test run.
struct Certificates {
    TempDir dir;
    std::string ca, goodCert, goodKey, wrongHostCert, wrongHostKey, strangerCert, strangerKey;

    // A separate void function because ASSERT_EQ returns on failure, which a constructor doesn't
    // allow. A failing command therefore ends only this call, and the commands after it still run.
    // The tool's output is discarded; the command itself appears in the failure message.
    static void Run(const std::string& command) {
        ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
    }
    // Makes a key and a signing request, then the certificate, signed either by the test authority
    // or by its own key. The alternative names go through an extension file because signing a
    // request this way doesn't take them from the request by default.
    void Leaf(const std::string& name, const std::string& san, bool signedByCa) {
        const std::string d = dir.Path() + "/";
        Run("openssl req -newkey rsa:2048 -nodes -keyout " + d + name + ".key -subj /CN=" + name + " -out " + d + name +
            ".csr");
        std::ofstream(d + name + ".ext") << "subjectAltName=" << san << "\n";
        if (signedByCa) {
            Run("openssl x509 -req -in " + d + name + ".csr -CA " + d + "ca.pem -CAkey " + d + "ca.key -CAcreateserial -days 2 -out " +
                d + name + ".pem -extfile " + d + name + ".ext");
        } else {
            Run("openssl x509 -req -in " + d + name + ".csr -signkey " + d + name + ".key -days 2 -out " + d + name +
                ".pem -extfile " + d + name + ".ext");
        }
    }
    Certificates() {
        const std::string d = dir.Path() + "/";
        Run("openssl req -x509 -newkey rsa:2048 -nodes -keyout " + d + "ca.key -subj /CN=QuarryTestCA -days 2 -out " + d +
            "ca.pem");
        Leaf("good", "IP:127.0.0.1,DNS:localhost", true);
        Leaf("wronghost", "DNS:other.example", true);
        Leaf("stranger", "IP:127.0.0.1", false);
        ca = d + "ca.pem";
        goodCert = d + "good.pem";
        goodKey = d + "good.key";
        wrongHostCert = d + "wronghost.pem";
        wrongHostKey = d + "wronghost.key";
        strangerCert = d + "stranger.pem";
        strangerKey = d + "stranger.key";
    }
};

// Made on first use and then shared by the tests of this process, because generating four RSA keys
// takes time.
Certificates& Certs() {
    static Certificates certs;
    return certs;
}

// One-connection wss server on 127.0.0.1: records the request target, answers
// each text message with "echo:" and the text, until the client closes.
class LoopbackWssServer {
public:
    // Port 0 lets the system pick a free port. The acceptor is already listening before the thread
    // starts, so a client may connect as soon as the constructor returns, even if Serve has not
    // reached accept yet.
    LoopbackWssServer(const std::string& cert, const std::string& key)
        : _ctx(ssl::context::tls_server), _acceptor(_ioc, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        _ctx.use_certificate_chain_file(cert);
        _ctx.use_private_key_file(key, ssl::context::pem);
        port = _acceptor.local_endpoint().port();
        _thread = std::thread([this] { Serve(); });
    }
    ~LoopbackWssServer() {
        boost::system::error_code ec;
        _acceptor.close(ec);
        // Serve uses the members of this object, so the thread must have ended before they are
        // destroyed.
        if (_thread.joinable()) _thread.join();
    }
    unsigned short port = 0;
    std::string target;
    std::vector<std::string> received;

private:
    void Serve() {
        try {
            tcp::socket socket(_ioc);
            _acceptor.accept(socket);
            websocket::stream<beast::ssl_stream<tcp::socket>> ws(std::move(socket), _ctx);
            ws.next_layer().handshake(ssl::stream_base::server);
            beast::http::request<beast::http::string_body> request;
            beast::flat_buffer buffer;
            // The upgrade request is read by hand so that its target can be recorded, and is then
            // passed to accept. The target is stored before the upgrade is answered, so it is set
            // by the time the client's Connect returns.
            beast::http::read(ws.next_layer(), buffer, request);
            target = std::string(request.target());
            ws.accept(request);
            // Has no exit of its own: read throws when the client closes or disappears, and the
            // handler below ends the thread.
            for (;;) {
                beast::flat_buffer message;
                ws.read(message);
                std::string text = beast::buffers_to_string(message.data());
                received.push_back(text);
                ws.text(true);
                ws.write(asio::buffer("echo:" + text));
            }
        } catch (...) {
            // the client went away or refused us: the test checks its own side
        }
    }
    asio::io_context _ioc;
    ssl::context _ctx;
    tcp::acceptor _acceptor;
    std::thread _thread;
};

}  // namespace

// Covers the whole path from the stored token to an echoed message. The token file is written
// after Init and before the client is made, and the expected address shows that the token came
// from it. The game id is the one given to Init.
TEST(WebSocketClientTest, ConnectsToLoopbackWssWithTheNotificationAddress) {
    LoopbackWssServer server(Certs().goodCert, Certs().goodKey);
    TempDir data;
    TestCore core{data.Path()};
    core.context.notificationHost = "127.0.0.1:" + std::to_string(server.port);
    TavroApiClient::ApiUtil::Init("qr1", data.Path(), std::make_shared<RecordingLogger>());
    data.Write("tokenData.dat", TavroApiClient::TokenData{"tok-abc", "r"}.ToJson());

    auto client = TavroApiClient::ApiUtil::WebSocketClient();
    EXPECT_EQ(client->Url(), "wss://127.0.0.1:" + std::to_string(server.port) + "/v1.0.11/ws?token=tok-abc&gameId=qr1");
    EXPECT_FALSE(client->IsOpen());
    // Must come before Connect, which loads the file; the system's authorities don't know the
    // test's own.
    client->TrustCertificateAuthorities(Certs().ca);
    client->Timeout(std::chrono::seconds(10));
    client->Connect();
    EXPECT_TRUE(client->IsOpen());
    client->Send("hello");
    EXPECT_EQ(client->Receive(), "echo:hello");
    client->Close();
    EXPECT_FALSE(client->IsOpen());
    EXPECT_EQ(server.target, "/v1.0.11/ws?token=tok-abc&gameId=qr1");
}

// Both servers must be refused in the TLS step, before the upgrade request that carries the token
// is sent. The error text must name that step and must not contain the token.
TEST(WebSocketClientTest, RefusesUntrustedChainAndWrongHostWithoutLeakingTheAddress) {
    struct Case {
        std::string cert, key;
    } cases[] = {{Certs().strangerCert, Certs().strangerKey}, {Certs().wrongHostCert, Certs().wrongHostKey}};
    for (auto& c : cases) {
        LoopbackWssServer server(c.cert, c.key);
        TavroApiClient::WebSocketClient client(
            "wss://127.0.0.1:" + std::to_string(server.port) + "/v1.0.11/ws?token=secret-token&gameId=qr1", {});
        client.TrustCertificateAuthorities(Certs().ca);
        client.Timeout(std::chrono::seconds(10));
        try {
            client.Connect();
            FAIL() << c.cert;
        } catch (const base::IOException& e) {
            EXPECT_NE(std::string(e.what()).find("TLS handshake failed"), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find("secret-token"), std::string::npos);
        }
        EXPECT_FALSE(client.IsOpen());
    }
}

// Two addresses have the wrong scheme; the others have an empty host, a letter in the port, a
// blank in the host and a user name. The accepted one has no path: its host ends at the question
// mark, the port falls back to 443 and the target gains a slash.
TEST(WebSocketClientTest, OnlySecureAddressesAreAccepted) {
    const char* bad[] = {"ws://host/ws", "https://host/x", "wss:///ws", "wss://host:12a/ws", "wss://ho st/ws",
                         "wss://user@host/ws"};
    for (auto* url : bad) EXPECT_THROW(TavroApiClient::WebSocketClient(url, {}), base::ArgumentException) << url;
    TavroApiClient::WebSocketClient plain("wss://notify.example?token=&gameId=g", {});
    EXPECT_EQ(plain.Host(), "notify.example");
    EXPECT_EQ(plain.Port(), "443");
    EXPECT_EQ(plain.Target(), "/?token=&gameId=g");
}

// Before Init, both calls throw. After Init the address can be built even though this test stores
// no token; the token parameter is then empty.
TEST(WebSocketClientTest, AddressNeedsTheBackendClient) {
    TempDir data;
    TestCore core{data.Path()};
    core.context.notificationHost = "notify.example";
    EXPECT_THROW(TavroApiClient::ApiUtil::TournamentApiWebSocketUrl(), base::InvalidOperationException);
    EXPECT_THROW(TavroApiClient::ApiUtil::WebSocketClient(), base::InvalidOperationException);
    TavroApiClient::ApiUtil::Init("g1", data.Path(), std::make_shared<RecordingLogger>());
    EXPECT_EQ(TavroApiClient::ApiUtil::TournamentApiWebSocketUrl(), "wss://notify.example/v1.0.11/ws?token=&gameId=g1");
}
