#include "sdk/core/services/LoggerService.h"

#include <ctime>

#include "base/Format.h"
#include "base/Log.h"
#include "sdk/core/ApiUtil.h"
#include "sdk/core/Host.h"
#include "sdk/core/TavroApi.h"

namespace Tavro::Api::Core::Services {

namespace {
bool Authenticated() {
    auto auth = TavroApi::AuthenticationService();
    return auth && auth->IsAuthenticated();
}
}  // namespace

std::string LoggerService::RoundTripText(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    auto ticks = duration_cast<microseconds>(time.time_since_epoch()).count();
    auto secs = ticks / 1000000;
    auto micros = ticks % 1000000;
    if (micros < 0) {
        micros += 1000000;
        --secs;
    }
    std::time_t t = static_cast<std::time_t>(secs);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%06lld0Z", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<long long>(micros));
    return buffer;
}

base::Task<std::optional<Tavro::CoreModels::UserTag>> LoggerService::GetUserTag() {
    auto api = TavroApiClient::ApiUtil::UserTagApi();
    auto call = api->Get1Async();
    auto tag = co_await call;
    if (tag) base::LogInfo(base::Format("User Tag is : {0}", tag->ToString()));
    co_return tag;
}

void LoggerService::SetUserTag(std::optional<std::string> tag, std::optional<std::string> company) {
    if (!Authenticated()) {
        base::LogWarning("Cannot run SetUserTag. Authentication is not completed.");
        return;
    }
    auto task = TavroApiClient::ApiUtil::UserTagApi()->SaveAsync(tag, company);
    (void)task;  // its outcome is not observed
    base::LogInfo("User Tag Saved : " + tag.value_or(""));
}

base::Task<void> LoggerService::SendProfilerRecorderDataToServerAsync(
    std::optional<std::vector<std::optional<PerformanceLogFile>>> logfiles, std::function<void(bool)> onComplete) {
    if (!Authenticated()) {
        base::LogWarning("Cannot run SendProfilerRecorderDataToServerAsync. Authentication is not completed.");
        co_return;
    }
    std::exception_ptr failure;
    try {
        if (!logfiles) throw base::ArgumentNullException("logfiles");
        for (const auto& file : *logfiles) {
            if (!file) {
                base::LogError("Profiler Recorder log returned null or empty!");
                co_return;
            }
            using P = Tavro::CoreModels::ProfilerLog::PlatformEnum;
            Tavro::CoreModels::ProfilerLog log(file->VersionName, file->VersionCode,
                                               Host::Current().Platform() == HostPlatform::Android ? P::ANDROID : P::IOS,
                                               file->DeviceModel, static_cast<double>(file->DeviceRAM),
                                               RoundTripText(file->Created_At), file->ProfilerDatas, file->EventDatas);
            auto api = TavroApiClient::ApiUtil::ProfilerApi();
            auto call = api->SaveAsync(log);
            co_await call;
        }
        base::LogInfo("Profiler log data has been sent successfully!");
        if (onComplete) onComplete(true);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        base::LogError(base::Format("{0} --> {1}", "SendProfilerRecorderDataToServerAsync",
                                    base::DescribeException(failure)));
        if (onComplete) onComplete(false);
    }
}

}  // namespace Tavro::Api::Core::Services
