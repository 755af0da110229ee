#include "sdk/core/services/ProfileService.h"

#include "base/Format.h"
#include "base/Log.h"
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
    // The facade keeps the service for the life of the process; the guard keeps
    // a late answer away from a service that is gone (tests end worlds).
    std::weak_ptr<bool> alive = _alive;
    std::exception_ptr failure;
    try {
        auto api = Api();
        auto call = api->GetAsync();
        auto result = co_await call;
        if (result && !alive.expired()) {
            base::LogInfo(base::Format("ProfileService \u2192 Set profile... {0}", result->ToString()));
            Profile = result;
            Notify(result);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) base::LogError(base::DescribeException(failure));
}

base::Task<void> ProfileService::UpdateProfile() {
    auto api = Api();
    auto call = api->UpdateAsync(Profile);
    auto result = co_await call;
    Profile = result;
    Notify(result);
}

}  // namespace Tavro::Api::Core::Services
