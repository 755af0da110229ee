#include "sdk/core/ApiUtil.h"

#include <mutex>

#include "base/Errors.h"
#include "sdk/client/Json.h"
#include "sdk/core/GeneratedBackend.h"
#include "sdk/core/IDefaults.h"

namespace TavroApiClient {

namespace {
std::mutex g_mutex;
std::string g_gameId;
std::shared_ptr<ILogger> g_logger;
}  // namespace

void ApiUtil::Init(const std::string& gameId, const std::string& dataDirectory, std::shared_ptr<ILogger> logger) {
    if (gameId.empty()) throw base::ArgumentException("gameId cannot be null or empty", "gameId");
    if (dataDirectory.empty()) throw base::ArgumentException("dataDirectory cannot be null or empty", "dataDirectory");
    std::shared_ptr<ILogger> use;
    {
        std::lock_guard lock(g_mutex);
        g_gameId = gameId;
        if (logger) g_logger = std::move(logger);
        if (!g_logger) g_logger = std::make_shared<ConsoleLogger>();
        use = g_logger;
    }
    // From here on, JSON written through the default path leaves out absent members.
    Tavro::Runtime::JsonDefaults::IgnoreNullValues(true);
    Tavro::CoreModels::InstallGeneratedBackendIfNone();
    Authentication::Init(gameId, dataDirectory, use);
}

std::shared_ptr<Authentication> ApiUtil::Authentication() { return Authentication::Instance(); }

std::string ApiUtil::GameId() {
    std::lock_guard lock(g_mutex);
    return g_gameId;
}

std::vector<std::pair<std::string, std::string>> ApiUtil::GetApiKeyPrefix() { return Authentication::GetApiKeyPrefix(); }

Tavro::CoreModels::ClientConfig ApiUtil::NewConfiguration(bool withAccessToken) {
    Tavro::CoreModels::ClientConfig config;
    if (withAccessToken) config.AccessToken = Authentication::TokenProvider()();
    config.ApiKeyPrefix = GetApiKeyPrefix();
    return config;
}

using Tavro::CoreModels::ClientBackend;

std::shared_ptr<Tavro::CoreModels::IUserApi> ApiUtil::UserApi() {
    return ClientBackend::Current()->UserApi(NewConfiguration());
}
std::shared_ptr<Tavro::CoreModels::IProfileApi> ApiUtil::ProfileApi() {
    return ClientBackend::Current()->ProfileApi(NewConfiguration());
}
std::shared_ptr<Tavro::CoreModels::IProgressLogApi> ApiUtil::ProgressLogApi() {
    return ClientBackend::Current()->ProgressLogApi(NewConfiguration());
}
std::shared_ptr<Tavro::CoreModels::IPurchaseVerificationApi> ApiUtil::PurchaseVerificationApi() {
    return ClientBackend::Current()->PurchaseVerificationApi(NewConfiguration());
}
std::shared_ptr<Tavro::CoreModels::IProfilerLogApi> ApiUtil::ProfilerApi() {
    return ClientBackend::Current()->ProfilerLogApi(NewConfiguration());
}
std::shared_ptr<Tavro::CoreModels::IUserTagApi> ApiUtil::UserTagApi() {
    return ClientBackend::Current()->UserTagApi(NewConfiguration());
}

std::string ApiUtil::TournamentApiWebSocketUrl() {
    auto auth = Authentication();
    if (!auth) throw base::InvalidOperationException("The backend client is not initialised.");
    return "wss://" + IDefaults::TournamentNotificationApiUrl() + "/ws?token=" + auth->AccessToken() +
           "&gameId=" + GameId();
}



std::unique_ptr<TavroApiClient::WebSocketClient> ApiUtil::WebSocketClient() {
    return std::make_unique<TavroApiClient::WebSocketClient>(TournamentApiWebSocketUrl(), std::vector<std::string>{});
}

}  // namespace TavroApiClient
