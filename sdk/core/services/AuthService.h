#pragma once
// The game-side login: gathers the device's identifiers, runs the retrying
// login of the authentication client and tells subscribers once it succeeded.
#include <functional>
#include <memory>
#include <vector>

#include "base/Task.h"
#include "sdk/core/IDeviceIdFetcher.h"

namespace Tavro::Api::Core::Services {

class AuthService {
public:
    // A subscriber's identity is its shared pointer: removing takes out that pointer.
    using Handler = std::shared_ptr<std::function<void()>>;

    explicit AuthService(IDeviceIdFetcher* deviceIdFetcher);

    bool IsAuthenticated() const { return _isAuthenticated; }
    // Called at once (and not kept) when the login has already succeeded.
    void AddAuthenticated(const Handler& handler);
    void RemoveAuthenticated(const Handler& handler);

    base::Task<void> AuthenticateAsync();

    // Repairs for a device registered under a wrong device id; offered, nothing in this tree calls them.
    base::Task<bool> LogoutAndFixDeviceId();
    base::Task<bool> FixWrongDeviceId();

private:
    base::Task<void> EnsureAuthenticationAsync(std::string deviceId, std::string vendorId, std::string idfv);
    void OnAuthenticated();

    bool _isAuthenticated = false;
    std::vector<Handler> _authenticated;
    IDeviceIdFetcher* _deviceIdFetcher;
};

}  // namespace Tavro::Api::Core::Services
