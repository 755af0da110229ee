#pragma once
// The analytics and remote-configuration vendor service, as the game sees it:
// a dependency check, fetch with a cache age, activation, and the activated
// key/value set with its fetch time. Values are kept as their text; the typed
// views answer "none" where the text does not read as that type, so callers
// choose their own fallback.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Task.h"

namespace platform::remoteconfig {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

enum class DateTimeKind { Unspecified, Utc, Local };

// A wall-clock reading as the service reports it. For Local readings
// localOffsetMinutes is the zone offset (local = utc + offset).
struct ServiceTime {
    std::int64_t unixMicros = 0;
    DateTimeKind kind = DateTimeKind::Utc;
    std::int32_t localOffsetMinutes = 0;
};

class ConfigValue {
public:
    ConfigValue() = default;
    explicit ConfigValue(std::string text) : _text(std::move(text)) {}

    const std::string& StringValue() const { return _text; }
    // "true"/"1"/"yes"/"on" and "false"/"0"/"no"/"off"/"" (any case).
    std::optional<bool> BooleanValue() const;
    std::optional<std::int64_t> LongValue() const;
    std::optional<double> DoubleValue() const;

private:
    std::string _text;
};

using ConfigValues = std::vector<std::pair<std::string, ConfigValue>>;

class IRemoteConfigService {
public:
    virtual ~IRemoteConfigService() = default;
    virtual base::Task<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
    virtual base::Task<void> FetchAsync(std::chrono::seconds maxCacheAge) = 0;
    // Makes the last fetched set the active one; true when it changed anything.
    virtual base::Task<bool> ActivateAsync() = 0;
    virtual ConfigValues AllValues() const = 0;
    virtual ServiceTime LastFetchTime() const = 0;
};

// The current world's installed service (platform/Services.h); tests may also
// inject their own service into the manager.
std::shared_ptr<IRemoteConfigService> DefaultService();
void SetDefaultService(std::shared_ptr<IRemoteConfigService> service);

}  // namespace platform::remoteconfig
