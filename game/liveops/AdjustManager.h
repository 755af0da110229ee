#pragma once
// Drives the install-attribution service: configures and starts it near the
// end of start-up, ends its first-session delay and with it starts the backend
// client (once per process), turns the install's attribution into analytics
// user properties and then refetches remote configuration until the user's
// segmentation has arrived, keeps the attribution for the backend's progress
// reports, and serves the backend's login the device identifiers.
#include <memory>
#include <optional>
#include <string>

#include "base/Task.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "platform/attribution/AttributionService.h"

class RemoteConfigManager;

namespace Game::Scripts::SDK {

class FirebaseManager;

struct AttributionInfo {
    std::string Network;
    std::string Campaign;
    std::string Channel;
};

class AdjustManager : public engine::Component {
public:
    static constexpr const char* PP_ATTR_LOGGED = "pp_attr_logged";
    static constexpr const char* PP_NET_NAME = "pp_attr_network";
    static constexpr const char* AdjustAdIdPpKey = "AdjustAdId";
    static constexpr const char* AdjustIDFVPpKey = "AdjustIDFV";
    static constexpr const char* AdjustPpKeyNetwork = "Adj_Network_Info";
    static constexpr const char* AdjustPpKeyCampaign = "Adj_Campaign_Info";
    static constexpr const char* AdjustPpKeyTrackerName = "Adj_TrackerName_Info";
    static constexpr int kIdentifierAttempts = 10;
    static constexpr float kIdentifierRetrySeconds = 2.0f;
    static constexpr int kRefetchTries = 5;

    // Scene values: test mode applies a fixed fake attribution and writes the test log lines.
    bool useTestAttribution = false;
    std::string testAdjustNetwork = "Test";
    std::string testAdjustCampaign = "debug_campaign_01";
    // Unset: the world's installed attribution service.
    std::shared_ptr<platform::attribution::IAttributionService> service;

    void Initialize(RemoteConfigManager* rcm, FirebaseManager* firebase);
    // Ends the service's first-session delay and starts the backend client, once per process.
    void EndFirstSessionDelay();
    // Never fails: fixed texts when nothing is known, an error triple on a failure.
    AttributionInfo GetAttributionInfos();
    void OnAttributionChanged(const std::optional<platform::attribution::Attribution>& attribution);

    // The device-id source of the backend's login (awaited in this order).
    base::Task<std::string> GetDeviceId();
    base::Task<std::string> GetVendorId();
    base::Task<std::string> GetIdfv();

    std::string AdjustAdId() const;
    void AdjustAdId(const std::string& value);
    std::string AdjustIDFV() const;
    void AdjustIDFV(const std::string& value);
    static std::string NetworkInfo();
    static void NetworkInfo(const std::string& value);
    static std::string CampaignInfo();
    static void CampaignInfo(const std::string& value);
    static std::string TrackerNameInfo();
    static void TrackerNameInfo(const std::string& value);
    static bool AttributionLogged();
    static void AttributionLogged(bool value);
    static std::string AttributionNetwork();
    static void AttributionNetwork(const std::optional<std::string>& value);
    static bool HasNetworkInfo();

    // "Some Network Installs" -> "SomeNetwork"; a missing network is "".
    static std::string NormalizeNetwork(const std::optional<std::string>& network);

private:
    void ConfigureAdjust();
    void ApplyAttribution(const std::optional<std::string>& network, const std::optional<std::string>& campaign,
                          const std::string& source);
    engine::Routine CoRefetchUntilSegmentReady(std::string normalizedNetwork);
    void SendTestAttribution();
    void TestLog(const std::string& message) const;

    base::Task<std::string> GetAdjustIdAsync();
    base::Task<std::string> GetGoogleAdIdAsync();
    base::Task<std::string> GetAdjustIDFAAsync();
    base::Task<std::string> GetAdjustIDFVAsync();
    base::Task<std::string> GetCachedOrFetchAdjustIdAsync();
    base::Task<std::string> GetVendorIdAsync();
    base::Task<std::string> GetCachedOrFetchAdjustIDFVAsync();
    // Asks the service through `request` until it answers a non-empty text, which is kept under `key`.
    base::Task<std::string> CachedOrFetch(std::string key, base::Task<std::string> (AdjustManager::*request)(),
                                          std::string failureLog);
    base::Task<std::string> Ask(void (platform::attribution::IAttributionService::*getter)(platform::attribution::TextCallback));
    std::shared_ptr<platform::attribution::IAttributionService> Service() const;

    engine::Ref<RemoteConfigManager> _rcm;
    engine::Ref<FirebaseManager> _firebase;
    bool _isRefetching = false;
};

}  // namespace Game::Scripts::SDK
