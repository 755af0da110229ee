#include "sdk/client/Http.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <map>
#include <thread>
#include <unordered_map>

#include "base/Errors.h"
#include "base/Format.h"

namespace Tavro::Runtime {

namespace {

using base::EqualsIgnoreCase;
std::string LowerText(std::string_view s) { return base::AsciiLowerText(s); }
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        auto b0 = static_cast<unsigned char>(bytes[i]), b1 = static_cast<unsigned char>(bytes[i + 1]);
        std::uint32_t unit = bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            auto c0 = static_cast<unsigned char>(bytes[i + 2]), c1 = static_cast<unsigned char>(bytes[i + 3]);
            std::uint32_t low = bigEndian ? (c0 << 8 | c1) : (c1 << 8 | c0);
            if (low >= 0xDC00 && low < 0xE000) {
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, (unit >= 0xD800 && unit < 0xE000) ? 0xFFFD : unit);
    }
    return out;
}

std::string CharsetOf(const std::optional<std::string>& contentType) {
    if (!contentType) return {};
    auto lower = LowerText(*contentType);
    auto at = lower.find("charset=");
    if (at == std::string::npos) return {};
    std::string cs = lower.substr(at + 8);
    auto end = cs.find(';');
    if (end != std::string::npos) cs = cs.substr(0, end);
    std::string_view v = Trim(cs);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return std::string(v);
}

// ---- cookies ----------------------------------------------------------------

std::optional<std::chrono::system_clock::time_point> ParseCookieDate(std::string_view text) {
    // "Wdy, DD Mon YYYY HH:MM:SS GMT" (also with '-' between the date parts)
    static const char* months[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    std::string t(text);
    for (auto& c : t)
        if (c == '-' || c == ',') c = ' ';
    int day = 0, year = 0, h = 0, m = 0, s = 0;
    char mon[8] = {0}, wday[16] = {0};
    if (std::sscanf(t.c_str(), "%15s %d %3s %d %d:%d:%d", wday, &day, mon, &year, &h, &m, &s) != 7) return std::nullopt;
    int month = -1;
    for (int i = 0; i < 12; ++i)
        if (EqualsIgnoreCase(mon, months[i])) month = i;
    if (month < 0) return std::nullopt;
    if (year < 100) year += year < 70 ? 2000 : 1900;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month;
    tm.tm_mday = day;
    tm.tm_hour = h;
    tm.tm_min = m;
    tm.tm_sec = s;
    return std::chrono::system_clock::from_time_t(timegm(&tm));
}

bool DomainMatches(const std::string& host, const Cookie& c) {
    if (c.HostOnly) return host == c.Domain;
    return host == c.Domain || (host.size() > c.Domain.size() && host.ends_with(c.Domain) &&
                                host[host.size() - c.Domain.size() - 1] == '.');
}

bool PathMatches(const std::string& requestPath, const std::string& cookiePath) {
    if (requestPath == cookiePath) return true;
    if (!requestPath.starts_with(cookiePath)) return false;
    return cookiePath.back() == '/' || requestPath[cookiePath.size()] == '/';
}

std::string DefaultCookiePath(const std::string& path) {
    if (path.empty() || path[0] != '/') return "/";
    auto last = path.rfind('/');
    return last == 0 ? "/" : path.substr(0, last);
}

}  // namespace

// ---- Uri ----------------------------------------------------------------------

Uri Uri::Parse(std::string_view text) {
    Uri u;
    u.Text = std::string(text);
    auto scheme = text.find("://");
    if (scheme == std::string_view::npos)
        throw base::InvalidOperationException(
            "An invalid request URI was provided. Either the request URI must be an absolute URI or BaseAddress must be set.");
    u.Scheme = LowerText(text.substr(0, scheme));
    if (u.Scheme != "http" && u.Scheme != "https")
        throw base::ArgumentException("Only 'http' and 'https' schemes are allowed.", "requestUri");
    std::string_view rest = text.substr(scheme + 3);
    auto pathAt = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, pathAt);
    if (auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    std::string_view host = authority;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos) throw base::FormatException("Invalid URI: Invalid port specified.");
        host = authority.substr(0, close + 1);
        if (close + 1 < authority.size() && authority[close + 1] == ':') port = authority.substr(close + 2);
    } else if (auto colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty()) throw base::FormatException("Invalid URI: The hostname could not be parsed.");
    u.Host = LowerText(host);
    u.Port = u.Scheme == "https" ? 443 : 80;
    if (!port.empty() && !base::TryParseInt(port, u.Port)) throw base::FormatException("Invalid URI: Invalid port specified.");
    u.PathAndQuery = pathAt == std::string_view::npos ? "/" : std::string(rest.substr(pathAt));
    if (auto hash = u.PathAndQuery.find('#'); hash != std::string::npos) u.PathAndQuery.resize(hash);
    if (u.PathAndQuery.empty() || u.PathAndQuery[0] != '/') u.PathAndQuery.insert(u.PathAndQuery.begin(), '/');
    return u;
}

std::string Uri::Path() const {
    auto q = PathAndQuery.find('?');
    return q == std::string::npos ? PathAndQuery : PathAndQuery.substr(0, q);
}

std::string Uri::Redacted(std::string_view text) {
    auto hash = text.find('#');
    if (hash != std::string_view::npos) text = text.substr(0, hash);
    // User information ("user:password@") in the authority is a credential as well: dropped whole.
    std::string withoutUser;
    if (auto scheme = text.find("://"); scheme != std::string_view::npos) {
        auto authorityEnd = text.find_first_of("/?", scheme + 3);
        auto authority = text.substr(scheme + 3, authorityEnd == std::string_view::npos ? text.npos : authorityEnd - scheme - 3);
        if (auto at = authority.rfind('@'); at != std::string_view::npos) {
            withoutUser = std::string(text.substr(0, scheme + 3)) + std::string(text.substr(scheme + 3 + at + 1));
            text = withoutUser;
        }
    }
    auto q = text.find('?');
    if (q == std::string_view::npos) return std::string(text);
    std::string out(text.substr(0, q + 1));
    std::string_view query = text.substr(q + 1);
    bool first = true;
    while (!query.empty()) {
        auto amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        auto eq = pair.find('=');
        if (!first) out += '&';
        first = false;
        out += std::string(pair.substr(0, eq));
        if (eq != std::string_view::npos) out += '=';
        if (amp == std::string_view::npos) break;
        query = query.substr(amp + 1);
    }
    return out;
}

// ---- cookies -------------------------------------------------------------------

void CookieContainer::Add(const Uri& uri, Cookie cookie) {
    if (cookie.Domain.empty()) {
        cookie.Domain = uri.Host;
        cookie.HostOnly = true;
    } else {
        if (cookie.Domain.front() == '.') cookie.Domain.erase(0, 1);
        cookie.Domain = LowerText(cookie.Domain);
        cookie.HostOnly = false;
    }
    if (cookie.Path.empty()) cookie.Path = DefaultCookiePath(uri.Path());
    std::lock_guard lock(_mutex);
    for (auto& c : _cookies)
        if (c.Name == cookie.Name && c.Domain == cookie.Domain && c.Path == cookie.Path) {
            c = std::move(cookie);
            return;
        }
    _cookies.push_back(std::move(cookie));
}

void CookieContainer::SetCookies(const Uri& uri, std::string_view header) {
    Cookie c;
    c.Path.clear();
    bool first = true;
    std::optional<long long> maxAge;
    while (!header.empty()) {
        auto semi = header.find(';');
        std::string_view part = Trim(header.substr(0, semi));
        header = semi == std::string_view::npos ? std::string_view() : header.substr(semi + 1);
        auto eq = part.find('=');
        std::string_view name = Trim(part.substr(0, eq));
        std::string_view value = eq == std::string_view::npos ? std::string_view() : Trim(part.substr(eq + 1));
        if (first) {
            if (eq == std::string_view::npos || name.empty()) return;
            c.Name = std::string(name);
            c.Value = std::string(value);
            first = false;
            continue;
        }
        if (EqualsIgnoreCase(name, "domain")) {
            std::string d = LowerText(value);
            if (!d.empty() && d.front() == '.') d.erase(0, 1);
            Cookie probe;
            probe.Domain = d;
            probe.HostOnly = false;
            if (d.empty() || !DomainMatches(uri.Host, probe)) return;  // a cookie for another site is refused
            c.Domain = d;
            c.HostOnly = false;
        } else if (EqualsIgnoreCase(name, "path")) {
            if (!value.empty() && value.front() == '/') c.Path = std::string(value);
        } else if (EqualsIgnoreCase(name, "expires")) {
            c.Expires = ParseCookieDate(value);
        } else if (EqualsIgnoreCase(name, "max-age")) {
            long long v = 0;
            std::int64_t parsed = 0;
            if (base::TryParseInt64(value, parsed)) v = parsed, maxAge = v;
        } else if (EqualsIgnoreCase(name, "secure")) {
            c.Secure = true;
        } else if (EqualsIgnoreCase(name, "httponly")) {
            c.HttpOnly = true;
        }
    }
    if (maxAge) c.Expires = std::chrono::system_clock::now() + std::chrono::seconds(*maxAge);
    if (c.Domain.empty()) {
        c.Domain = uri.Host;
        c.HostOnly = true;
    }
    if (c.Path.empty()) c.Path = DefaultCookiePath(uri.Path());
    bool expired = c.Expires && *c.Expires <= std::chrono::system_clock::now();
    std::lock_guard lock(_mutex);
    for (auto it = _cookies.begin(); it != _cookies.end(); ++it)
        if (it->Name == c.Name && it->Domain == c.Domain && it->Path == c.Path) {
            if (expired) _cookies.erase(it);
            else *it = std::move(c);
            return;
        }
    if (!expired) _cookies.push_back(std::move(c));
}

CookieList CookieContainer::GetCookies(const Uri& uri) const {
    auto now = std::chrono::system_clock::now();
    std::string path = uri.Path();
    CookieList out;
    {
        std::lock_guard lock(_mutex);
        for (auto& c : _cookies) {
            if (c.Expires && *c.Expires <= now) continue;
            if (c.Secure && uri.Scheme != "https") continue;
            if (!DomainMatches(uri.Host, c) || !PathMatches(path, c.Path)) continue;
            out.push_back(c);
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Cookie& a, const Cookie& b) { return a.Path.size() > b.Path.size(); });
    return out;
}

std::string CookieContainer::GetCookieHeader(const Uri& uri) const {
    std::string out;
    for (auto& c : GetCookies(uri)) out += (out.empty() ? "" : "; ") + c.Name + "=" + c.Value;
    return out;
}

std::size_t CookieContainer::Count() const {
    std::lock_guard lock(_mutex);
    return _cookies.size();
}

// ---- content and helpers -------------------------------------------------------------

std::optional<std::string> HttpContent::Header(std::string_view name) const {
    for (auto& [n, values] : Headers)
        if (EqualsIgnoreCase(n, name) && !values.empty()) return values.front();
    return std::nullopt;
}

std::string HttpContent::ReadAsString() const {
    std::string_view b = Body;
    std::string charset = CharsetOf(Header("Content-Type"));
    auto starts = [&](std::string_view bom) { return b.substr(0, bom.size()) == bom; };
    if (charset == "utf-16" || charset == "utf-16le" || charset == "unicode") {
        if (starts("\xFF\xFE")) b.remove_prefix(2);
        return Utf16ToUtf8(b, false);
    }
    if (charset == "utf-16be") {
        if (starts("\xFE\xFF")) b.remove_prefix(2);
        return Utf16ToUtf8(b, true);
    }
    if (charset == "iso-8859-1" || charset == "latin1" || charset == "us-ascii" || charset == "ascii") {
        std::string out;
        for (unsigned char c : b) AppendUtf8(out, c);
        return out;
    }
    if (charset.empty()) {
        if (starts("\xFF\xFE")) return Utf16ToUtf8(b.substr(2), false);
        if (starts("\xFE\xFF")) return Utf16ToUtf8(b.substr(2), true);
    }
    if (starts("\xEF\xBB\xBF")) b.remove_prefix(3);
    return std::string(b);
}

std::string StandardReasonPhrase(int status) {
    static const std::unordered_map<int, const char*> phrases = {
        {100, "Continue"}, {101, "Switching Protocols"}, {200, "OK"}, {201, "Created"}, {202, "Accepted"},
        {203, "Non-Authoritative Information"}, {204, "No Content"}, {205, "Reset Content"}, {206, "Partial Content"},
        {300, "Multiple Choices"}, {301, "Moved Permanently"}, {302, "Found"}, {303, "See Other"}, {304, "Not Modified"},
        {307, "Temporary Redirect"}, {308, "Permanent Redirect"}, {400, "Bad Request"}, {401, "Unauthorized"},
        {402, "Payment Required"}, {403, "Forbidden"}, {404, "Not Found"}, {405, "Method Not Allowed"},
        {406, "Not Acceptable"}, {407, "Proxy Authentication Required"}, {408, "Request Timeout"}, {409, "Conflict"},
        {410, "Gone"}, {411, "Length Required"}, {412, "Precondition Failed"}, {413, "Request Entity Too Large"},
        {414, "Request-URI Too Long"}, {415, "Unsupported Media Type"}, {416, "Requested Range Not Satisfiable"},
        {417, "Expectation Failed"}, {422, "Unprocessable Entity"}, {426, "Upgrade Required"}, {429, "Too Many Requests"},
        {500, "Internal Server Error"}, {501, "Not Implemented"}, {502, "Bad Gateway"}, {503, "Service Unavailable"},
        {504, "Gateway Timeout"}, {505, "HTTP Version Not Supported"}};
    auto it = phrases.find(status);
    return it == phrases.end() ? std::string() : it->second;
}

bool IsContentHeaderName(std::string_view name) {
    static const char* names[] = {"Allow", "Content-Disposition", "Content-Encoding", "Content-Language", "Content-Length",
                                  "Content-Location", "Content-MD5", "Content-Range", "Content-Type", "Expires",
                                  "Last-Modified"};
    for (auto* n : names)
        if (EqualsIgnoreCase(name, n)) return true;
    return false;
}

bool IsHeaderToken(std::string_view name) {
    if (name.empty()) return false;
    for (unsigned char c : name) {
        bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                  std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
        if (!ok || c == 0) return false;
    }
    return true;
}

void ThrowIfHeaderInjection(std::string_view text, const char* paramName) {
    for (char c : text)
        if (c == '\r' || c == '\n' || c == '\0')
            throw base::ArgumentException("New-line or NUL characters are not allowed in header names and values.", paramName);
}

// ---- handler ----------------------------------------------------------------------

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

std::shared_ptr<WebProxy> HttpClientHandler::Proxy() const {
    std::lock_guard lock(_mutex);
    return _proxy;
}
void HttpClientHandler::Proxy(std::shared_ptr<WebProxy> proxy) {
    std::lock_guard lock(_mutex);
    _proxy = std::move(proxy);
}
X509CertificateCollection HttpClientHandler::ClientCertificates() const {
    std::lock_guard lock(_mutex);
    return _certificates;
}
void HttpClientHandler::AddClientCertificates(const X509CertificateCollection& certificates) {
    std::lock_guard lock(_mutex);
    _certificates.insert(_certificates.end(), certificates.begin(), certificates.end());
}
std::string HttpClientHandler::CaCertificatesFile() const {
    std::lock_guard lock(_mutex);
    return _caFile;
}
void HttpClientHandler::CaCertificatesFile(std::string path) {
    std::lock_guard lock(_mutex);
    _caFile = std::move(path);
}
void HttpClientHandler::DefaultCaCertificatesFile(std::string path) {
    std::lock_guard lock(DefaultCaMutex());
    DefaultCa() = std::move(path);
}
std::string HttpClientHandler::DefaultCaCertificatesFile() {
    std::lock_guard lock(DefaultCaMutex());
    return DefaultCa();
}

// ---- transport ------------------------------------------------------------------------

namespace {

thread_local bool tOnTransportThread = false;

struct Transfer {
    std::uint64_t Id = 0;
    CURL* Easy = nullptr;
    curl_slist* Slist = nullptr;
    std::shared_ptr<HttpRequestMessage> Request;
    std::shared_ptr<HttpClientHandler> Handler;
    Uri Target;
    std::string Body;
    std::string StatusLine;
    Tavro::Runtime::HeaderList Headers;
    std::string ResponseBody;
    char Error[CURL_ERROR_SIZE] = {0};
    base::TaskCompletionSource<std::shared_ptr<HttpResponseMessage>> Completion;
    base::CancellationRegistration Registration;
    std::function<void(std::uint64_t)> Forget;  // drops it from its client's list
    std::atomic<bool> Cancelled{false};
    std::optional<std::chrono::steady_clock::time_point> Deadline;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    static_cast<Transfer*>(user)->ResponseBody.append(data, size * count);
    return size * count;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        t->StatusLine = std::string(Trim(line));
        t->Headers.clear();
        return size * count;
    }
    auto colon = line.find(':');
    if (colon == std::string_view::npos) return size * count;
    std::string name(Trim(line.substr(0, colon)));
    std::string value(Trim(line.substr(colon + 1)));
    for (auto& [n, values] : t->Headers)
        if (EqualsIgnoreCase(n, name)) {
            values.push_back(std::move(value));
            return size * count;
        }
    t->Headers.emplace_back(std::move(name), std::vector<std::string>{std::move(value)});
    return size * count;
}

class Transport {
public:
    static Transport& Instance() {
        static Transport transport;
        return transport;
    }

    void Submit(std::shared_ptr<Transfer> transfer) {
        {
            std::lock_guard lock(_mutex);
            _toAdd.push_back(std::move(transfer));
        }
        curl_multi_wakeup(_multi);
    }
    void Cancel(std::uint64_t id) {
        {
            std::lock_guard lock(_mutex);
            _toCancel.push_back(id);
        }
        curl_multi_wakeup(_multi);
    }
    std::uint64_t NextId() { return ++_nextId; }
    CURL* Acquire();

private:
    Transport() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        _multi = curl_multi_init();
        curl_multi_setopt(_multi, CURLMOPT_MAXCONNECTS, 64L);
        _thread = std::thread([this] { Run(); });
    }
    ~Transport() {
        _stop = true;
        curl_multi_wakeup(_multi);
        if (_thread.joinable()) _thread.join();
        for (auto& [id, t] : _active) {
            curl_multi_remove_handle(_multi, t->Easy);
            Cleanup(*t);
        }
        curl_multi_cleanup(_multi);
        for (CURL* e : _pool) curl_easy_cleanup(e);
    }

    // Easy handles are reset and reused; their set-up costs more than the reset.
    void Release(CURL* e) {
        curl_easy_reset(e);
        std::lock_guard lock(_poolMutex);
        if (_pool.size() < 32) {
            _pool.push_back(e);
            return;
        }
        curl_easy_cleanup(e);
    }

    void Cleanup(Transfer& t) {
        if (t.Easy) Release(t.Easy);
        if (t.Slist) curl_slist_free_all(t.Slist);
        t.Easy = nullptr;
        t.Slist = nullptr;
    }

    void Run() {
        tOnTransportThread = true;
        while (!_stop) {
            std::deque<std::shared_ptr<Transfer>> adds;
            std::vector<std::uint64_t> cancels;
            {
                std::lock_guard lock(_mutex);
                adds.swap(_toAdd);
                cancels.swap(_toCancel);
            }
            for (auto& t : adds) {
                if (t->Cancelled) {
                    Finish(t, std::make_exception_ptr(base::TaskCanceledException("A task was canceled.")));
                    continue;
                }
                _active[t->Id] = t;
                curl_multi_add_handle(_multi, t->Easy);
            }
            for (auto id : cancels) {
                auto it = _active.find(id);
                if (it == _active.end()) continue;
                auto t = it->second;
                _active.erase(it);
                curl_multi_remove_handle(_multi, t->Easy);
                Finish(t, std::make_exception_ptr(base::TaskCanceledException("A task was canceled.")));
            }
            // Requests whose time is up end as cancelled; the pipeline tells a time-out by its deadline.
            auto now = std::chrono::steady_clock::now();
            std::vector<std::shared_ptr<Transfer>> expired;
            long waitMs = 1000;
            for (auto& [id, t] : _active) {
                if (!t->Deadline) continue;
                if (*t->Deadline <= now) {
                    expired.push_back(t);
                } else {
                    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*t->Deadline - now).count() + 1;
                    if (left < waitMs) waitMs = static_cast<long>(left);
                }
            }
            for (auto& t : expired) {
                _active.erase(t->Id);
                curl_multi_remove_handle(_multi, t->Easy);
                Finish(t, std::make_exception_ptr(base::TaskCanceledException("A task was canceled.")));
            }
            int running = 0;
            curl_multi_perform(_multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(_multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* raw = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
                CURLcode code = msg->data.result;
                auto it = _active.find(raw->Id);
                if (it == _active.end()) continue;
                auto t = it->second;
                _active.erase(it);
                curl_multi_remove_handle(_multi, t->Easy);
                if (code != CURLE_OK) {
                    std::string detail = t->Error[0] ? t->Error : curl_easy_strerror(code);
                    Finish(t, std::make_exception_ptr(
                                  base::IOException("An error occurred while sending the request. " + detail)));
                } else {
                    Finish(t, nullptr);
                }
            }
            curl_multi_poll(_multi, nullptr, 0, static_cast<int>(waitMs), nullptr);
        }
    }

    void Finish(const std::shared_ptr<Transfer>& t, std::exception_ptr error) {
        long status = 0;
        if (!error) curl_easy_getinfo(t->Easy, CURLINFO_RESPONSE_CODE, &status);
        Cleanup(*t);
        t->Registration.Dispose();
        if (t->Forget) t->Forget(t->Id);
        if (error) {
            t->Completion.TrySetException(error);
            return;
        }
        auto response = std::make_shared<HttpResponseMessage>();
        response->StatusCode = static_cast<int>(status);
        // "HTTP/1.1 404 Not Found": the phrase after the code, else the standard one.
        std::string_view line = t->StatusLine;
        auto firstSpace = line.find(' ');
        std::string reason;
        if (firstSpace != std::string_view::npos) {
            auto secondSpace = line.find(' ', firstSpace + 1);
            if (secondSpace != std::string_view::npos) reason = std::string(Trim(line.substr(secondSpace + 1)));
        }
        response->ReasonPhrase = reason.empty() ? StandardReasonPhrase(response->StatusCode) : reason;
        auto content = std::make_shared<HttpContent>();
        content->Body = std::move(t->ResponseBody);
        for (auto& h : t->Headers) {
            if (IsContentHeaderName(h.first)) content->Headers.push_back(h);
            else response->Headers.push_back(h);
            if (EqualsIgnoreCase(h.first, "Set-Cookie") && t->Handler && t->Handler->UseCookies)
                for (auto& v : h.second) t->Handler->Cookies()->SetCookies(t->Target, v);
        }
        response->Content = std::move(content);
        response->RequestMessage = t->Request;
        t->Completion.TrySetResult(std::move(response));
    }

    CURLM* _multi = nullptr;
    std::thread _thread;
    std::atomic<bool> _stop{false};
    std::atomic<std::uint64_t> _nextId{0};
    std::mutex _mutex;
    std::deque<std::shared_ptr<Transfer>> _toAdd;
    std::vector<std::uint64_t> _toCancel;
    std::unordered_map<std::uint64_t, std::shared_ptr<Transfer>> _active;
    std::mutex _poolMutex;
    std::vector<CURL*> _pool;
};

CURL* Transport::Acquire() {
    {
        std::lock_guard lock(_poolMutex);
        if (!_pool.empty()) {
            CURL* e = _pool.back();
            _pool.pop_back();
            return e;
        }
    }
    return curl_easy_init();
}

void Configure(Transfer& t) {
    CURL* e = t.Easy;
    const auto& req = *t.Request;
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_URL, t.Target.Text.c_str());
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.Error);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // Verification of the server is not negotiable.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (t.Handler) {
        auto ca = t.Handler->CaCertificatesFile();
        if (!ca.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, ca.c_str());
        auto certs = t.Handler->ClientCertificates();
        if (!certs.empty()) {
            curl_easy_setopt(e, CURLOPT_SSLCERT, certs.front().CertificateFile.c_str());
            curl_easy_setopt(e, CURLOPT_SSLCERTTYPE, "PEM");
            if (!certs.front().KeyFile.empty()) curl_easy_setopt(e, CURLOPT_SSLKEY, certs.front().KeyFile.c_str());
            if (certs.front().KeyPassword) curl_easy_setopt(e, CURLOPT_KEYPASSWD, certs.front().KeyPassword->c_str());
        }
        if (auto proxy = t.Handler->Proxy()) {
            curl_easy_setopt(e, CURLOPT_PROXY, proxy->Address.c_str());
            if (proxy->Username) curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, proxy->Username->c_str());
            if (proxy->Password) curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, proxy->Password->c_str());
            std::string bypass;
            for (auto& b : proxy->BypassList) bypass += (bypass.empty() ? "" : ",") + b;
            if (!bypass.empty()) curl_easy_setopt(e, CURLOPT_NOPROXY, bypass.c_str());
        } else {
            curl_easy_setopt(e, CURLOPT_PROXY, "");  // no proxy unless one is configured
        }
    } else {
        curl_easy_setopt(e, CURLOPT_PROXY, "");
    }

    const std::string& method = req.Method.Method;
    bool hasBody = req.Content != nullptr;
    bool sendsLength = hasBody || method == "POST" || method == "PUT" || method == "PATCH";
    if (method == "GET" && !hasBody) {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        if (method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
        if (sendsLength) {
            if (hasBody) t.Body = req.Content->Body;
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.Body.c_str());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.Body.size()));
        }
    }

    bool hasAccept = false;
    auto add = [&](const std::string& name, const std::string& value) {
        // "Name;" is curl's way to send a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        t.Slist = curl_slist_append(t.Slist, line.c_str());
    };
    for (auto& [name, value] : req.Headers) {
        if (EqualsIgnoreCase(name, "Accept")) hasAccept = true;
        add(name, value);
    }
    bool hasContentType = false;
    if (hasBody)
        for (auto& [name, values] : req.Content->Headers) {
            if (EqualsIgnoreCase(name, "Content-Length")) continue;
            if (EqualsIgnoreCase(name, "Content-Type")) hasContentType = true;
            for (auto& v : values) add(name, v);
        }
    if (t.Handler && t.Handler->UseCookies) {
        auto cookie = t.Handler->Cookies()->GetCookieHeader(t.Target);
        if (!cookie.empty()) add("Cookie", cookie);
    }
    if (!hasAccept) t.Slist = curl_slist_append(t.Slist, "Accept:");
    if (sendsLength && !hasContentType) t.Slist = curl_slist_append(t.Slist, "Content-Type:");
    t.Slist = curl_slist_append(t.Slist, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.Slist);
}

}  // namespace

struct HttpClient::State {
    std::mutex Mutex;
    bool Disposed = false;
    std::map<std::uint64_t, std::weak_ptr<Transfer>> InFlight;
};

HttpClient::HttpClient(std::shared_ptr<HttpClientHandler> handler)
    : _handler(std::move(handler)), _state(std::make_shared<State>()) {
    Transport::Instance();
}

// Dropping the last reference lets requests in flight finish; only Dispose() cancels them.
HttpClient::~HttpClient() = default;

bool HttpClient::OnTransportThread() { return tOnTransportThread; }

bool HttpClient::IsDisposed() const {
    std::lock_guard lock(_state->Mutex);
    return _state->Disposed;
}

void HttpClient::Dispose() {
    std::map<std::uint64_t, std::weak_ptr<Transfer>> inFlight;
    {
        std::lock_guard lock(_state->Mutex);
        if (_state->Disposed) return;
        _state->Disposed = true;
        inFlight.swap(_state->InFlight);
    }
    for (auto& [id, weak] : inFlight) {
        // The flag also catches a transfer the transport thread has not picked up yet.
        if (auto t = weak.lock()) t->Cancelled = true;
        Transport::Instance().Cancel(id);
    }
}

base::Task<std::shared_ptr<HttpResponseMessage>> HttpClient::SendAsync(std::shared_ptr<HttpRequestMessage> request,
                                                                       base::CancellationToken token,
                                                                       std::optional<Deadline> deadline) {
    using Result = base::Task<std::shared_ptr<HttpResponseMessage>>;
    if (IsDisposed())
        return Result::FromException(std::make_exception_ptr(
            base::InvalidOperationException("Cannot access a disposed object. Object name: 'HttpClient'.")));
    if (token.IsCancellationRequested()) return Result::Canceled();
    auto t = std::make_shared<Transfer>();
    try {
        t->Target = Uri::Parse(request->RequestUri);
    } catch (...) {
        return Result::FromException(std::current_exception());
    }
    auto& transport = Transport::Instance();
    t->Id = transport.NextId();
    t->Request = std::move(request);
    t->Handler = _handler;
    t->Deadline = deadline;
    t->Easy = transport.Acquire();
    if (!t->Easy) return Result::FromException(std::make_exception_ptr(base::IOException("Could not start a transfer.")));
    Configure(*t);
    auto task = t->Completion.Task();
    {
        std::lock_guard lock(_state->Mutex);
        _state->InFlight.emplace(t->Id, t);
    }
    std::weak_ptr<State> weak = _state;
    t->Forget = [weak](std::uint64_t id) {
        if (auto s = weak.lock()) {
            std::lock_guard lock(s->Mutex);
            s->InFlight.erase(id);
        }
    };
    if (token.CanBeCanceled()) {
        std::weak_ptr<Transfer> weakTransfer = t;
        t->Registration = token.Register([weakTransfer] {
            if (auto transfer = weakTransfer.lock()) {
                transfer->Cancelled = true;
                Transport::Instance().Cancel(transfer->Id);
            }
        });
    }
    transport.Submit(t);
    return task;
}

}  // namespace Tavro::Runtime
