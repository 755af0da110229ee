#pragma once
// Engine facts, preferences and the game's attribution manager as a test sets
// them, and a fresh client core context made of them with the in-process backend.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/core/CoreContext.h"
#include "sdk/core/GameHooks.h"
#include "sdk/core/Host.h"
#include "sdk/core/TavroApi.h"
#include "sdk/core/test/CoreTestSupport.h"
#include "sdk/core/test/FakeBackend.h"

namespace Tavro::Api::Core::Testing {

class FakeHost : public Tavro::Api::Core::IHost {
public:
    std::string dataPath;
    Tavro::Api::Core::HostPlatform platform = Tavro::Api::Core::HostPlatform::Android;
    std::string productName = "Quarry Raiders";
    std::map<std::string, std::string> prefs;
    // Counts SavePreferences calls; deleting a preference does not raise it.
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

// Plays both roles, so the source hands itself out as the id fetcher and one object records the
// requests.
class FakeAttribution : public Tavro::Api::Core::IAttributionSource, public Tavro::Api::Core::IDeviceIdFetcher {
public:
    // Names of the id requests in call order, for example GetDeviceId, then GetVendorId.
    std::vector<std::string> asked;
    std::string deviceId = "device-123", vendorId = "gaid-456", idfv;
    Tavro::Api::Core::AttributionInfo info{"Organic", "launch", "tracker-1"};
    std::function<void()> onFirstAsk;

    IDeviceIdFetcher* GetDeviceIdFetcher() override { return this; }
    Tavro::Api::Core::AttributionInfo GetAttributionInfos() override { return info; }
    std::string AdjustIDFV() override { return ""; }
    std::string AdjustAdIdPpKey() override { return "AdjustAdId"; }
    base::Task<std::string> GetDeviceId() override {
        // The hook runs before the request is recorded, and only if no id was asked for earlier; a
        // GetVendorId call first would keep it from running.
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

// A fresh core context over a host with `dataPath` as its data folder, the
// game's attribution manager, the in-process backend (none: the network) and
// recorded waits; it ends with the test.
class TestCore {
public:
    explicit TestCore(const std::string& dataPath, bool inProcessBackend = true)
        : host(MakeHost(dataPath)),
          backend(inProcessBackend ? std::make_shared<FakeBackend>() : nullptr),
          context({host, backend, delays.Provider(), {}}) {
        // The lambda holds this object's address, so a TestCore must stay where it was built.
        context.attribution = [this] { return &attribution; };
    }

    // Declaration order matters: the context is built last from the members above it and destroyed
    // first, while the fakes it refers to still exist.
    FakeDelays delays;
    FakeAttribution attribution;
    std::shared_ptr<FakeHost> host;
    std::shared_ptr<FakeBackend> backend;
    Tavro::Api::Core::CoreContext context;

private:
    // Static because it runs while members are still being built; the data folder is set before
    // the context sees the host.
    static std::shared_ptr<FakeHost> MakeHost(const std::string& dataPath) {
        auto h = std::make_shared<FakeHost>();
        h->dataPath = dataPath;
        return h;
    }
};

}  // namespace Tavro::Api::Core::Testing
