#pragma once
// Engine facts, preferences and the game's attribution manager, as a test sets them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/core/GameHooks.h"
#include "sdk/core/Host.h"
#include "sdk/core/TavroApi.h"
#include "sdk/core/TavroUtil.h"

namespace coretest {

class FakeHost : public Tavro::Api::Core::IHost {
public:
    std::string dataPath;
    Tavro::Api::Core::HostPlatform platform = Tavro::Api::Core::HostPlatform::Android;
    std::string productName = "Quarry Raiders";
    std::map<std::string, std::string> prefs;
    int saves = 0;

    std::string PersistentDataPath() override { return dataPath; }
    Tavro::Api::Core::HostPlatform Platform() override { return platform; }
    bool IsEditor() override { return false; }
    std::string ProductName() override { return productName; }
    std::string DeviceModel() override { return "Pixel 7"; }
    std::string OperatingSystem() override { return "Android OS 13 / API-33"; }
    bool HasPreference(const std::string& key) override { return prefs.count(key) > 0; }
    void DeletePreference(const std::string& key) override { prefs.erase(key); }
    void SavePreferences() override { ++saves; }
};

class FakeAttribution : public Tavro::Api::Core::IAttributionSource, public Tavro::Api::Core::IDeviceIdFetcher {
public:
    std::vector<std::string> asked;
    std::string deviceId = "device-123", vendorId = "gaid-456", idfv;
    Tavro::Api::Core::AttributionInfo info{"Organic", "launch", "tracker-1"};
    std::function<void()> onFirstAsk;

    IDeviceIdFetcher* GetDeviceIdFetcher() override { return this; }
    Tavro::Api::Core::AttributionInfo GetAttributionInfos() override { return info; }
    std::string AdjustIDFV() override { return ""; }
    std::string AdjustAdIdPpKey() override { return "AdjustAdId"; }
    base::Task<std::string> GetDeviceId() override {
        if (onFirstAsk && asked.empty()) onFirstAsk();
        asked.push_back("GetDeviceId");
        return base::Task<std::string>::FromResult(deviceId);
    }
    base::Task<std::string> GetVendorId() override {
        asked.push_back("GetVendorId");
        return base::Task<std::string>::FromResult(vendorId);
    }
    base::Task<std::string> GetIdfv() override {
        asked.push_back("GetIdfv");
        return base::Task<std::string>::FromResult(idfv);
    }
};

// Installs host and attribution, and leaves no facade behind.
class GameScope {
public:
    explicit GameScope(const std::string& dataPath) : host(std::make_shared<FakeHost>()) {
        host->dataPath = dataPath;
        Tavro::Api::Core::Host::Set(host);
        Tavro::Api::Core::GameHooks::SetAttributionSource([this] { return &attribution; });
        Tavro::Utilities::TavroUtil::SetBuildPlatform(false, true, false);
        Tavro::Api::Core::TavroApi::ResetForTesting();
    }
    ~GameScope() {
        Tavro::Api::Core::TavroApi::ResetForTesting();
        Tavro::Api::Core::GameHooks::SetAttributionSource({});
        Tavro::Api::Core::Host::Set(nullptr);
        Tavro::Utilities::TavroUtil::SetBuildPlatform(false, true, false);
    }
    std::shared_ptr<FakeHost> host;
    FakeAttribution attribution;
};

}  // namespace coretest
