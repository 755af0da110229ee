#pragma once
// Test stand-in: the scripted remote-configuration service plus a record of
// every event and user property. The dependency check answers at once with
// `dependencyStatus` unless held; a held check is answered by the test, on the
// main thread or on a worker thread (as the vendor's task system answers).
#include <optional>
#include <string>
#include <vector>

#include "platform/Services.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/remoteconfig/ScriptedRemoteConfigService.h"

namespace platform::analytics {

class ScriptedAnalyticsService : public remoteconfig::ScriptedRemoteConfigService, public IAnalyticsService {
public:
    struct Event {
        std::string name;
        std::vector<Parameter> parameters;
    };
    std::vector<Event> events;
    std::vector<std::pair<std::string, std::string>> userProperties;
    bool holdDependencyChecks = false;

    base::Task<DependencyStatus> CheckAndFixDependenciesAsync() override;
    // Answers every held check; false when none was held.
    bool AnswerDependencyChecks(DependencyStatus status, Delivery delivery = Delivery::Inline);

    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;

    // Names of the events logged so far, in order.
    std::vector<std::string> EventNames() const;
    // The last event of that name; none when there is none.
    std::optional<Event> Last(const std::string& name) const;
    // The text of parameter `parameter` of the last event `name`; none when either is missing.
    std::optional<std::string> LastText(const std::string& name, const std::string& parameter) const;

private:
    std::vector<base::TaskCompletionSource<DependencyStatus>> _heldChecks;
};

}  // namespace platform::analytics
