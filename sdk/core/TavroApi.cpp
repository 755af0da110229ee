/*
 * Creates the facade, stores it in the core context and fills in its services around a login. Init
 * publishes the facade first, then InitAsync sets the auth service, awaits the login and adds the
 * other four. The static accessors read whatever the current context's facade holds at that
 * moment, so a null service means that its step has not been reached.
 */
#include "sdk/core/TavroApi.h"

#include "base/Errors.h"
#include "base/Log.h"
#include "engine/Engine.h"
#include "engine/Settings.h"
#include "sdk/core/ApiUtil.h"
#include "sdk/core/CoreContext.h"
#include "sdk/core/Host.h"
#include "sdk/core/Logger.h"
#include "sdk/core/ThreadDispatcher.h"

namespace Tavro::Api::Core {

void TavroApi::Init(const std::string& gameId, IDeviceIdFetcher* deviceIdFetcher) {
    auto& context = CoreContext::Current();
    if (context.facade) throw base::Exception("TavroApi is already initialized");
    // The constructor is private, so std::make_shared could not call it. The facade must be stored
    // before InitAsync runs, which takes its own reference from the context.
    context.facade = std::shared_ptr<TavroApi>(new TavroApi());
    if (engine::HasWorld()) {
        // The run settings name the hosts the core reaches, and the dispatcher
        // must be draining before any bridged callback arrives.
        context.ApplySettings(engine::Settings::Current());
        Tavro::Utilities::ThreadDispatcher::Init();
    }
    // Nobody observes the start-up's outcome: what failed has logged itself.
    (void)context.facade->InitAsync(gameId, deviceIdFetcher);
}

base::Task<void> TavroApi::InitAsync(std::string gameId, IDeviceIdFetcher* deviceIdFetcher) {
    // The facade is already stored by now: with an empty id IsInitialized answers true while all
    // five services stay null.
    if (gameId.empty()) {
        base::LogError("GameId is required but was not set.");
        co_return;
    }
    auto self = CoreContext::Current().facade;  // the facade outlives its start-up
    std::string dataPath = Host::Current().PersistentDataPath();
    TavroApiClient::ApiUtil::Init(gameId, dataPath, std::make_shared<TavroLoggerForApi>());
    _authService = std::make_shared<Services::AuthService>(deviceIdFetcher);
    auto login = _authService->AuthenticateAsync();
    // If the login throws here, the auth service stays set and the four below are not created.
    co_await login;
    // A context that ended meanwhile took its facade with it.
    auto* live = CoreContext::Live();
    // A context replaced during the login is live but holds another facade, or none, so the
    // pointers are compared as well.
    if (!live || live->facade != self) co_return;
    _purchaseService = std::make_shared<Services::PurchaseService>();
    _progressService = std::make_shared<Services::ProgressService>();
    _loggerService = std::make_shared<Services::LoggerService>();
    _profileService = std::make_shared<Services::ProfileService>();
}

const TavroApi& TavroApi::RequireInstanceNotNull() {
    const auto& facade = CoreContext::Current().facade;
    if (!facade) {
        base::LogError("TavroApi is not initialized");
        throw base::Exception("TavroApi is not initialized");
    }
    return *facade;
}

std::shared_ptr<Services::AuthService> TavroApi::AuthenticationService() { return RequireInstanceNotNull()._authService; }
std::shared_ptr<Services::PurchaseService> TavroApi::PurchaseService() { return RequireInstanceNotNull()._purchaseService; }
std::shared_ptr<Services::ProgressService> TavroApi::ProgressService() { return RequireInstanceNotNull()._progressService; }
std::shared_ptr<Services::LoggerService> TavroApi::LoggerService() { return RequireInstanceNotNull()._loggerService; }
std::shared_ptr<Services::ProfileService> TavroApi::ProfileService() { return RequireInstanceNotNull()._profileService; }

bool TavroApi::IsInitialized() { return CoreContext::Current().facade != nullptr; }

}  // namespace Tavro::Api::Core
