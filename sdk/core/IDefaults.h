#pragma once
// The tournament notification service's version and address.
#include <string>

namespace TavroApiClient {

// How the client core's own message records are written and read: camel-case
// member names, indented output, names matched in any case on reading.
struct SerializerOptions {
    bool CamelCaseNames = true;
    bool WriteIndented = true;
    bool PropertyNameCaseInsensitive = true;
};

class IDefaults {
public:
    static constexpr const char* TournamentNotificationApiVersion = "v1.0.11";
    // The notification host (the run setting the core context took), "/", and the
    // version; no scheme, no trailing slash.
    static std::string TournamentNotificationApiUrl();
    // New options at every call; changing one set touches no other.
    static SerializerOptions JsonSerializerOptions() { return {}; }
};

}  // namespace TavroApiClient
