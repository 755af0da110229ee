#pragma once
// The tournament notification service's version and address.
#include <string>

namespace TavroApiClient {

class IDefaults {
public:
    static constexpr const char* TournamentNotificationApiVersion = "v1.0.11";
    // The notification host (a setting), "/", and the version; no scheme, no trailing slash.
    static std::string TournamentNotificationApiUrl();
};

}  // namespace TavroApiClient
