/*
 * Keeps two process-wide strings behind one mutex and normalises them as they are stored, so
 * readers get a URL without trailing slashes and a host without its scheme. While no user service
 * URL is stored, the getter falls back to the service client's base URL; the host has no fallback
 * and reads as empty until it is set.
 */
#include "sdk/core/CoreSettings.h"

#include "sdk/client/Configuration.h"
#include "sdk/client/ServiceRuntime.h"

#include <mutex>

namespace TavroApiClient {

namespace {
std::mutex g_mutex;
std::string g_userUrl;
std::string g_notificationHost;

// Removes at most one scheme, matched in exact lower case, and then the trailing slashes.
std::string WithoutScheme(std::string host) {
    for (const char* scheme : {"wss://", "ws://", "https://", "http://"}) {
        if (host.rfind(scheme, 0) == 0) {
            host = host.substr(std::string(scheme).size());
            break;
        }
    }
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host;
}
}  // namespace

std::string CoreSettings::UserServiceBaseUrl() {
    {
        // The lock ends with this block, so the runtime lookup below runs without g_mutex held.
        std::lock_guard lock(g_mutex);
        if (!g_userUrl.empty()) return g_userUrl;
    }
    // Unset here: the user service's client setting (or its built-in default), so
    // the social-login page always lies on the user service's own host.
    std::string url = Tavro::Runtime::ServiceBaseUrls::BaseUrl(Tavro::Runtime::ServiceTraitsOf("BUserApi"));
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}
void CoreSettings::UserServiceBaseUrl(std::string url) {
    std::lock_guard lock(g_mutex);
    while (!url.empty() && url.back() == '/') url.pop_back();
    g_userUrl = std::move(url);
}
std::string CoreSettings::NotificationHost() {
    std::lock_guard lock(g_mutex);
    return g_notificationHost;
}
void CoreSettings::NotificationHost(std::string host) {
    std::lock_guard lock(g_mutex);
    g_notificationHost = WithoutScheme(std::move(host));
}

}  // namespace TavroApiClient
