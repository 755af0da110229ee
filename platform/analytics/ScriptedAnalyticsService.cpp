/*
 * Records events and user properties in memory and lets a test decide when dependency checks
 * finish. While checks are held, each one leaves a pending task, and AnswerDependencyChecks
 * completes the waiting ones together by the chosen delivery. Last and LastText look from the end
 * of the record, so a test sees the latest event of a name.
 */
#include "platform/analytics/ScriptedAnalyticsService.h"

namespace platform::analytics {

base::Task<DependencyStatus> ScriptedAnalyticsService::CheckAndFixDependenciesAsync() {
    if (!holdDependencyChecks) return ScriptedRemoteConfigService::CheckAndFixDependenciesAsync();
    // The held path bypasses the base method, so it counts the check itself.
    ++dependencyChecks;
    _heldChecks.emplace_back();
    return _heldChecks.back().Task();
}

bool ScriptedAnalyticsService::AnswerDependencyChecks(DependencyStatus status, Delivery delivery) {
    if (_heldChecks.empty()) return false;
    // Emptied before the answers go out, so a check made during delivery waits for the next call.
    auto held = std::move(_heldChecks);
    _heldChecks.clear();
    Deliver(delivery, [held, status]() mutable {
        for (auto& check : held) check.TrySetResult(status);
    });
    return true;
}

void ScriptedAnalyticsService::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    events.push_back({name, parameters});
}

void ScriptedAnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
    userProperties.emplace_back(name, value);
}

std::vector<std::string> ScriptedAnalyticsService::EventNames() const {
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.name);
    return names;
}

std::optional<ScriptedAnalyticsService::Event> ScriptedAnalyticsService::Last(const std::string& name) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->name == name) return *it;
    return std::nullopt;
}

std::optional<std::string> ScriptedAnalyticsService::LastText(const std::string& name, const std::string& parameter) const {
    auto event = Last(name);
    if (!event) return std::nullopt;
    // A parameter held as a number counts as missing, and earlier events of the name are not
    // searched.
    for (const auto& p : event->parameters)
        if (p.name == parameter)
            if (const auto* text = std::get_if<std::string>(&p.value)) return *text;
    return std::nullopt;
}

}  // namespace platform::analytics
