/*
 * Keeps a list of cookies in memory, fills it from Set-Cookie fields or ready-made cookies, and
 * picks the ones that go with a request. Both ways in settle domain and path first, then take the
 * lock and replace an entry with the same name, domain and path, or append. A received cookie that
 * has already expired deletes its match instead. Reading filters by expiry, scheme, domain and
 * path and sorts a copy, from which the header text is built. The list is touched only under the
 * mutex, and an atomic copy of its size lets readers of an empty container skip the lock.
 */
#include "sdk/client/Cookies.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "base/Format.h"
#include "sdk/client/HttpHeaders.h"

namespace Tavro::Runtime {

namespace {

using base::EqualsIgnoreCase;

std::optional<std::chrono::system_clock::time_point> ParseCookieDate(std::string_view text) {
    // "Wdy, DD Mon YYYY HH:MM:SS GMT" (also with '-' between the date parts)
    static const char* months[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    // Turning '-' and ',' into blanks lets one pattern read both date styles.
    std::string t(text);
    for (auto& c : t)
        if (c == '-' || c == ',') c = ' ';
    int day = 0, year = 0, h = 0, m = 0, s = 0;
    char mon[8] = {0}, wday[16] = {0};
    // All seven fields must be read. Otherwise there is no date, and the caller keeps the cookie
    // without an expiry.
    if (std::sscanf(t.c_str(), "%15s %d %3s %d %d:%d:%d", wday, &day, mon, &year, &h, &m, &s) != 7) return std::nullopt;
    int month = -1;
    for (int i = 0; i < 12; ++i)
        if (EqualsIgnoreCase(mon, months[i])) month = i;
    if (month < 0) return std::nullopt;
    // Two-digit years pivot at 70: 69 becomes 2069 and 70 becomes 1970.
    if (year < 100) year += year < 70 ? 2000 : 1900;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month;
    tm.tm_mday = day;
    tm.tm_hour = h;
    tm.tm_min = m;
    tm.tm_sec = s;
    // timegm reads the fields as UTC; mktime would shift them by the local time zone.
    return std::chrono::system_clock::from_time_t(timegm(&tm));
}

// A suffix alone is not enough; the character before it must be a dot. For the domain game.test,
// api.game.test matches, while mygame.test has 'y' there and fails.
bool DomainMatches(const std::string& host, const Cookie& c) {
    if (c.HostOnly) return host == c.Domain;
    return host == c.Domain || (host.size() > c.Domain.size() && host.ends_with(c.Domain) &&
                                host[host.size() - c.Domain.size() - 1] == '.');
}

bool PathMatches(const std::string& requestPath, const std::string& cookiePath) {
    if (requestPath == cookiePath) return true;
    if (!requestPath.starts_with(cookiePath)) return false;
    // The request path is longer than the cookie path by now, so the index is in range. "/v1"
    // covers "/v1/users" but not "/v1x".
    return cookiePath.back() == '/' || requestPath[cookiePath.size()] == '/';
}

// Drops the last segment: "/v1/users/me" gives "/v1/users", and "/v1" gives "/".
std::string DefaultCookiePath(const std::string& path) {
    if (path.empty() || path[0] != '/') return "/";
    auto last = path.rfind('/');
    return last == 0 ? "/" : path.substr(0, last);
}

}  // namespace

void CookieContainer::Add(const Uri& uri, Cookie cookie) {
    if (cookie.Domain.empty()) {
        cookie.Domain = uri.Host;
        cookie.HostOnly = true;
    } else {
        if (cookie.Domain.front() == '.') cookie.Domain.erase(0, 1);
        cookie.Domain = base::AsciiLowerText(cookie.Domain);
        cookie.HostOnly = false;
    }
    if (cookie.Path.empty()) cookie.Path = DefaultCookiePath(uri.Path());
    std::lock_guard lock(_mutex);
    // A replacement leaves the size unchanged, so returning early without storing the count is
    // correct.
    for (auto& c : _cookies)
        if (c.Name == cookie.Name && c.Domain == cookie.Domain && c.Path == cookie.Path) {
            c = std::move(cookie);
            return;
        }
    _cookies.push_back(std::move(cookie));
    _count.store(_cookies.size(), std::memory_order_release);
}

void CookieContainer::SetCookies(const Uri& uri, std::string_view header) {
    Cookie c;
    // Cookie starts with the path "/"; clearing it lets an empty path mean that the field named
    // none.
    c.Path.clear();
    bool first = true;
    // Held apart until all attributes are read, so Max-Age beats Expires whichever comes first.
    std::optional<long long> maxAge;
    while (!header.empty()) {
        auto semi = header.find(';');
        std::string_view part = TrimHeaderWhitespace(header.substr(0, semi));
        header = semi == std::string_view::npos ? std::string_view() : header.substr(semi + 1);
        auto eq = part.find('=');
        std::string_view name = TrimHeaderWhitespace(part.substr(0, eq));
        std::string_view value = eq == std::string_view::npos ? std::string_view() : TrimHeaderWhitespace(part.substr(eq + 1));
        if (first) {
            // Without a "name=" at the start the whole field is dropped; an empty value is
            // allowed.
            if (eq == std::string_view::npos || name.empty()) return;
            c.Name = std::string(name);
            c.Value = std::string(value);
            first = false;
            continue;
        }
        if (EqualsIgnoreCase(name, "domain")) {
            std::string d = base::AsciiLowerText(value);
            if (!d.empty() && d.front() == '.') d.erase(0, 1);
            Cookie probe;
            probe.Domain = d;
            probe.HostOnly = false;
            if (d.empty() || !DomainMatches(uri.Host, probe)) return;  // a cookie for another site is refused
            c.Domain = d;
            c.HostOnly = false;
        } else if (EqualsIgnoreCase(name, "path")) {
            // A path that does not begin with '/' is ignored and does not reject the cookie.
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
            // Erasing invalidates the iterator, so the loop has to end here, once the count is
            // updated.
            _count.store(_cookies.size(), std::memory_order_release);
            return;
        }
    if (!expired) _cookies.push_back(std::move(c));
    _count.store(_cookies.size(), std::memory_order_release);
}

CookieList CookieContainer::GetCookies(const Uri& uri) const {
    CookieList out;
    if (_count.load(std::memory_order_acquire) == 0) return out;  // most requests: nothing to match or lock for
    {
        std::lock_guard lock(_mutex);
        if (_cookies.empty()) return out;
        auto now = std::chrono::system_clock::now();
        std::string path = uri.Path();
        for (auto& c : _cookies) {
            // Expired entries are skipped, not removed, so Count still includes them.
            if (c.Expires && *c.Expires <= now) continue;
            if (c.Secure && uri.Scheme != "https") continue;
            if (!DomainMatches(uri.Host, c) || !PathMatches(path, c.Path)) continue;
            out.push_back(c);
        }
    }
    // A stable sort keeps cookies with equally long paths in stored order.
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

}  // namespace Tavro::Runtime
