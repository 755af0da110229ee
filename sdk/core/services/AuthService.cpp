/*
 * Logs the device in and tells subscribers about it. AuthenticateAsync collects three identifiers
 * from the fetcher and passes them to EnsureAuthenticationAsync, which builds the registration
 * request and leaves the retries to the authentication client. That client's success callback
 * leads to OnAuthenticated, which sets the flag and calls the handlers. The two repair methods
 * change or drop the stored user and can run the same login again.
 */
#include "sdk/core/services/AuthService.h"

#include <chrono>

#include "base/Errors.h"
#include "base/Format.h"
#include "base/Log.h"
#include "sdk/core/ApiUtil.h"
#include "sdk/core/AuthErrors.h"
#include "sdk/core/Delays.h"
#include "sdk/core/GameHooks.h"
#include "sdk/core/Host.h"

namespace Tavro::Api::Core::Services {

namespace {
constexpr const char* kMigrateKey = "migrate_authentication_fix";

// Callers can use the result without a check, since a missing client ends in an exception here.
std::shared_ptr<TavroApiClient::Authentication> RequireAuthentication() {
    auto auth = TavroApiClient::ApiUtil::Authentication();
    if (!auth) throw base::NullReferenceException();
    return auth;
}
}  // namespace

AuthService::AuthService(IDeviceIdFetcher* deviceIdFetcher) : _deviceIdFetcher(deviceIdFetcher) {}

void AuthService::AddAuthenticated(const Handler& handler) {
    if (!handler || !*handler) return;
    if (_isAuthenticated) {
        (*handler)();
        return;
    }
    _authenticated.push_back(handler);
}

// Searches from the back, so of a handler added twice the later entry goes. A reverse iterator's
// base is one element further on, hence the std::next: with A, B, A stored, removing A erases
// index 2 and leaves A, B.
void AuthService::RemoveAuthenticated(const Handler& handler) {
    for (auto it = _authenticated.rbegin(); it != _authenticated.rend(); ++it) {
        if (*it == handler) {
            _authenticated.erase(std::next(it).base());
            return;
        }
    }
}

void AuthService::OnAuthenticated() {
    base::LogInfo("AuthService \u2192 Raising Authenticated event...");
    // The flag is set before the handlers run, so a handler added by one of them is called at
    // once. The loop uses a copy because a handler may add or remove subscribers, which would
    // invalidate iterators into the list.
    _isAuthenticated = true;
    auto snapshot = _authenticated;
    for (auto& h : snapshot) (*h)();
}

base::Task<void> AuthService::AuthenticateAsync() {
    auto& host = Host::Current();
    // The key is deleted along with the logout, so the forced logout isn't repeated at each login.
    if (host.HasPreference(kMigrateKey)) {
        host.DeletePreference(kMigrateKey);
        RequireAuthentication()->Logout();
        auto pause = AuthClient::Delays::Wait(std::chrono::milliseconds(100));
        co_await pause;
    }
    if (!_deviceIdFetcher) throw base::NullReferenceException();
    auto deviceIdTask = _deviceIdFetcher->GetDeviceId();
    std::string deviceId = co_await deviceIdTask;
    auto vendorIdTask = _deviceIdFetcher->GetVendorId();
    std::string vendorId = co_await vendorIdTask;
    auto idfvTask = _deviceIdFetcher->GetIdfv();
    std::string idfv = co_await idfvTask;
    auto login = EnsureAuthenticationAsync(std::move(deviceId), std::move(vendorId), std::move(idfv));
    co_await login;
}

base::Task<void> AuthService::EnsureAuthenticationAsync(std::string deviceId, std::string vendorId, std::string idfv) {
    auto& host = Host::Current();
    const std::string model = host.DeviceModel();
    using Request = Tavro::BAuthServer::Model::UserRegistrationRequest;
    auto request = std::make_shared<Request>(model, model, host.OperatingSystem(), deviceId, vendorId,
                                             Request::PlatformEnum::ANDROID, idfv);
    auto auth = RequireAuthentication();
    // Captures this, so the service must live until the login has ended.
    TavroApiClient::Authentication::Callback onSuccess = [this] { OnAuthenticated(); };
    auto login = auth->EnsureAuthenticatedWithRetry(request, 5, 1000, onSuccess, {});
    co_await login;
    base::LogInfo(base::Format("Authenticated : {0}", base::BoolText(auth->Authenticated())));
}

base::Task<bool> AuthService::LogoutAndFixDeviceId() {
    auto auth = RequireAuthentication();
    // A user without a device id compares as empty text and is left alone. The result is true only
    // when the user was logged out and the new login has run.
    if (auth->User().DeviceId.value_or("") != "00000000-0000-0000-0000-000000000000") co_return false;
    auth->Logout();
    auto& host = Host::Current();
    host.DeletePreference(GameHooks::AttributionSource().AdjustAdIdPpKey());
    host.SavePreferences();
    auto login = AuthenticateAsync();
    co_await login;
    co_return true;
}

base::Task<bool> AuthService::FixWrongDeviceId() {
    auto auth = RequireAuthentication();
    auto user = auth->User();
    if (user.DeviceId != auth->User().VendorAdId) co_return false;
    auto& host = Host::Current();
    host.DeletePreference(GameHooks::AttributionSource().AdjustAdIdPpKey());
    host.SavePreferences();
    // A coroutine can't await inside a catch block, so the exception is kept and the new login
    // happens after it.
    std::exception_ptr failure;
    try {
        auto freshTask = _deviceIdFetcher->GetDeviceId();
        std::string fresh = co_await freshTask;
        auto api = TavroApiClient::ApiUtil::UserApi();
        // The backend is updated first. If that fails, the stored user keeps its old id and the
        // two still agree.
        auto update = api->UpdateDeviceIdAsync(fresh);
        co_await update;
        auto stored = auth->User();
        stored.DeviceId = fresh;
        auth->SaveUser(stored);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        base::LogError(base::DescribeException(failure));
        auto status = TavroApiClient::HttpStatusOf(failure);
        // Only a 409 (conflict) leads to a logout and a new login; other failures are just logged.
        // True therefore means that the ids matched and a repair was tried, not that it succeeded.
        if (status && *status == 409) {
            auth->Logout();
            auto login = AuthenticateAsync();
            co_await login;
        }
    }
    co_return true;
}

}  // namespace Tavro::Api::Core::Services
