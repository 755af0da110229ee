#pragma once
// The tournament notification service's version and address.
#include <string>

namespace TavroApiClient {

class IDefaults {
public:
    static constexpr const char* TournamentNotificationApiVersion = "v1.0.11";
    // The notification host, "/", and the version; no scheme, no trailing slash.
    static std::string TournamentNotificationApiUrl();
    // The host setting (a scheme in front is dropped); the facade sets it from
    // the run settings at start-up.
    static void SetNotificationHost(std::string host);
};

}  // namespace TavroApiClient
