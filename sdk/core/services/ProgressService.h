#pragma once
// Reports won levels and rewarded-advertisement streaks to the level-progress
// service in the background; the game never waits and never sees a failure.
#include <memory>

#include "base/Task.h"
#include "sdk/services/BLevelApi/Api/ProgressLogRestControllerV2Api.h"

namespace Tavro::Api::Core::Services {

class IProgressService {
public:
    virtual ~IProgressService() = default;
    virtual base::Task<void> SendLevelCompleteEventAsync(int level) = 0;
    virtual base::Task<void> SendExtraLevelCompleteEventAsync(int level) = 0;
    virtual base::Task<void> SendRewardedWatchedInfoEventAsync(int rewardCount) = 0;
};

class ProgressService : public IProgressService {
public:
    // Builds its client now: it keeps the access token of this moment.
    ProgressService();

    base::Task<void> SendLevelCompleteEventAsync(int level) override;
    base::Task<void> SendExtraLevelCompleteEventAsync(int level) override;
    base::Task<void> SendRewardedWatchedInfoEventAsync(int rewardCount) override;

private:
    using LevelTypeEnum = Tavro::BLevelApi::Model::ProgressLog::LevelTypeEnum;

    base::Task<void> Report(const char* operation, int value, LevelTypeEnum levelType);
    base::Task<void> SendData(int value, LevelTypeEnum levelType);

    std::shared_ptr<Tavro::BLevelApi::Api::ProgressLogRestControllerV2Api> _progressLogRestApi;
};

}  // namespace Tavro::Api::Core::Services
