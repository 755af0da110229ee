#include "sdk/core/TavroApi.h"

#include "base/Errors.h"
#include "base/Log.h"
#include "sdk/client/Configuration.h"
#include "sdk/core/ApiUtil.h"
#include "sdk/core/Host.h"
#include "sdk/core/CoreSettings.h"
#include "sdk/core/Logger.h"
#include "sdk/core/ThreadDispatcher.h"
#include "engine/Engine.h"
#include "engine/Settings.h"

namespace Tavro::Api::Core {

namespace {
// Written and read on the main thread only.
std::shared_ptr<TavroApi> Instance;

// Run-settings key of each backend service -> the service client's name.
constexpr std::pair<const char*, const char*> kServiceNames[] = {
    {"auth", "BAuthServer"},          {"user", "BUserApi"},
    {"profile", "BProfileApi"},       {"config", "BConfigApi"},
    {"level", "BLevelApi"},           {"purchaseVerification", "BPurchaseVerificationApi"},
    {"tournament", "BTournamentApi"}, {"leaderboard", "BLeaderboardApi"},
    {"crossPromotion", "BCrossPromotionApi"}, {"activity", "BActivityApi"},
    {"adEvent", "BAdEventService"},   {"externalEvent", "BExternalEventApi"},
    {"wallet", "BWalletApi"},
};
}  // namespace

void TavroApi::Init(const std::string& gameId, IDeviceIdFetcher* deviceIdFetcher) {
    if (Instance) throw base::Exception("TavroApi is already initialized");
    Instance = std::shared_ptr<TavroApi>(new TavroApi());
    if (engine::HasWorld()) {
        // The run settings name the hosts the core reaches on its own, and the
        // dispatcher must be draining before any bridged callback arrives.
        const auto& settings = engine::Settings::Current();
        TavroApiClient::CoreSettings::NotificationHost(settings.notificationHost);
        if (settings.serviceUrls.count("user")) TavroApiClient::CoreSettings::UserServiceBaseUrl(settings.ServiceUrl("user"));
        for (const auto& [key, service] : kServiceNames) {
            auto found = settings.serviceUrls.find(key);
            if (found != settings.serviceUrls.end()) Tavro::Runtime::ServiceBaseUrls::SetBaseUrl(service, found->second);
        }
        Tavro::Utilities::ThreadDispatcher::Init();
    }
    // Nobody observes the start-up's outcome: what failed has logged itself.
    (void)Instance->InitAsync(gameId, deviceIdFetcher);
}

base::Task<void> TavroApi::InitAsync(std::string gameId, IDeviceIdFetcher* deviceIdFetcher) {
    if (gameId.empty()) {
        base::LogError("GameId is required but was not set.");
        co_return;
    }
    auto self = Instance;  // the facade outlives its start-up
    std::string dataPath = Host::Current().PersistentDataPath();
    TavroApiClient::ApiUtil::Init(gameId, dataPath, std::make_shared<TavroLoggerForApi>());
    _authService = std::make_shared<Services::AuthService>(deviceIdFetcher);
    auto login = _authService->AuthenticateAsync();
    co_await login;
    if (Instance != self) co_return;  // the facade was reset meanwhile
    _purchaseService = std::make_shared<Services::PurchaseService>();
    _progressService = std::make_shared<Services::ProgressService>();
    _loggerService = std::make_shared<Services::LoggerService>();
    _profileService = std::make_shared<Services::ProfileService>();
}

void TavroApi::RequireInstanceNotNull() {
    if (!Instance) {
        base::LogError("TavroApi is not initialized");
        throw base::Exception("TavroApi is not initialized");
    }
}

std::shared_ptr<Services::AuthService> TavroApi::AuthenticationService() {
    RequireInstanceNotNull();
    return Instance->_authService;
}
std::shared_ptr<Services::PurchaseService> TavroApi::PurchaseService() {
    RequireInstanceNotNull();
    return Instance->_purchaseService;
}
std::shared_ptr<Services::ProgressService> TavroApi::ProgressService() {
    RequireInstanceNotNull();
    return Instance->_progressService;
}
std::shared_ptr<Services::LoggerService> TavroApi::LoggerService() {
    RequireInstanceNotNull();
    return Instance->_loggerService;
}
std::shared_ptr<Services::ProfileService> TavroApi::ProfileService() {
    RequireInstanceNotNull();
    return Instance->_profileService;
}

bool TavroApi::IsInitialized() { return Instance != nullptr; }

void TavroApi::ResetForTesting() {
    Instance.reset();
    Services::ProfileService::ResetSharedClient();
}

}  // namespace Tavro::Api::Core
