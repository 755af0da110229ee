#pragma once
// The game's one source of remotely tuned values: fetches and activates the
// remote-configuration service's values at start, copies them into its own cache
// and answers typed reads from that cache, always with the caller's default.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Json.h"
#include "base/Log.h"
#include "base/Task.h"
#include "engine/Component.h"
#include "platform/remoteconfig/RemoteConfigService.h"

class RemoteConfigManager : public engine::Component {
public:
    using UtcTime = std::chrono::sys_time<std::chrono::microseconds>;

    bool IsReady = false;
    UtcTime LastFetchTimeUtc{};

    // The service behind the cache; when unset at the first fetch the process
    // default (platform::remoteconfig::DefaultService) is taken.
    std::shared_ptr<platform::remoteconfig::IRemoteConfigService> service;
    // Readiness of the analytics service. Unset: the registry's FirebaseManager
    // is asked when there is one; with neither the fetch does not wait.
    std::function<bool()> analyticsReady;

    void Initialize(bool forceRefresh);
    base::Task<void> RefreshAsync(bool forceRefresh);
    base::Task<void> InitializeAsync(bool forceRefresh);

    bool GetBool(const std::string& key, bool defaultValue) const;
    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    // Absent key or not ready: none (kept apart from an empty stored text).
    std::optional<std::string> GetString(const std::string& key) const;
    int GetInt(const std::string& key, int defaultValue) const;
    float GetFloat(const std::string& key, float defaultValue) const;

    static std::vector<int> ParseIntArray(const std::optional<std::string>& rcValue,
                                          const std::optional<std::vector<int>>& fallback);

    // T offers `void OverwriteFrom(const nlohmann::json&)` (members by exact
    // field name). The document is applied only when it reads whole.
    template <typename T>
    bool TryGetJson(const std::string& key, T& data) const {
        data = T{};
        auto text = GetString(key);
        if (!text) return false;
        try {
            T parsed{};
            parsed.OverwriteFrom(base::ParseJson<nlohmann::json>(*text));
            data = std::move(parsed);
            return true;
        } catch (const std::exception& e) {
            base::LogWarning("[RemoteConfig] JSON parse failed for key=" + key + ", err=" + e.what());
            return false;
        }
    }

    bool IsSegmentationReady() const;

    std::size_t CachedKeyCount() const { return _allValues.size(); }
    static std::string FormatRoundTrip(UtcTime time);

private:
    const platform::remoteconfig::ConfigValue* Find(const std::string& key) const;
    base::Task<void> EnsureServiceReadyAsync(platform::remoteconfig::IRemoteConfigService& svc);

    std::map<std::string, platform::remoteconfig::ConfigValue> _allValues;
    bool _bootstrapped = false;
    bool _initializing = false;
};
