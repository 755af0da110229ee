/*
 * Sends user tags and profiler logs to the backend through API clients obtained from ApiUtil.
 * Setting a tag and uploading logs first require a finished login and otherwise only log a
 * warning. Setting a tag doesn't wait for its request, while the upload awaits each file and
 * reports the outcome through a callback.
 */
#include "sdk/core/services/LoggerService.h"

#include "base/Format.h"
#include "base/Log.h"
#include "sdk/core/ApiUtil.h"
#include "sdk/core/Host.h"
#include "sdk/core/TavroApi.h"

namespace Tavro::Api::Core::Services {

namespace {
// A missing authentication service counts as not logged in.
bool Authenticated() {
    auto auth = TavroApi::AuthenticationService();
    return auth && auth->IsAuthenticated();
}

// Holds the client for as long as its request runs; the outcome stays in the task.
base::Task<void> SaveTag(std::shared_ptr<Tavro::BUserApi::Api::UserTagRestControllerApi> api,
                         std::optional<std::string> tag, std::optional<std::string> company) {
    auto save = api->SaveAsync(std::move(tag), std::move(company));
    co_await save.ResumeInline();
}
}  // namespace

// Has no login check of its own. A null tag is returned as it is and only skips the log line;
// request errors reach the caller.
base::Task<std::shared_ptr<Tavro::BUserApi::Model::UserTag>> LoggerService::GetUserTag() {
    auto api = TavroApiClient::ApiUtil::UserTagApi();
    auto call = api->Get1Async();
    auto tag = co_await call;
    if (tag) base::LogInfo(base::Format("User Tag is : {0}", tag->ToString()));
    co_return tag;
}

void LoggerService::SetUserTag(std::optional<std::string> tag, std::optional<std::string> company) {
    // Without a login the tag is dropped, not kept for later, so the caller has to set it again.
    if (!Authenticated()) {
        base::LogWarning("Cannot run SetUserTag. Authentication is not completed.");
        return;
    }
    (void)SaveTag(TavroApiClient::ApiUtil::UserTagApi(), tag, company);  // its outcome is not observed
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
        // Thrown inside the try so that a missing list takes the same path as a failed request: it
        // is logged and onComplete gets false.
        if (!logfiles) throw base::ArgumentNullException("logfiles");
        // Files are sent one after another and the first failure stops the rest. If the second of
        // three fails, the first is already sent, the third is not, and onComplete gets false. An
        // empty list sends nothing and reports true.
        for (const auto& file : *logfiles) {
            if (!file) {
                base::LogError("Profiler Recorder log returned null or empty!");
                co_return;
            }
            using ProfilerLog = Tavro::BConfigApi::Model::ProfilerLog;
            // Any platform other than Android is reported as IOS.
            auto log = std::make_shared<ProfilerLog>(
                file->VersionName, file->VersionCode,
                Host::Current().Platform() == HostPlatform::Android ? ProfilerLog::PlatformEnum::ANDROID
                                                                     : ProfilerLog::PlatformEnum::IOS,
                file->DeviceModel, static_cast<double>(file->DeviceRAM), file->Created_At, file->ProfilerDatas,
                file->EventDatas);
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
                                    base::ExceptionText(failure)));
        if (onComplete) onComplete(false);
    }
}

}  // namespace Tavro::Api::Core::Services
