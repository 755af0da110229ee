#pragma once
// The game's one door to its backend. Init starts the login in the background;
// once it has finished, the four game-side services appear. A service that is
// not there (yet) is an empty pointer: callers test it. The facade lives in the
// core context, so a fresh context is a facade that was never started.
#include <memory>
#include <string>

#include "base/Task.h"
#include "sdk/core/IDeviceIdFetcher.h"
#include "sdk/core/services/AuthService.h"
#include "sdk/core/services/LoggerService.h"
#include "sdk/core/services/ProfileService.h"
#include "sdk/core/services/ProgressService.h"
#include "sdk/core/services/PurchaseService.h"

namespace Tavro::Api::Core {

class TavroApi {
public:
    // Throws "TavroApi is already initialized" on a second call. Within an
    // engine world it first takes the run settings (the services' base URLs,
    // the notification host) and starts the dispatcher. The fetcher must
    // outlive the backend's use (the game's attribution manager).
    static void Init(const std::string& gameId, IDeviceIdFetcher* deviceIdFetcher);

    // Each logs and throws "TavroApi is not initialized" before Init.
    static std::shared_ptr<Services::AuthService> AuthenticationService();
    static std::shared_ptr<Services::PurchaseService> PurchaseService();
    static std::shared_ptr<Services::ProgressService> ProgressService();
    static std::shared_ptr<Services::LoggerService> LoggerService();
    static std::shared_ptr<Services::ProfileService> ProfileService();

    // Whether Init has run in the live context (no log, no throw).
    static bool IsInitialized();

private:
    TavroApi() = default;
    static const TavroApi& RequireInstanceNotNull();
    base::Task<void> InitAsync(std::string gameId, IDeviceIdFetcher* deviceIdFetcher);

    std::shared_ptr<Services::ProgressService> _progressService;
    std::shared_ptr<Services::PurchaseService> _purchaseService;
    std::shared_ptr<Services::AuthService> _authService;
    std::shared_ptr<Services::LoggerService> _loggerService;
    std::shared_ptr<Services::ProfileService> _profileService;
};

}  // namespace Tavro::Api::Core
