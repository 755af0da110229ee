/*
 * Holds a constant table of services and a process-wide map of base URLs that replace the
 * defaults. A caller gets a row from ServiceTable or ServiceTraitsOf and passes it to
 * ServiceBaseUrls::BaseUrl, which returns the replacement or else the row's default. One mutex
 * guards the map, and a later change affects later BaseUrl calls, not texts already returned.
 * ServiceUrlRefusal stands apart: it judges a URL and stores nothing, and SetBaseUrl does not call
 * it.
 */
#include "sdk/client/ServiceTable.h"

#include <arpa/inet.h>

#include <map>
#include <mutex>

#include "base/Errors.h"
#include "sdk/client/Uri.h"

namespace Tavro::Runtime {

namespace {

// Rows are sorted by Name, the order ServiceTable promises. A row that leaves out the last field
// gets false for EnumValuesAlwaysRead.
constexpr ServiceTraits kServices[] = {
    {"activity", "BActivityApi", "https://activity.tavro.example", "Tavro.BActivityApi", "19.0.0", DefaultServers::BaseTwice},
    {"adEvent", "BAdEventService", "https://api.tavro.example/ad-events", "Tavro.BAdEventService", "11.0.0",
     DefaultServers::BaseAndLocal},
    {"authServer", "BAuthServer", "https://auth.tavro.example", "Tavro.BAuthServer", "31.0.0", DefaultServers::BaseAndLocal},
    {"config", "BConfigApi", "https://config.tavro.example", "Tavro.BConfigApi", "1.5.2", DefaultServers::Base},
    {"crossPromotion", "BCrossPromotionApi", "https://cross-promotion.tavro.example", "Tavro.BCrossPromotionApi", "1.2.5",
     DefaultServers::Base, true},
    {"externalEvent", "BExternalEventApi", "https://external-events.tavro.example", "Tavro.BExternalEventApi", "1.0",
     DefaultServers::BaseAndLocal},
    {"leaderboard", "BLeaderboardApi", "https://leaderboard.tavro.example", "Tavro.BLeaderboardApi", "1.4.4",
     DefaultServers::Base},
    {"level", "BLevelApi", "https://level.tavro.example", "Tavro.BLevelApi", "78.0.0", DefaultServers::BaseAndLocal},
    {"profile", "BProfileApi", "https://profile.tavro.example", "Tavro.BProfileApi", "23.0.0", DefaultServers::Base},
    {"purchaseVerification", "BPurchaseVerificationApi", "https://purchase-verification.tavro.example",
     "Tavro.BPurchaseVerificationApi", "85.0.0", DefaultServers::BaseAndLocal},
    {"tournament", "BTournamentApi", "https://tournament.tavro.example", "Tavro.BTournamentApi", "88.0.0",
     DefaultServers::BaseAndLocal},
    {"user", "BUserApi", "https://user.tavro.example", "Tavro.BUserApi", "66.0.0", DefaultServers::BaseAndLocal},
    {"wallet", "BWalletApi", "https://wallet.tavro.example", "Tavro.BWalletApi", "19.0.0", DefaultServers::BaseAndLocal},
};

// Set from the run settings and read by configurations made on any thread.
std::mutex& OverridesMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, std::string>& Overrides() {
    static std::map<std::string, std::string> m;
    return m;
}

}  // namespace

std::span<const ServiceTraits> ServiceTable() { return kServices; }

const ServiceTraits& ServiceTraitsOf(std::string_view serviceName) {
    for (auto& s : kServices)
        if (serviceName == s.Name) return s;
    throw base::KeyNotFoundException("No service client named " + std::string(serviceName) + ".");
}

std::optional<std::string> ServiceUrlRefusal(std::string_view url) {
    // The bytes are read as unsigned so that those of UTF-8 text, 0x80 and above, do not turn
    // negative and count as below 0x20.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7F) return "it holds a control character";
    Uri parsed;
    try {
        parsed = Uri::Parse(url);
    } catch (const std::exception&) {
        return "it is no absolute https:// URL";
    }
    if (parsed.Scheme == "https") return std::nullopt;
    const std::string& host = parsed.Host;
    in_addr v4{};
    bool loopback = host == "localhost" || host == "[::1]" ||
                    (::inet_pton(AF_INET, host.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127);
    if (!loopback) return "plain http:// is allowed only to a loopback host (127.0.0.1, localhost, [::1]); use https://";
    return std::nullopt;
}

void ServiceBaseUrls::SetBaseUrl(const std::string& serviceName, std::string url) {
    std::lock_guard lock(OverridesMutex());
    // The key must be the namespace name, such as "BAuthServer". BaseUrl looks up traits.Name, so
    // an entry under the settings key "authServer" would not be found.
    Overrides()[serviceName] = std::move(url);
}

void ServiceBaseUrls::ClearOverrides() {
    std::lock_guard lock(OverridesMutex());
    Overrides().clear();
}

std::string ServiceBaseUrls::BaseUrl(const ServiceTraits& traits) {
    std::lock_guard lock(OverridesMutex());
    auto it = Overrides().find(traits.Name);
    // The result is a copy made while the lock is held, so a later SetBaseUrl or ClearOverrides
    // cannot change it.
    return it != Overrides().end() ? it->second : traits.DefaultBaseUrl;
}

}  // namespace Tavro::Runtime
