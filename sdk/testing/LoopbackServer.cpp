#include "sdk/testing/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>
#include <csignal>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <list>
#include <random>
#include <stdexcept>
#include <thread>

#include "base/Format.h"

namespace Tavro::Testing {

namespace {

using base::EqualsIgnoreCase;

// Used when a scripted response gives no reason of its own; a status not listed still gets a
// phrase, so the status line stays complete.
const char* Phrase(int status) {
    switch (status) {
        case 200: return "OK";
        case 201: return "Created";
        case 204: return "No Content";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 409: return "Conflict";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        default: return "Unknown";
    }
}

// ---- certificates ------------------------------------------------------------------

EVP_PKEY* NewKey() {
    // The caller owns the key and must free it with EVP_PKEY_free.
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    if (!key) throw std::runtime_error("key generation failed");
    return key;
}

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The context names issuer and subject because some values are worked out from them: "hash"
    // for the subject key identifier is computed from the subject's public key, so the key must be
    // set on the certificate first.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) throw std::runtime_error("certificate extension failed");
    // X509_add_ext appends a copy (-1 means at the end), so the local extension is freed here.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// Builds and signs one certificate, which the caller must free. A null issuer makes it
// self-signed: it then names itself as issuer and is signed with its own key. Pass issuer and
// issuerKey together, or the name and the signature would not belong to the same signer.
X509* NewCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, bool isCa, bool server) {
    static std::atomic<long> serial{1000};
    X509* cert = X509_new();
    // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert, 2);
    // The atomic counter gives each certificate of this process its own serial, starting at 1001,
    // since an issuer must not use a serial twice.
    ASN1_INTEGER_set(X509_get_serialNumber(cert), ++serial);
    // Starting an hour in the past keeps a slightly slow clock from finding the certificate not
    // yet valid; it ends seven days from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 7 * 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Quarry Tests"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509* signer = issuer ? issuer : cert;
    X509_set_issuer_name(cert, X509_get_subject_name(signer));
    AddExtension(cert, signer, NID_basic_constraints, isCa ? "critical,CA:TRUE" : "critical,CA:FALSE");
    AddExtension(cert, signer, NID_subject_key_identifier, "hash");
    if (isCa) {
        AddExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(cert, signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        AddExtension(cert, signer, NID_ext_key_usage, server ? "serverAuth" : "clientAuth");
        // Clients check the host they dialled against these names. The IP entry is the one that
        // matches the address in BaseUrl().
        if (server) AddExtension(cert, signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    }
    // Signing comes last because the signature covers all the fields and extensions set above.
    if (!X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256())) throw std::runtime_error("certificate signing failed");
    return cert;
}

void WritePem(const std::string& path, X509* cert) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    PEM_write_X509(f, cert);
    std::fclose(f);
}
void WritePem(const std::string& path, EVP_PKEY* key) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    // With no cipher and no passphrase the key is written unencrypted, so it can be loaded without
    // a prompt.
    PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
}

}  // namespace

// Gives the first field that matches; later fields of the same name are reachable only through
// Headers.
std::optional<std::string> CapturedRequest::Header(std::string_view name) const {
    for (auto& [n, v] : Headers)
        if (EqualsIgnoreCase(n, name)) return v;
    return std::nullopt;
}

// Cuts the header fields out of Raw, without the request line and the closing blank line. For "GET
// / HTTP/1.1\r\nA: b\r\n\r\n" lineEnd is 14 and blockEnd 20, so four characters from 16 on give
// "A: b". With no fields both searches stop at the same place and the result is empty.
std::string CapturedRequest::HeaderBlock() const {
    auto lineEnd = Raw.find("\r\n");
    auto blockEnd = Raw.find("\r\n\r\n");
    if (lineEnd == std::string::npos || blockEnd == std::string::npos || blockEnd <= lineEnd) return {};
    return Raw.substr(lineEnd + 2, blockEnd - lineEnd - 2);
}

ScriptedResponse ScriptedResponse::Json(int status, std::string body) {
    ScriptedResponse r;
    r.Status = status;
    r.Headers.emplace_back("Content-Type", "application/json");
    r.Body = std::move(body);
    return r;
}

ScriptedResponse ScriptedResponse::Text(int status, std::string body) {
    ScriptedResponse r;
    r.Status = status;
    r.Headers.emplace_back("Content-Type", "text/plain; charset=utf-8");
    r.Body = std::move(body);
    return r;
}

// Makes a CA, a server and a client certificate signed by it, and an untrusted pair, and writes
// them as PEM files. The files live as long as the returned object, whose destructor deletes the
// folder, so keep it while a server or client may still load them.
std::shared_ptr<TestCertificates> TestCertificates::Create() {
    auto certs = std::make_shared<TestCertificates>();
    std::random_device rd;
    // A random number and the process id keep test processes that run side by side out of each
    // other's folder.
    certs->Folder = (std::filesystem::temp_directory_path() / ("quarry-certs-" + std::to_string(rd()) + std::to_string(::getpid())))
                        .string();
    std::filesystem::create_directories(certs->Folder);
    auto path = [&](const char* n) { return certs->Folder + "/" + n; };
    EVP_PKEY* caKey = NewKey();
    X509* ca = NewCertificate(caKey, "Quarry Test CA", nullptr, nullptr, true, false);
    EVP_PKEY* serverKey = NewKey();
    X509* server = NewCertificate(serverKey, "127.0.0.1", ca, caKey, false, true);
    EVP_PKEY* clientKey = NewKey();
    X509* client = NewCertificate(clientKey, "quarry-client", ca, caKey, false, false);
    EVP_PKEY* rogueKey = NewKey();
    // Carries the same common name and address entries as the real server certificate but is
    // self-signed, so a client that trusts only the CA refuses it for its signer and not for its
    // name.
    X509* rogue = NewCertificate(rogueKey, "127.0.0.1", nullptr, nullptr, false, true);
    certs->CaFile = path("ca.pem");
    certs->ServerCertFile = path("server.pem");
    certs->ServerKeyFile = path("server.key");
    certs->ClientCertFile = path("client.pem");
    certs->ClientKeyFile = path("client.key");
    certs->UntrustedCertFile = path("untrusted.pem");
    certs->UntrustedKeyFile = path("untrusted.key");
    WritePem(certs->CaFile, ca);
    WritePem(certs->ServerCertFile, server);
    WritePem(certs->ServerKeyFile, serverKey);
    WritePem(certs->ClientCertFile, client);
    WritePem(certs->ClientKeyFile, clientKey);
    WritePem(certs->UntrustedCertFile, rogue);
    WritePem(certs->UntrustedKeyFile, rogueKey);
    // The PEM files are all that is used from here on, so the OpenSSL objects can go.
    for (X509* c : {ca, server, client, rogue}) X509_free(c);
    for (EVP_PKEY* k : {caKey, serverKey, clientKey, rogueKey}) EVP_PKEY_free(k);
    return certs;
}

TestCertificates::~TestCertificates() {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do. The check for an empty Folder covers an object not filled by Create().
    if (!Folder.empty()) std::filesystem::remove_all(Folder, ec);
}

// ---- server ------------------------------------------------------------------------------

struct LoopbackServer::Impl {
    int ListenFd = -1;
    int Port = 0;
    // Null means plain HTTP. It is set before the acceptor starts and freed after the workers have
    // ended, so they read it without the lock.
    SSL_CTX* Tls = nullptr;
    std::thread Acceptor;
    // Atomic because the accept and serve loops read it without holding Mutex.
    std::atomic<bool> Stopping{false};

    // Guards the queue, the handler, the history and its limit, the counters, OpenFds and Workers.
    mutable std::mutex Mutex;
    mutable std::condition_variable Changed;
    std::deque<ScriptedResponse> Queue;
    std::function<ScriptedResponse(const CapturedRequest&)> Handler;
    // The latest requests only: a benchmark sends hundreds of thousands.
    std::deque<CapturedRequest> Requests;
    std::size_t HistoryLimit = LoopbackServer::kDefaultHistoryLimit;
    // Keeps counting when old requests drop out of the history, so WaitForRequests() can wait for
    // more than HistoryLimit.
    std::size_t Arrived = 0;  // since the last ClearRequests()
    // Raised by ReleaseHeld(); a held answer waits until the number differs from the one it saw.
    std::uint64_t ReleaseGeneration = 0;
    int Connections = 0;
    int FailedHandshakes = 0;
    // Lets Stop() shut down connections whose workers are blocked in a read.
    std::list<int> OpenFds;
    // A finished worker's thread stays in the list until Stop() joins it.
    std::list<std::thread> Workers;

    // One read and write interface over a plain or a TLS connection, chosen by whether Ssl is set.
    // It owns neither member: Serve() frees the SSL object and the worker closes the descriptor.
    struct Channel {
        int Fd;
        SSL* Ssl = nullptr;
        long Read(char* buffer, int size) {
            if (Ssl) return SSL_read(Ssl, buffer, size);
            return ::recv(Fd, buffer, static_cast<size_t>(size), 0);
        }
        bool Write(const std::string& data) {
            std::size_t sent = 0;
            // One call may take only part of the data, so the loop goes on from the first unsent
            // byte. MSG_NOSIGNAL makes a send to a closed peer fail instead of raising SIGPIPE.
            while (sent < data.size()) {
                long n = Ssl ? SSL_write(Ssl, data.data() + sent, static_cast<int>(data.size() - sent))
                             : ::send(Fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) return false;
                sent += static_cast<std::size_t>(n);
            }
            return true;
        }
    };

    // Handles one connection until the client hangs up, a request line cannot be split, a write
    // fails or the server stops. Requests on the same connection are answered strictly one after
    // another. The descriptor is left open for the caller to close.
    void Serve(int fd) {
        Channel ch{fd};
        if (Tls) {
            ch.Ssl = SSL_new(Tls);
            SSL_set_fd(ch.Ssl, fd);
            // A failed handshake, such as a missing client certificate where one is required, is
            // counted and ends the connection with no request recorded.
            if (SSL_accept(ch.Ssl) <= 0) {
                {
                    std::lock_guard lock(Mutex);
                    ++FailedHandshakes;
                }
                Changed.notify_all();
                SSL_free(ch.Ssl);
                return;
            }
        }
        // Lives across requests: a read may bring bytes of the next request, and these must be
        // kept for the next round.
        std::string buffer;
        char chunk[16384];
        while (!Stopping) {
            std::size_t headerEnd;
            while ((headerEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
                long n = ch.Read(chunk, sizeof chunk);
                if (n <= 0) goto done;
                buffer.append(chunk, static_cast<std::size_t>(n));
            }
            {
                CapturedRequest req;
                std::string head = buffer.substr(0, headerEnd);
                std::size_t lineEnd = head.find("\r\n");
                std::string requestLine = head.substr(0, lineEnd);
                // Splits at the first and the last blank: in "GET /a HTTP/1.1" these are at 3 and
                // 6, which leaves "/a" as the target. A line with fewer than two blanks ends the
                // connection.
                auto s1 = requestLine.find(' '), s2 = requestLine.rfind(' ');
                if (s1 == std::string::npos || s2 == s1) goto done;
                req.Method = requestLine.substr(0, s1);
                req.Target = requestLine.substr(s1 + 1, s2 - s1 - 1);
                req.Version = requestLine.substr(s2 + 1);
                std::size_t contentLength = 0;
                // The head excludes the blank line, so a request without fields has no line end in
                // it; the position then starts at the end and the field loop is skipped.
                std::size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
                while (pos < head.size()) {
                    std::size_t end = head.find("\r\n", pos);
                    if (end == std::string::npos) end = head.size();
                    std::string line = head.substr(pos, end - pos);
                    auto colon = line.find(':');
                    if (colon != std::string::npos) {
                        std::string name = line.substr(0, colon);
                        std::string value = line.substr(colon + 1);
                        // Takes off just the one customary blank after the colon. Further blanks,
                        // also trailing ones, stay, so tests can compare the value as it was sent.
                        if (!value.empty() && value[0] == ' ') value.erase(0, 1);
                        if (EqualsIgnoreCase(name, "Content-Length")) contentLength = std::stoul(value);
                        req.Headers.emplace_back(name, value);
                    }
                    pos = end + 2;
                }
                // The header read may already hold part of the body, so only the rest is fetched.
                // The 4 is the length of the "\r\n\r\n" after the head; without a Content-Length
                // the body counts as empty.
                while (buffer.size() < headerEnd + 4 + contentLength) {
                    long n = ch.Read(chunk, sizeof chunk);
                    if (n <= 0) goto done;
                    buffer.append(chunk, static_cast<std::size_t>(n));
                }
                req.Body = buffer.substr(headerEnd + 4, contentLength);
                req.Raw = buffer.substr(0, headerEnd + 4 + contentLength);
                // Removes exactly this request and leaves the start of a following one in place.
                buffer.erase(0, headerEnd + 4 + contentLength);

                ScriptedResponse response;
                {
                    std::unique_lock lock(Mutex);
                    // Recorded before any answer goes out, so a test that has its response also
                    // finds the request in the history, unless the limit has dropped it.
                    Requests.push_back(req);
                    ++Arrived;
                    while (Requests.size() > HistoryLimit) Requests.pop_front();
                    if (!Queue.empty()) {
                        response = std::move(Queue.front());
                        Queue.pop_front();
                    } else if (Handler) {
                        // The handler runs from a copy and without the lock, so it may call the
                        // server's own locking methods, and other connections go on meanwhile.
                        // They may also run the handler at the same time, so it must guard state
                        // of its own.
                        auto handler = Handler;
                        lock.unlock();
                        response = handler(req);
                        lock.lock();
                    }
                    // Comes before the wait below, so a test can see that a request has arrived
                    // while its answer is still held.
                    Changed.notify_all();
                    if (response.Hold) {
                        // If the generation is 3 here, the next ReleaseHeld() makes it 4 and lets
                        // this answer go; earlier releases do not count. For a queued answer the
                        // lock is kept from counting the request to this wait, so a test that
                        // waits for the request and then releases cannot miss it.
                        auto generation = ReleaseGeneration;
                        Changed.wait(lock, [&] { return Stopping || ReleaseGeneration != generation; });
                        if (Stopping) goto done;
                    }
                }
                // An empty Reason takes the usual phrase, while a single blank stands for none at
                // all and gives, for example, "HTTP/1.1 200 " with nothing after the blank.
                std::string out = "HTTP/1.1 " + std::to_string(response.Status) + " " +
                                  (response.Reason.empty() ? Phrase(response.Status)
                                                           : (response.Reason == " " ? "" : response.Reason)) +
                                  "\r\n";
                bool hasLength = false;
                for (auto& [n, v] : response.Headers) {
                    if (EqualsIgnoreCase(n, "Content-Length")) hasLength = true;
                    out += n + ": " + v + "\r\n";
                }
                // The connection stays open after an answer, so the client needs the length to
                // know where the body ends. A Content-Length from the script is sent as it stands,
                // even if it differs from the body.
                if (!hasLength) out += "Content-Length: " + std::to_string(response.Body.size()) + "\r\n";
                out += "\r\n";
                // An answer to HEAD keeps the length of the body but must not carry the body
                // itself.
                if (req.Method != "HEAD") out += response.Body;
                if (!ch.Write(out)) goto done;
            }
        }
    done:
        if (ch.Ssl) {
            // Tells the client that the TLS stream ends here; it has to happen while the
            // descriptor is still open.
            SSL_shutdown(ch.Ssl);
            SSL_free(ch.Ssl);
        }
    }

    void Accept() {
        while (!Stopping) {
            int fd = ::accept(ListenFd, nullptr, nullptr);
            if (fd < 0) {
                // Stop() sets the flag before it shuts the listening socket down, so an accept
                // woken by that ends the loop; after other failures it tries again.
                if (Stopping) return;
                continue;
            }
            int one = 1;
            // Sends small answers at once instead of waiting to gather more data.
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            // Held until the worker is in the list, so the worker's own clean-up cannot run before
            // its descriptor and thread have been entered.
            std::lock_guard lock(Mutex);
            ++Connections;
            OpenFds.push_back(fd);
            Workers.emplace_back([this, fd] {
                Serve(fd);
                std::lock_guard l(Mutex);
                // Removing and closing under one lock keeps Stop() from shutting down a number
                // that the system has already given to another descriptor.
                OpenFds.remove(fd);
                ::close(fd);
            });
        }
    }

    // Port 0 lets the system pick a free port, so test processes can run side by side.
    void Listen(int port = 0) {
        // A client that hangs up must not kill the test process with SIGPIPE.
        std::signal(SIGPIPE, SIG_IGN);
        ListenFd = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        // Lets a fixed port be bound again soon after an earlier run, while old connections still
        // linger in TIME_WAIT.
        setsockopt(ListenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        if (::bind(ListenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(ListenFd, 64) != 0)
            throw std::runtime_error("loopback server could not listen");
        // Reads back the port that was really bound, which is the only way to learn it after
        // asking for 0.
        socklen_t len = sizeof addr;
        getsockname(ListenFd, reinterpret_cast<sockaddr*>(&addr), &len);
        Port = ntohs(addr.sin_port);
        // Started last, once Port is known; nothing writes Port afterwards, so Port() and
        // BaseUrl() read it without the lock.
        Acceptor = std::thread([this] { Accept(); });
    }
};

LoopbackServer::LoopbackServer() : _impl(std::make_unique<Impl>()) {}

std::unique_ptr<LoopbackServer> LoopbackServer::StartHttp(int port) {
    std::unique_ptr<LoopbackServer> server(new LoopbackServer());
    server->_impl->Listen(port);
    return server;
}

// An empty requireClientCertificateFrom asks clients for no certificate; otherwise it names the
// PEM file of the CA that must have signed theirs.
std::unique_ptr<LoopbackServer> LoopbackServer::StartHttps(const std::string& certFile, const std::string& keyFile,
                                                           const std::string& requireClientCertificateFrom) {
    std::unique_ptr<LoopbackServer> server(new LoopbackServer());
    auto& impl = *server->_impl;
    impl.Tls = SSL_CTX_new(TLS_server_method());
    if (SSL_CTX_use_certificate_file(impl.Tls, certFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(impl.Tls, keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
        throw std::runtime_error("loopback server could not load its certificate");
    if (!requireClientCertificateFrom.empty()) {
        SSL_CTX_load_verify_locations(impl.Tls, requireClientCertificateFrom.c_str(), nullptr);
        // SSL_VERIFY_PEER alone asks for a certificate but accepts a client that sends none; the
        // second flag makes that handshake fail.
        SSL_CTX_set_verify(impl.Tls, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
    }
    // Must follow the TLS set-up, since connections can be accepted from here on and workers look
    // at Tls to choose the protocol.
    impl.Listen();
    return server;
}

LoopbackServer::~LoopbackServer() { Stop(); }

// Ends all threads and waits for them; held answers are dropped unsent. It must not be called from
// a handler, which runs on one of the worker threads joined here.
void LoopbackServer::Stop() {
    auto& impl = *_impl;
    // The exchange lets only the first call do the work, so the destructor may follow an explicit
    // Stop().
    if (impl.Stopping.exchange(true)) return;
    ::shutdown(impl.ListenFd, SHUT_RDWR);
    ::close(impl.ListenFd);
    // With the acceptor gone no new worker can appear, so the list taken below is complete.
    if (impl.Acceptor.joinable()) impl.Acceptor.join();
    std::list<std::thread> workers;
    {
        std::lock_guard lock(impl.Mutex);
        // Shutting down wakes workers blocked in a read; the notification wakes those that hold an
        // answer. The descriptors are closed by the workers themselves.
        for (int fd : impl.OpenFds) ::shutdown(fd, SHUT_RDWR);
        impl.Changed.notify_all();
        // The threads are moved out and joined without the lock, because each worker takes Mutex
        // once more before it ends and would otherwise block for good.
        workers.swap(impl.Workers);
    }
    for (auto& w : workers)
        if (w.joinable()) w.join();
    if (impl.Tls) SSL_CTX_free(impl.Tls);
    impl.Tls = nullptr;
}

int LoopbackServer::Port() const { return _impl->Port; }

std::string LoopbackServer::BaseUrl() const {
    return std::string(_impl->Tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(_impl->Port);
}

// Each queued answer serves one request, in order of arrival over all connections, and goes before
// the handler.
void LoopbackServer::Enqueue(ScriptedResponse response) {
    std::lock_guard lock(_impl->Mutex);
    _impl->Queue.push_back(std::move(response));
}

// Holds for requests that pick their answer from now on; a call already running keeps its copy. An
// empty function takes the handler away.
void LoopbackServer::SetHandler(std::function<ScriptedResponse(const CapturedRequest&)> handler) {
    std::lock_guard lock(_impl->Mutex);
    _impl->Handler = std::move(handler);
}

void LoopbackServer::ReleaseHeld() {
    std::lock_guard lock(_impl->Mutex);
    // One step releases all answers waiting at this moment; those held later need another call.
    ++_impl->ReleaseGeneration;
    _impl->Changed.notify_all();
}

std::vector<CapturedRequest> LoopbackServer::Requests() const {
    std::lock_guard lock(_impl->Mutex);
    // A copy, oldest first, so the caller can read it while workers go on recording.
    return {_impl->Requests.begin(), _impl->Requests.end()};
}

// Also restarts the count for WaitForRequests(), while queued answers and the connection counters
// stay as they are.
void LoopbackServer::ClearRequests() {
    std::lock_guard lock(_impl->Mutex);
    _impl->Requests.clear();
    _impl->Arrived = 0;
}

void LoopbackServer::SetHistoryLimit(std::size_t limit) {
    std::lock_guard lock(_impl->Mutex);
    // A limit of 0 keeps no requests, yet arrivals are still counted.
    _impl->HistoryLimit = limit;
    while (_impl->Requests.size() > limit) _impl->Requests.pop_front();
}

// Counts from the last ClearRequests(), not from this call: after three arrivals, waiting for 2
// returns true at once. Gives false if the time runs out first.
bool LoopbackServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(_impl->Mutex);
    return _impl->Changed.wait_for(lock, timeout, [&] { return _impl->Arrived >= count; });
}

// Counts accepted connections since the start, closed ones and failed handshakes included. Two
// requests over one kept connection count as 1, which shows whether a client reuses it.
int LoopbackServer::ConnectionCount() const {
    std::lock_guard lock(_impl->Mutex);
    return _impl->Connections;
}

int LoopbackServer::FailedHandshakes() const {
    std::lock_guard lock(_impl->Mutex);
    return _impl->FailedHandshakes;
}

}  // namespace Tavro::Testing
