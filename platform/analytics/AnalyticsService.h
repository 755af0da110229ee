#pragma once
// The analytics half of the analytics and remote-configuration vendor service:
// the dependency check it shares with remote configuration, events with typed
// parameters and user properties. The vendor types parameter values as text,
// 64-bit integer or double.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/Task.h"
#include "platform/remoteconfig/RemoteConfigService.h"

namespace platform::analytics {

using remoteconfig::DependencyStatus;

struct Parameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;
};
// "string", "long" or "double".
const char* TypeName(const Parameter& parameter);

// The event the service's own login report carries.
inline constexpr char kLoginEvent[] = "login";

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    // May answer on a worker thread, as the vendor's task system does.
    virtual base::Task<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
    virtual void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

std::shared_ptr<IAnalyticsService> DefaultService();

}  // namespace platform::analytics
