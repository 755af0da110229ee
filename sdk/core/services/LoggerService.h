#pragma once
// Diagnostics towards the backend: the user's tag and profiler recordings.
// Offered to game code through the facade; only the sample component calls it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/DateTime.h"
#include "base/Task.h"
#include "sdk/services/BConfigApi/Model/EventDataLogEntry.h"
#include "sdk/services/BConfigApi/Model/PerformanceLogEntry.h"
#include "sdk/services/BUserApi/Model/UserTag.h"

namespace Tavro::Api::Core::Services {

// One performance recording, as the game hands it to the upload.
struct PerformanceLogFile {
    std::optional<std::string> VersionName;
    int VersionCode = 0;
    std::string Platform;
    base::DateTime Created_At;
    std::optional<std::string> DeviceModel;
    int DeviceRAM = 0;
    std::optional<std::vector<std::shared_ptr<Tavro::BConfigApi::Model::PerformanceLogEntry>>> ProfilerDatas =
        std::vector<std::shared_ptr<Tavro::BConfigApi::Model::PerformanceLogEntry>>{};
    std::optional<std::vector<std::shared_ptr<Tavro::BConfigApi::Model::EventDataLogEntry>>> EventDatas =
        std::vector<std::shared_ptr<Tavro::BConfigApi::Model::EventDataLogEntry>>{};
};

class LoggerService {
public:
    base::Task<std::shared_ptr<Tavro::BUserApi::Model::UserTag>> GetUserTag();
    void SetUserTag(std::optional<std::string> tag, std::optional<std::string> company);
    base::Task<void> SendProfilerRecorderDataToServerAsync(
        std::optional<std::vector<std::optional<PerformanceLogFile>>> logfiles, std::function<void(bool)> onComplete);
};

}  // namespace Tavro::Api::Core::Services
