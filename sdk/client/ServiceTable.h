#pragma once
// The backend's services, once: per service its run-settings key, its client
// namespace and its default base URL, with what else differs between the
// thirteen client copies. The run settings name base URLs by the settings key
// ("authServer"); the client core walks this table to hand them to the
// clients, which read them through ServiceBaseUrls.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Tavro::Runtime {

enum class DefaultServers {
    Base,          // the base URL
    BaseTwice,     // the base URL, then again
    BaseAndLocal,  // the base URL, then the local development server
};

struct ServiceTraits {
    const char* SettingsKey;     // "authServer": the key of "serviceUrls" in the run settings
    const char* Name;            // "BAuthServer": the client namespace Tavro::BAuthServer
    const char* DefaultBaseUrl;  // when no setting names one
    const char* RootNamespace;   // "Tavro.BAuthServer": the debug report's heading
    const char* ApiVersion;      // the debug report's API version
    DefaultServers Servers;
    // The cross-promotion copy compares every caller value with "enum_values"
    // without asking whether the variable has any (a missing list then fails).
    bool EnumValuesAlwaysRead = false;
};

// Every service, in the order of their namespaces' names.
std::span<const ServiceTraits> ServiceTable();
// The row of a client namespace ("BAuthServer"); throws KeyNotFoundException for others.
const ServiceTraits& ServiceTraitsOf(std::string_view serviceName);

// Why a base URL from the run settings is refused, or none when it is fit to use: it must be
// an absolute https:// URL, or http:// to a loopback host (127.0.0.0/8, localhost, [::1]), and
// hold no control character.
std::optional<std::string> ServiceUrlRefusal(std::string_view url);

// The base URL a service's new configurations start from: the one set for it
// (from the run settings), else its default.
class ServiceBaseUrls {
public:
    static void SetBaseUrl(const std::string& serviceName, std::string url);
    static void ClearOverrides();
    static std::string BaseUrl(const ServiceTraits& traits);
    static constexpr const char* kLocalDevelopmentServer = "http://localhost:8080";
};

}  // namespace Tavro::Runtime
