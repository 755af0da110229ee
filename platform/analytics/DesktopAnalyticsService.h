#pragma once
// Desktop stand-in for the runner: remote configuration as the desktop
// remote-configuration stand-in reads it, and every event and user property
// appended to a file of JSON lines, one object a line:
//   {"event":"c_StartLevel","params":[{"name":"level_id","type":"string","value":"0001"},...],"gameTime":2.5}
//   {"userProperty":"user_network","value":"c_adj_Organic","gameTime":3.25}
// Game time is the world's game clock in seconds when the call came.
#include <filesystem>

#include "platform/analytics/AnalyticsService.h"
#include "platform/remoteconfig/DesktopRemoteConfigService.h"

namespace platform::analytics {

class DesktopAnalyticsService : public remoteconfig::DesktopRemoteConfigService, public IAnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // `dataDir` holds both the remote-configuration file and the event file.
    explicit DesktopAnalyticsService(const std::filesystem::path& dataDir);

    base::Task<DependencyStatus> CheckAndFixDependenciesAsync() override;
    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;

private:
    void Append(const std::string& line);
    std::filesystem::path _events;
};

}  // namespace platform::analytics
