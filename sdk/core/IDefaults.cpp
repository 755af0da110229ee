#include "sdk/core/IDefaults.h"

#include <mutex>

namespace TavroApiClient {

namespace {
std::mutex g_mutex;
std::string g_host;

std::string WithoutSchemeAndSlash(std::string host) {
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

void IDefaults::SetNotificationHost(std::string host) {
    std::lock_guard lock(g_mutex);
    g_host = WithoutSchemeAndSlash(std::move(host));
}

std::string IDefaults::TournamentNotificationApiUrl() {
    std::lock_guard lock(g_mutex);
    return g_host + "/" + TournamentNotificationApiVersion;
}

}  // namespace TavroApiClient
