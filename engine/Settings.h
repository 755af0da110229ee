#pragma once
// Run settings: a JSON file (optional) under environment overrides, over
// defaults that need no file. Nothing secret lives here.
//
// File keys are the member names below ("gameId", "dataDir", ...); service
// base URLs sit under "serviceUrls" by service key. Environment overrides are
// QUARRY_ plus the key in upper snake case: QUARRY_GAME_ID, QUARRY_DATA_DIR,
// QUARRY_PRODUCT_NAME, QUARRY_APPLICATION_ID, QUARRY_VERSION,
// QUARRY_NOTIFICATION_HOST, QUARRY_ATTRIBUTION_APP_TOKEN, ...,
// QUARRY_STORE_FAIL_PURCHASES and QUARRY_DEBUG_OPTIONS ("true"/"false"), and QUARRY_<SERVICE>_URL for a service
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

    // Outside services (the values are made up; a deployment sets its own).
    // None of these is written to a log.
    std::string attributionAppToken = "qr7k2m9x4p1w";   // 12 lower-case letters and digits
    std::string firstPurchaseEventToken = "fp8z3q";     // 6 lower-case letters and digits
    std::string adSdkKey = "qrDesktopAdKey0000000000000000000000000000000000000000000000000000000000000000000000";
    std::string interstitialAdUnitId = "3f9a1c7e5b2d8064";  // 16 hexadecimal digits
    std::string rewardedAdUnitId = "a41e9b07c3d5f286";
    // The install's attribution as the desktop attribution service reports it.
    std::string attributionNetwork = "Organic";
    std::string attributionCampaign;
    // The Google advertising id the desktop attribution service answers (may be empty).
    std::string advertisingId;
    // The desktop store fails every purchase ("storeFailPurchases": true).
    bool storeFailPurchases = false;
    // The testers' debug console with the game's debug options and the debug
    // displays ("debugOptions": true); off unless asked for.
    bool debugOptions = false;
    // Device facts: "NotReachable", "ReachableViaCarrierDataNetwork" or
    // "ReachableViaLocalAreaNetwork"; the model and system texts a device reports.
    std::string internetReachability = "ReachableViaLocalAreaNetwork";
    std::string deviceModel = "Quarry Headless Device";
    std::string operatingSystem = "Android OS 13 / API-33";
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
    // Copies the data folder, product name, application id, version and the
    // device facts into the application facts.
    void ApplyTo(ApplicationInfo& app) const;

    // "notificationHost" -> "QUARRY_NOTIFICATION_HOST" (a service's URL adds "_URL").
    static std::string EnvironmentName(const std::string& key);
};

}  // namespace engine
