#pragma once
// Loopback HTTP(S) servers for the SDK tests, on 127.0.0.1 and a free port.
// Every server records the latest requests (a bounded history) exactly as its bytes arrived (request
// line, header fields with their blanks, body) and answers from a script: a
// queue of responses, then a handler, then "200 OK" with an empty body.
// Connections are kept alive, so clients can reuse them.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tavro::Testing {

struct CapturedRequest {
    std::string Raw;      // the exact bytes: request line, header block, body
    std::string Method;   // "GET"
    std::string Target;   // "/v1/x?a=1" (or an absolute URI when sent to a proxy)
    std::string Version;  // "HTTP/1.1"
    std::vector<std::pair<std::string, std::string>> Headers;  // values exactly as sent after ": "
    std::string Body;
    // The first value of a header, the name compared without letter case.
    std::optional<std::string> Header(std::string_view name) const;
    // The header block as sent (between the request line and the blank line), lines joined by "\r\n".
    std::string HeaderBlock() const;
};

struct ScriptedResponse {
    int Status = 200;
    std::string Reason;  // empty: the standard phrase (send " " for a deliberately empty one)
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;
    // Keeps the request unanswered until ReleaseHeld() or the server stops.
    bool Hold = false;
    // Adds "Content-Type: application/json" when no content type is given.
    static ScriptedResponse Json(int status, std::string body);
    static ScriptedResponse Text(int status, std::string body);
};

// Key and certificate files made at test time with OpenSSL, in a fresh temporary folder.
class TestCertificates {
public:
    // A CA; a server certificate for 127.0.0.1 and localhost signed by it; a client
    // certificate signed by it; and a self-signed server certificate nobody trusts.
    static std::shared_ptr<TestCertificates> Create();
    ~TestCertificates();

    std::string Folder;
    std::string CaFile;
    std::string ServerCertFile, ServerKeyFile;
    std::string ClientCertFile, ClientKeyFile;
    std::string UntrustedCertFile, UntrustedKeyFile;
};

class LoopbackServer {
public:
    // On `port` (0: a free one); throws std::runtime_error when it cannot listen there.
    static std::unique_ptr<LoopbackServer> StartHttp(int port = 0);
    // HTTPS with the given certificate and key; `requireClientCertificateFrom` (a CA file)
    // makes the server ask for and verify a client certificate.
    static std::unique_ptr<LoopbackServer> StartHttps(const std::string& certFile, const std::string& keyFile,
                                                      const std::string& requireClientCertificateFrom = {});
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const;
    // "http://127.0.0.1:<port>" or "https://127.0.0.1:<port>".
    std::string BaseUrl() const;

    void Enqueue(ScriptedResponse response);
    void SetHandler(std::function<ScriptedResponse(const CapturedRequest&)> handler);
    // Answers every held request (with its scripted response).
    void ReleaseHeld();

    // The latest requests, oldest first: at most the history limit of them.
    static constexpr std::size_t kDefaultHistoryLimit = 1000;
    std::vector<CapturedRequest> Requests() const;
    void SetHistoryLimit(std::size_t limit);
    // Forgets the requests seen so far; WaitForRequests counts from here.
    void ClearRequests();
    // Blocks until `count` requests have arrived since the start or the last ClearRequests()
    // (false after `timeout`).
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Connections accepted so far (one per kept-alive client connection).
    int ConnectionCount() const;
    // TLS handshakes that failed (an untrusting client hangs up during the handshake).
    int FailedHandshakes() const;
    void Stop();

private:
    LoopbackServer();
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Tavro::Testing
