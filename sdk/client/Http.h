#pragma once
// The HTTP layer under the REST runtime: request and response messages, the
// client handler (proxy, client certificates, cookie container, trusted CA
// file) and the client that sends through one shared libcurl transport thread.
// TLS peer and host verification are always on; there is no switch to turn
// them off, only a way to name the CA file that is trusted.
#include <any>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Cancellation.h"
#include "base/Task.h"

namespace Tavro::Runtime {

// Header name with its list of values, in the order the wire gave them.
using HeaderList = std::vector<std::pair<std::string, std::vector<std::string>>>;

struct HttpMethod {
    std::string Method;
    static HttpMethod Get() { return {"GET"}; }
    static HttpMethod Post() { return {"POST"}; }
    static HttpMethod Put() { return {"PUT"}; }
    static HttpMethod Delete() { return {"DELETE"}; }
    static HttpMethod Head() { return {"HEAD"}; }
    static HttpMethod Options() { return {"OPTIONS"}; }
    static HttpMethod Patch() { return {"PATCH"}; }
    friend bool operator==(const HttpMethod&, const HttpMethod&) = default;
};

// Absolute http(s) URI split into the parts cookies and messages need.
struct Uri {
    std::string Scheme;  // lower case
    std::string Host;    // lower case
    int Port = 0;
    std::string PathAndQuery;  // starts with '/'
    std::string Text;          // as given

    // Throws base::FormatException ("Invalid URI: ...") for text that is no absolute http(s) URI.
    static Uri Parse(std::string_view text);
    std::string Path() const;
    // The URI without query values ("?a=1&b=2" -> "?a=&b="), for messages that must not leak secrets.
    static std::string Redacted(std::string_view text);
};

struct Cookie {
    std::string Name;
    std::string Value;
    std::string Domain;  // empty: the request host (host-only)
    std::string Path = "/";
    bool Secure = false;
    bool HttpOnly = false;
    std::optional<std::chrono::system_clock::time_point> Expires;
    bool HostOnly = true;
};
using CookieList = std::vector<Cookie>;

// Cookies kept across exchanges; guarded because requests run concurrently.
class CookieContainer {
public:
    // A cookie without a domain is taken for the host of `uri`.
    void Add(const Uri& uri, Cookie cookie);
    // Applies one Set-Cookie field received from `uri`.
    void SetCookies(const Uri& uri, std::string_view setCookieHeader);
    // The cookies that apply to `uri`, longest path first.
    CookieList GetCookies(const Uri& uri) const;
    std::string GetCookieHeader(const Uri& uri) const;
    std::size_t Count() const;

private:
    mutable std::mutex _mutex;
    std::vector<Cookie> _cookies;
};

struct WebProxy {
    std::string Address;  // e.g. "http://127.0.0.1:3128"
    std::optional<std::string> Username;
    std::optional<std::string> Password;
    std::vector<std::string> BypassList;  // host names sent direct
};

// A client certificate in PEM files.
struct ClientCertificate {
    std::string CertificateFile;
    std::string KeyFile;
    std::optional<std::string> KeyPassword;
    friend bool operator==(const ClientCertificate&, const ClientCertificate&) = default;
};
using X509CertificateCollection = std::vector<ClientCertificate>;

// The server certificate facts a validation callback would see. The runtime
// always verifies peer and host itself; a callback can only be stored.
struct ServerCertificateInfo {
    std::string Subject;
    std::string Issuer;
};
using CertificateValidationCallback = std::function<bool(const ServerCertificateInfo&)>;

struct HttpContent {
    std::string Body;    // bytes as received or to send
    HeaderList Headers;  // content headers (Content-Type, Content-Length, Content-Disposition, ...)
    // The first value of a content header (case-insensitive name), if any.
    std::optional<std::string> Header(std::string_view name) const;
    // The body as text: the charset of Content-Type, else a byte-order mark, else UTF-8.
    std::string ReadAsString() const;
};

class HttpRequestMessage {
public:
    HttpMethod Method;
    std::string RequestUri;
    // Request headers in the order they go out (name, value); bodies carry their own.
    std::vector<std::pair<std::string, std::string>> Headers;
    std::shared_ptr<HttpContent> Content;
    std::map<std::string, std::any> Properties;
};

class HttpResponseMessage {
public:
    int StatusCode = 200;
    std::string ReasonPhrase;  // the server's, else the standard phrase of the status
    HeaderList Headers;        // response headers (content headers are in Content)
    std::shared_ptr<HttpContent> Content;  // never null for a received response
    std::shared_ptr<HttpRequestMessage> RequestMessage;
    bool IsSuccessStatusCode() const { return StatusCode >= 200 && StatusCode <= 299; }
};

// The standard reason phrase of a status ("Not Found"), empty when unknown.
std::string StandardReasonPhrase(int status);
// True for names the HTTP layer keeps with the body rather than the request.
bool IsContentHeaderName(std::string_view name);
// RFC 7230 token.
bool IsHeaderToken(std::string_view name);
// Refuses CR, LF and NUL with base::ArgumentException naming `paramName`.
void ThrowIfHeaderInjection(std::string_view text, const char* paramName);

class HttpClientHandler {
public:
    HttpClientHandler();

    std::shared_ptr<WebProxy> Proxy() const;
    void Proxy(std::shared_ptr<WebProxy> proxy);
    X509CertificateCollection ClientCertificates() const;
    void AddClientCertificates(const X509CertificateCollection& certificates);
    const std::shared_ptr<CookieContainer>& Cookies() const { return _cookies; }
    bool UseCookies = true;
    // PEM file of the CA certificates trusted for HTTPS; empty: the system's store.
    std::string CaCertificatesFile() const;
    void CaCertificatesFile(std::string path);

    // The CA file new handlers start with (tests point it at their own CA).
    static void DefaultCaCertificatesFile(std::string path);
    static std::string DefaultCaCertificatesFile();

private:
    mutable std::mutex _mutex;
    std::shared_ptr<WebProxy> _proxy;
    X509CertificateCollection _certificates;
    std::shared_ptr<CookieContainer> _cookies = std::make_shared<CookieContainer>();
    std::string _caFile;
};

// Sends requests through the process's transport thread (libcurl multi, HTTP/1.1,
// connections kept alive and reused). The response body is held in full.
class HttpClient {
public:
    explicit HttpClient(std::shared_ptr<HttpClientHandler> handler = std::make_shared<HttpClientHandler>());
    ~HttpClient();  // requests in flight go on; Dispose() cancels them
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    const std::shared_ptr<HttpClientHandler>& Handler() const { return _handler; }
    using Deadline = std::chrono::steady_clock::time_point;
    // Completes on the transport thread. Cancellation of `token`, or reaching
    // `deadline`, fails it with base::TaskCanceledException; a transport failure
    // with base::IOException.
    base::Task<std::shared_ptr<HttpResponseMessage>> SendAsync(std::shared_ptr<HttpRequestMessage> request,
                                                               base::CancellationToken token = {},
                                                               std::optional<Deadline> deadline = std::nullopt);
    // Cancels the requests in flight; later sends fail. Idempotent.
    void Dispose();
    bool IsDisposed() const;

    // True on the transport thread itself (a blocking wait there would never end).
    static bool OnTransportThread();

private:
    struct State;
    std::shared_ptr<HttpClientHandler> _handler;
    std::shared_ptr<State> _state;
};

}  // namespace Tavro::Runtime
