#pragma once
// Cookies kept across exchanges: what a server sets, which of them go with a
// request (domain, path, secure, expiry), and which a server may not set (a
// cookie for another site is refused).
#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/client/Uri.h"

namespace Tavro::Runtime {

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

// Guarded because requests run concurrently.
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
    // The size of `_cookies`, written under the lock: most containers hold none, and a request
    // that finds it zero needs not take the lock to learn it has nothing to send.
    std::atomic<std::size_t> _count{0};
};

}  // namespace Tavro::Runtime
