/*
 * Looks up content headers, turns body bytes into text, caches a request's parsed URI and guards
 * the connection settings of a handler. Both body readers take their charset from the header
 * lookup. Setters change a value under the handler's mutex and move its stamp, which tells a
 * transfer to read the settings again. The process-wide default CA file has a mutex of its own and
 * is copied when a handler is constructed, so later changes do not reach existing handlers.
 */
#include "sdk/client/Http.h"

#include <algorithm>

#include "base/Format.h"
#include "sdk/client/Charset.h"

namespace Tavro::Runtime {

std::optional<std::string> HttpContent::Header(std::string_view name) const {
    if (auto view = HeaderView(name)) return std::string(*view);
    return std::nullopt;
}

std::optional<std::string_view> HttpContent::HeaderView(std::string_view name) const {
    for (auto& [n, values] : Headers)
        if (base::EqualsIgnoreCase(n, name) && !values.empty()) return values.front();
    return std::nullopt;
}

std::string HttpContent::ReadAsString() const { return DecodeBodyText(Body, HeaderView("Content-Type")); }

std::string HttpContent::TakeAsString() {
    std::string converted;
    std::string_view text = BodyTextView(Body, HeaderView("Content-Type"), converted);
    // Checked before the sizes, because converted text may happen to be as long as the body. A
    // view shorter than the body, say 7 of 10 bytes, has to be copied: moving Body would bring
    // back the bytes left out.
    if (text.data() == converted.data()) return converted;
    if (text.size() == Body.size()) return std::move(Body);
    return std::string(text);
}

const Uri& HttpRequestMessage::Target() const {
    if (!_target || _target->Text != RequestUri) {
        // A client sends to a few URIs over and over; the text is compared, not parsed again.
        thread_local std::shared_ptr<const Uri> last;
        if (!last || last->Text != RequestUri) last = std::make_shared<const Uri>(Uri::Parse(RequestUri));
        // Holding its own reference keeps the returned Uri alive after this thread parses another
        // one.
        _target = last;
    }
    return *_target;
}

namespace {
std::mutex& DefaultCaMutex() {
    static std::mutex m;
    return m;
}
std::string& DefaultCa() {
    static std::string path;
    return path;
}
}  // namespace

HttpClientHandler::HttpClientHandler() : _caFile(DefaultCaCertificatesFile()) {}

std::uint64_t HttpClientHandler::NextStamp() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

std::shared_ptr<WebProxy> HttpClientHandler::Proxy() const {
    std::lock_guard lock(_mutex);
    return _proxy;
}
void HttpClientHandler::Proxy(std::shared_ptr<WebProxy> proxy) {
    std::lock_guard lock(_mutex);
    _proxy = std::move(proxy);
    // Still under the lock, so whoever sees the new stamp cannot read the old proxy.
    Changed();
}
X509CertificateCollection HttpClientHandler::ClientCertificates() const {
    std::lock_guard lock(_mutex);
    return _certificates;
}
// A configuration's certificates are added on every request it sends: one already held is not
// added again, so the list grows with the certificates, not with the requests.
void HttpClientHandler::AddClientCertificates(const X509CertificateCollection& certificates) {
    std::lock_guard lock(_mutex);
    bool added = false;
    for (const auto& certificate : certificates) {
        if (std::find(_certificates.begin(), _certificates.end(), certificate) != _certificates.end()) continue;
        _certificates.push_back(certificate);
        added = true;
    }
    // An unchanged list keeps the stamp, which spares transfers a needless new setup.
    if (added) Changed();
}
std::string HttpClientHandler::CaCertificatesFile() const {
    std::lock_guard lock(_mutex);
    return _caFile;
}
void HttpClientHandler::CaCertificatesFile(std::string path) {
    std::lock_guard lock(_mutex);
    _caFile = std::move(path);
    Changed();
}
void HttpClientHandler::DefaultCaCertificatesFile(std::string path) {
    std::lock_guard lock(DefaultCaMutex());
    DefaultCa() = std::move(path);
}
std::string HttpClientHandler::DefaultCaCertificatesFile() {
    std::lock_guard lock(DefaultCaMutex());
    return DefaultCa();
}

}  // namespace Tavro::Runtime
