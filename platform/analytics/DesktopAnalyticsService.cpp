/*
 * Turns events and user properties into JSON lines and leaves remote configuration to its base
 * class. LogEvent and SetUserProperty each build one ordered object, stamp it with the game clock
 * and hand the text to Append. Append opens the file anew for each line, so a failed open loses
 * that line with a warning and the next call tries again.
 */
#include "platform/analytics/DesktopAnalyticsService.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "engine/Engine.h"
#include "engine/Time.h"

namespace platform::analytics {

namespace {
// 2500000 microseconds give 2.5; without a world the stamp is 0.
double GameSeconds() { return engine::HasWorld() ? static_cast<double>(engine::Time::timeMicros()) / 1e6 : 0.0; }
}  // namespace

DesktopAnalyticsService::DesktopAnalyticsService(const std::filesystem::path& dataDir)
    : DesktopRemoteConfigService(dataDir / remoteconfig::DesktopRemoteConfigService::kFileName),
      _events(dataDir / kFileName) {}

base::Task<DependencyStatus> DesktopAnalyticsService::CheckAndFixDependenciesAsync() {
    return DesktopRemoteConfigService::CheckAndFixDependenciesAsync();
}

void DesktopAnalyticsService::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    for (const auto& p : parameters) {
        nlohmann::ordered_json entry;
        entry["name"] = p.name;
        entry["type"] = TypeName(p);
        // Visiting keeps the value's own JSON type: an integer 40 is written as 40, not as text.
        std::visit([&](const auto& v) { entry["value"] = v; }, p.value);
        params.push_back(std::move(entry));
    }
    nlohmann::ordered_json line;
    line["event"] = name;
    line["params"] = std::move(params);
    line["gameTime"] = GameSeconds();
    // Invalid UTF-8 is replaced, as it would otherwise make dump throw; the -1 keeps the object on
    // one line.
    Append(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void DesktopAnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
    nlohmann::ordered_json line;
    line["userProperty"] = name;
    line["value"] = value;
    line["gameTime"] = GameSeconds();
    Append(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void DesktopAnalyticsService::Append(const std::string& line) {
    std::ofstream out(_events, std::ios::app | std::ios::binary);
    if (!out) {
        base::LogWarning("[DesktopAnalytics] cannot write " + _events.string());
        return;
    }
    out << line << '\n';
}

}  // namespace platform::analytics
