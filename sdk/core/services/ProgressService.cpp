/*
 * Turns three kinds of progress event into one request shape, a number plus a level type, and
 * posts it through a client built with the service. The public methods only pick the type; Report
 * checks the login and starts SendData, which builds the log entry, awaits the answer and turns a
 * failure into log lines. The task a caller gets is already complete, so it says nothing about
 * delivery.
 */
#include "sdk/core/services/ProgressService.h"

#include "base/Format.h"
#include "base/Log.h"
#include "sdk/core/ApiUtil.h"
#include "sdk/core/AuthErrors.h"
#include "sdk/core/GameHooks.h"
#include "sdk/core/TavroApi.h"

namespace Tavro::Api::Core::Services {

using Tavro::BLevelApi::Model::ProgressLog;

ProgressService::ProgressService() : _progressLogRestApi(TavroApiClient::ApiUtil::ProgressLogApi()) {}

base::Task<void> ProgressService::SendLevelCompleteEventAsync(int level) {
    return Report("SendLevelCompleteEventAsync", level, ProgressLog::LevelTypeEnum::TYPE1);
}
base::Task<void> ProgressService::SendExtraLevelCompleteEventAsync(int level) {
    return Report("SendExtraLevelCompleteEventAsync", level, ProgressLog::LevelTypeEnum::TYPE2);
}
// The count travels in the same value field as a level number: a streak of 3 is sent as value 3
// with TYPE5.
base::Task<void> ProgressService::SendRewardedWatchedInfoEventAsync(int rewardCount) {
    return Report("SendRewardedWatchedInfoEventAsync", rewardCount, ProgressLog::LevelTypeEnum::TYPE5);
}

base::Task<void> ProgressService::Report(const char* operation, int value, LevelTypeEnum levelType) {
    auto auth = TavroApi::AuthenticationService();
    // An event raised before the login completes is dropped with a warning, not queued for later.
    if (!auth || !auth->IsAuthenticated()) {
        base::LogWarning(std::string("Cannot run ") + operation + ". Authentication is not completed.");
        return base::CompletedTask();
    }
    (void)SendData(value, levelType);  // runs on by itself; its failures are logged there
    return base::CompletedTask();
}

base::Task<void> ProgressService::SendData(int value, LevelTypeEnum levelType) {
    std::exception_ptr failure;
    try {
        auto info = GameHooks::AttributionSource().GetAttributionInfos();
        auto log = std::make_shared<ProgressLog>(value, levelType, ProgressLog::PlatformEnum::ANDROID, info.Network,
                                                 info.Campaign, info.Channel);
        // This copy keeps the client alive in the coroutine frame while the request is pending;
        // after the await no member is touched.
        auto api = _progressLogRestApi;
        auto call = api->SubmitProgressWithHttpInfoAsync(log);
        co_await call;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    const std::string type = base::EnumName(levelType);
    const std::string text = base::ExceptionText(failure);
    // An answer with an HTTP status gets a second line with status and body; other failures get
    // one line.
    if (auto status = TavroApiClient::HttpStatusOf(failure)) {
        base::LogError(base::Format("[TavroAPI] Exception ProgressLog send failed (type={0}, value={1}): {2}", type,
                                    value, text));
        base::LogError(base::Format("[TavroAPI] ProgressLogException : {0} - {1}", *status,
                                    TavroApiClient::ResponseContentOf(failure)));
    } else {
        base::LogError(
            base::Format("[TavroAPI] ProgressLog send failed (type={0}, value={1}): {2}", type, value, text));
    }
}

}  // namespace Tavro::Api::Core::Services
