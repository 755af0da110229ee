/*
 * Opens a TLS WebSocket with asynchronous Boost.Beast operations that each run to completion on
 * the calling thread. The constructor splits the address into host, port and target. Connect
 * builds a new TLS context and stream, then resolves, connects and performs both handshakes, and
 * Send, Receive and Close work on that stream. Those operations share one mutex and pass their
 * network steps through RunStep, which turns an error code into an IOException and an expired
 * limit into a TimeoutException.
 */
#include "sdk/core/WebSocketClient.h"

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <mutex>
#include <optional>
#include <thread>

#include "base/Errors.h"

namespace TavroApiClient {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

// Keeps the Boost types out of the header. The member order matters: the stream uses the context
// and the io_context, and members are destroyed in reverse, so the stream goes first. It is
// optional because Connect makes a new stream for each connection.
struct WebSocketClient::Impl {
    asio::io_context ioc;
    ssl::context ctx{ssl::context::tls_client};
    std::optional<websocket::stream<beast::ssl_stream<beast::tcp_stream>>> ws;
    std::mutex mutex;  // one operation at a time
};

namespace {

bool IsIpAddress(const std::string& host) {
    boost::system::error_code ec;
    asio::ip::make_address(host, ec);
    return !ec;
}

// The text is built from the step's name and the system error only, which keeps the address and
// its token out of it.
[[noreturn]] void Fail(const char* what, const boost::system::error_code& ec) {
    throw base::IOException(std::string(what) + ": " + ec.message());
}

// Runs one asynchronous step to its end within `timeout`; on expiry the
// connection is torn down and the step reports a time-out.
template <typename Start>
void RunStep(asio::io_context& ioc, std::chrono::milliseconds timeout, const char* what, Start start,
             const std::function<void()>& abort) {
    boost::system::error_code result;
    bool done = false;
    // The step before this one left the context stopped once its work ran out. Without the
    // restart, run_for would return at once and the step would look timed out.
    ioc.restart();
    start([&](boost::system::error_code ec) {
        result = ec;
        done = true;
    });
    ioc.run_for(timeout);
    if (!done) {
        // The completion handler writes to result and done on this stack frame, so it must have
        // run before the function leaves. The abort makes the pending operation finish with an
        // error, and the second run delivers that to the handler.
        abort();
        ioc.restart();
        ioc.run();
        throw base::TimeoutException(std::string(what) + " timed out.");
    }
    if (result) Fail(what, result);
}

}  // namespace

WebSocketClient::WebSocketClient(std::string url, std::vector<std::string> subProtocols)
    : _url(std::move(url)), _subProtocols(std::move(subProtocols)), _impl(std::make_shared<Impl>()) {
    const std::string scheme = "wss://";
    if (_url.rfind(scheme, 0) != 0) throw base::ArgumentException("The address must be a secure WebSocket address.", "uri");
    std::string rest = _url.substr(scheme.size());
    auto slash = rest.find_first_of("/?");
    std::string authority = rest.substr(0, slash);
    _target = slash == std::string::npos ? "/" : rest.substr(slash);
    if (_target.front() == '?') _target = "/" + _target;
    if (authority.empty() || authority.find('@') != std::string::npos) {
        throw base::ArgumentException("The address has no valid host.", "uri");
    }
    // An IPv6 host stands in brackets because it contains colons itself. "[::1]:8443" gives the
    // host "::1", stored without brackets, and the port "8443"; after the closing bracket only a
    // colon or the end may follow.
    if (authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string::npos) throw base::ArgumentException("The address has no valid host.", "uri");
        _host = authority.substr(1, close - 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') throw base::ArgumentException("The address has no valid host.", "uri");
            _port = authority.substr(close + 2);
        }
    } else {
        auto colon = authority.rfind(':');
        _host = authority.substr(0, colon);
        if (colon != std::string::npos) _port = authority.substr(colon + 1);
    }
    // Covers both a missing port and a bare trailing colon, as in "host:".
    if (_port.empty()) _port = "443";
    for (char c : _port) {
        if (c < '0' || c > '9') throw base::ArgumentException("The address has no valid port.", "uri");
    }
    // Host and target end up in the HTTP upgrade request, where a blank or line break would change
    // its structure. The cast keeps bytes above 0x7F from turning negative and being refused where
    // char is signed.
    for (char c : _url) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) {
            throw base::ArgumentException("The address contains characters that are not allowed.", "uri");
        }
    }
    // An authority such as ":443" or "[]" is not empty and gets this far, but it names no host.
    if (_host.empty()) throw base::ArgumentException("The address has no valid host.", "uri");
}

// Drops the TCP connection without a closing handshake, so destruction doesn't wait for the peer.
// Call Close first for an orderly end.
WebSocketClient::~WebSocketClient() {
    try {
        if (IsOpen()) {
            beast::get_lowest_layer(*_impl->ws).close();
        }
    } catch (...) {
    }
}

// Takes no lock, because Send, Receive and Close call it while holding the mutex, which is not
// recursive. Before the first Connect there is no stream and the answer is false.
bool WebSocketClient::IsOpen() const { return _impl->ws && _impl->ws->is_open(); }

void WebSocketClient::TrustCertificateAuthorities(std::string pemFile) { _caFile = std::move(pemFile); }

void WebSocketClient::Connect() {
    std::lock_guard lock(_impl->mutex);
    auto& impl = *_impl;
    if (impl.ws && impl.ws->is_open()) throw base::InvalidOperationException("The socket is already open.");
    // A new context for each connection means that only the authorities chosen now are trusted,
    // not ones loaded for an earlier attempt.
    impl.ctx = ssl::context(ssl::context::tls_client);
    impl.ctx.set_verify_mode(ssl::verify_peer);
    boost::system::error_code ec;
    if (_caFile.empty()) {
        impl.ctx.set_default_verify_paths(ec);
    } else {
        impl.ctx.load_verify_file(_caFile, ec);
    }
    if (ec) Fail("Loading the trusted certificates failed", ec);
    impl.ws.emplace(impl.ioc, impl.ctx);
    auto& ws = *impl.ws;
    SSL* handle = ws.next_layer().native_handle();
    // The peer must prove it is this host: chain and name are checked by OpenSSL itself.
    X509_VERIFY_PARAM* param = SSL_get0_param(handle);
    // An address is matched against the certificate's IP entries, a name against its DNS entries.
    // The name is also sent to the server (SNI) so that it can pick its certificate; SNI doesn't
    // take addresses. A length of 0 lets OpenSSL measure the string.
    if (IsIpAddress(_host)) {
        X509_VERIFY_PARAM_set1_ip_asc(param, _host.c_str());
    } else {
        X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        X509_VERIFY_PARAM_set1_host(param, _host.c_str(), 0);
        SSL_set_tlsext_host_name(handle, _host.c_str());
    }
    auto abort = [&ws] {
        boost::system::error_code ignored;
        beast::get_lowest_layer(ws).socket().close(ignored);
    };

    tcp::resolver resolver(impl.ioc);
    tcp::resolver::results_type endpoints;
    // The handler fills endpoints before RunStep returns, so the connect step below can use them.
    // Each of the four steps gets the full limit: at 30 s, a slow server can hold Connect for
    // close to 120 s.
    RunStep(
        impl.ioc, _timeout, "Resolving the host failed",
        [&](auto done) {
            resolver.async_resolve(_host, _port, [&, done](boost::system::error_code e, tcp::resolver::results_type r) {
                endpoints = r;
                done(e);
            });
        },
        [&] { resolver.cancel(); });
    RunStep(
        impl.ioc, _timeout, "Connecting failed",
        [&](auto done) {
            beast::get_lowest_layer(ws).async_connect(endpoints,
                                                      [done](boost::system::error_code e, tcp::endpoint) { done(e); });
        },
        abort);
    RunStep(
        impl.ioc, _timeout, "The TLS handshake failed",
        [&](auto done) { ws.next_layer().async_handshake(ssl::stream_base::client, done); }, abort);
    // Must be set before the WebSocket handshake, which applies it to the upgrade request. The
    // protocols "a" and "b" are sent as "a, b"; with an empty list the header is left out.
    ws.set_option(websocket::stream_base::decorator([protocols = _subProtocols](websocket::request_type& req) {
        if (!protocols.empty()) {
            std::string joined;
            for (auto& p : protocols) joined += (joined.empty() ? "" : ", ") + p;
            req.set(beast::http::field::sec_websocket_protocol, joined);
        }
    }));
    // Restores the brackets the constructor removed and leaves out the default port: "::1" with
    // 8443 becomes "[::1]:8443", "notify.example" with 443 stays as it is.
    const std::string hostHeader =
        (_host.find(':') != std::string::npos ? "[" + _host + "]" : _host) + (_port == "443" ? "" : ":" + _port);
    RunStep(
        impl.ioc, _timeout, "The WebSocket handshake failed",
        [&](auto done) { ws.async_handshake(hostHeader, _target, done); }, abort);
}

void WebSocketClient::Send(const std::string& text) {
    std::lock_guard lock(_impl->mutex);
    if (!IsOpen()) throw base::InvalidOperationException("The socket is not open.");
    auto& ws = *_impl->ws;
    ws.text(true);
    // The buffer only refers to the caller's text. That is enough because RunStep returns only
    // after the write has finished or been aborted.
    RunStep(
        _impl->ioc, _timeout, "Sending failed",
        [&](auto done) { ws.async_write(asio::buffer(text), [done](boost::system::error_code e, std::size_t) { done(e); }); },
        [&ws] {
            boost::system::error_code ignored;
            beast::get_lowest_layer(ws).socket().close(ignored);
        });
}

// Holds the mutex while waiting, so a Send or Close from another thread waits too. If no message
// arrives within the limit, the socket is closed and a TimeoutException is thrown; the caller must
// then connect again.
std::string WebSocketClient::Receive() {
    std::lock_guard lock(_impl->mutex);
    if (!IsOpen()) throw base::InvalidOperationException("The socket is not open.");
    auto& ws = *_impl->ws;
    beast::flat_buffer buffer;
    RunStep(
        _impl->ioc, _timeout, "Receiving failed",
        [&](auto done) { ws.async_read(buffer, [done](boost::system::error_code e, std::size_t) { done(e); }); },
        [&ws] {
            boost::system::error_code ignored;
            beast::get_lowest_layer(ws).socket().close(ignored);
        });
    return beast::buffers_to_string(buffer.data());
}

// Does nothing on a socket that is not open, so a second call is harmless. Otherwise it waits for
// the peer's answer to the close frame, within the limit.
void WebSocketClient::Close() {
    std::lock_guard lock(_impl->mutex);
    if (!IsOpen()) return;
    auto& ws = *_impl->ws;
    RunStep(
        _impl->ioc, _timeout, "Closing failed",
        [&](auto done) { ws.async_close(websocket::close_code::normal, done); },
        [&ws] {
            boost::system::error_code ignored;
            beast::get_lowest_layer(ws).socket().close(ignored);
        });
}

}  // namespace TavroApiClient
