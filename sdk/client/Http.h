#pragma once
// The HTTP messages under the REST runtime (method, request and response,
// body with its content headers) and the client handler: proxy, client
// certificates, cookie container and the trusted CA file. TLS peer and host
// verification are always on; there is no switch to turn them off, only a way
// to name the CA file that is trusted. HttpClient.h sends the messages.
#include <any>
#include <atomic>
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

#include "sdk/client/Cookies.h"
#include "sdk/client/HttpHeaders.h"
#include "sdk/client/Uri.h"

namespace Tavro::Runtime {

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

struct WebProxy {
    std::string Address;  // e.g. "http://127.0.0.1:3128"
    std::optional<std::string> Username;
    std::optional<std::string> Password;
    std::vector<std::string> BypassList;  // host names sent direct
    friend bool operator==(const WebProxy&, const WebProxy&) = default;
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
    // The same without a copy, valid while the header list stays as it is.
    std::optional<std::string_view> HeaderView(std::string_view name) const;
    // The body as text: the charset of Content-Type, else a byte-order mark, else UTF-8.
    std::string ReadAsString() const;
    // The same text, leaving the body spent: moved out whole when it needs no conversion.
    std::string TakeAsString();
};

class HttpRequestMessage {
public:
    HttpMethod Method;
    std::string RequestUri;
    // Request headers in the order they go out (name, value); bodies carry their own.
    std::vector<std::pair<std::string, std::string>> Headers;
    std::shared_ptr<HttpContent> Content;
    std::map<std::string, std::any> Properties;

    // RequestUri parsed; throws as Uri::Parse does. The request's builder, the transport and the
    // cookie rules all need it, so it is parsed once for as long as RequestUri stays the same.
    const Uri& Target() const;

private:
    // Shared and never changed: requests to the URI a thread asked for last share its parse.
    mutable std::shared_ptr<const Uri> _target;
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

    // Changes whenever the proxy, the client certificates or the CA file may have changed, and
    // is never the same for two handlers: a transfer that set a handle up for one stamp needs
    // not read those again while the stamp stays. Taken before the settings it stands for.
    std::uint64_t SettingsStamp() const { return _stamp.load(std::memory_order_acquire); }

private:
    static std::uint64_t NextStamp();
    void Changed() { _stamp.store(NextStamp(), std::memory_order_release); }

    std::atomic<std::uint64_t> _stamp{NextStamp()};
    mutable std::mutex _mutex;
    std::shared_ptr<WebProxy> _proxy;
    X509CertificateCollection _certificates;
    std::shared_ptr<CookieContainer> _cookies = std::make_shared<CookieContainer>();
    std::string _caFile;
};

}  // namespace Tavro::Runtime
