#pragma once
// Diagnostics towards the backend: the user's tag and profiler recordings.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Task.h"
#include "sdk/core/CoreModels.h"

namespace Tavro::Api::Core::Services {

struct PerformanceLogFile {
    std::optional<std::string> VersionName;
    int VersionCode = 0;
    std::string Platform;
    std::chrono::system_clock::time_point Created_At{};
    std::optional<std::string> DeviceModel;
    int DeviceRAM = 0;
    std::optional<std::vector<Tavro::CoreModels::PerformanceLogEntry>> ProfilerDatas =
        std::vector<Tavro::CoreModels::PerformanceLogEntry>{};
    std::optional<std::vector<Tavro::CoreModels::EventDataLogEntry>> EventDatas =
        std::vector<Tavro::CoreModels::EventDataLogEntry>{};
};

class LoggerService {
public:
    base::Task<std::optional<Tavro::CoreModels::UserTag>> GetUserTag();
    void SetUserTag(std::optional<std::string> tag, std::optional<std::string> company);
    base::Task<void> SendProfilerRecorderDataToServerAsync(
        std::optional<std::vector<std::optional<PerformanceLogFile>>> logfiles, std::function<void(bool)> onComplete);

    // The round-trip date-time text ("o"): 2024-05-01T10:20:30.0000000Z.
    static std::string RoundTripText(std::chrono::system_clock::time_point time);
};

}  // namespace Tavro::Api::Core::Services
