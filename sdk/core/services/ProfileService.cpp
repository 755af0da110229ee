#include "sdk/core/services/ProfileService.h"

#include "base/Format.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "sdk/core/ApiUtil.h"
#include "sdk/core/CoreContext.h"

namespace Tavro::Api::Core::Services {

std::shared_ptr<Tavro::BProfileApi::Api::ProfileRestControllerApi> ProfileService::Api() {
    auto& shared = CoreContext::Current().profileApi;
    if (!shared) shared = TavroApiClient::ApiUtil::ProfileApi();
    return shared;
}

ProfileService::ProfileService() { (void)InitializeProfile(); }

void ProfileService::AddProfileUpdated(const Handler& handler) {
    if (handler && *handler) _profileUpdated.push_back(handler);
}

void ProfileService::RemoveProfileUpdated(const Handler& handler) {
    for (auto it = _profileUpdated.rbegin(); it != _profileUpdated.rend(); ++it) {
        if (*it == handler) {
            _profileUpdated.erase(std::next(it).base());
            return;
        }
    }
}

void ProfileService::Notify(const std::shared_ptr<ProfileModel>& profile) {
    auto snapshot = _profileUpdated;
    for (auto& h : snapshot) (*h)(profile);
}

base::Task<void> ProfileService::InitializeProfile() {
    base::LogInfo("ProfileService \u2192 Setting profile...");
    // The answer is taken where it arrives and handed to the caller's scheduler as a plain
    // action. This frame then ends at once: a hop of the frame itself would be lost, and the
    // frame with it, when the world ends first and drops its queue undrained. The guards keep
    // a late answer away from a service that is gone (tests end worlds) and from a scheduler
    // that ended with its world (the program's world ends while a request may be under way).
    base::IScheduler* scheduler = base::CurrentScheduler();
    const base::SchedulerRef back(scheduler);
    std::weak_ptr<bool> alive = _alive;
    std::shared_ptr<ProfileModel> result;
    std::exception_ptr failure;
    try {
        auto api = Api();
        auto call = api->GetAsync();
        result = co_await call.ResumeInline();
    } catch (...) {
        failure = std::current_exception();
    }
    auto finish = [this, alive, result, failure] {
        if (failure) {
            base::LogError(base::DescribeException(failure));
        } else if (result && !alive.expired()) {
            base::LogInfo(base::Format("ProfileService \u2192 Set profile... {0}", result->ToString()));
            Profile = result;
            Notify(result);
        }
    };
    if (scheduler && scheduler != base::CurrentScheduler()) back.Post(std::move(finish));
    else finish();
}

base::Task<void> ProfileService::UpdateProfile() {
    auto api = Api();
    auto call = api->UpdateAsync(Profile);
    auto result = co_await call;
    Profile = result;
    Notify(result);
}

}  // namespace Tavro::Api::Core::Services
