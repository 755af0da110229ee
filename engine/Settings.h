#pragma once
// Run settings: a JSON file (optional) under environment overrides, over
// defaults that need no file. Nothing secret lives here.
//
// File keys are the member names below ("gameId", "dataDir", ...); service
// base URLs sit under "serviceUrls" by service key. Environment overrides are
// QUARRY_ plus the key in upper snake case: QUARRY_GAME_ID, QUARRY_DATA_DIR,
// QUARRY_PRODUCT_NAME, QUARRY_APPLICATION_ID, QUARRY_VERSION,
// QUARRY_NOTIFICATION_HOST, and QUARRY_<SERVICE>_URL for a service
// (QUARRY_AUTH_SERVER_URL sets "authServer", QUARRY_PURCHASE_VERIFICATION_URL
// "purchaseVerification", ...). The engine does not know the services: the
// backend client owns their list and their default hosts, and reads this map.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace engine {

struct ApplicationInfo;

struct Settings {
    std::string gameId = "quarry-raiders";
    std::string dataDir;  // empty: the runner picks one
    std::string productName = "Quarry Raiders";
    std::string applicationId = "com.tavro.quarryraiders";
    std::string version = "1.0.0";
    // Host (with scheme) of the tournament notification socket.
    std::string notificationHost = "wss://notifications.tavro.example";
    // Base URLs of backend services set by the file or the environment, by
    // service key; a service not named here keeps its client's default.
    std::map<std::string, std::string> serviceUrls;

    // The values above, which need no file.
    static Settings Defaults();

    // Environment variables by name.
    using Environment = std::map<std::string, std::string>;
    static Environment ProcessEnvironment();
    // Defaults, then the file (if given; a missing or malformed file throws
    // base::IOException / base::FormatException), then the environment.
    static Settings Load(const std::optional<std::filesystem::path>& file,
                         const Environment& environment = ProcessEnvironment());

    // The current world's settings (see EngineOptions::settings); throws
    // InvalidOperationException when no world lives.
    static Settings& Current();
    // Copies the data folder, product name, application id and version into
    // the application facts.
    void ApplyTo(ApplicationInfo& app) const;

    // "notificationHost" -> "QUARRY_NOTIFICATION_HOST" (a service's URL adds "_URL").
    static std::string EnvironmentName(const std::string& key);
};

}  // namespace engine
