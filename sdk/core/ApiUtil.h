#pragma once
// The client core's registry: initialises the core for one game, hands out the
// authentication client, and builds service clients that carry the game-id
// header and the access token stored at the moment of the call.
#include <memory>
#include <string>

#include "sdk/core/Authentication.h"
#include "sdk/core/Logger.h"
#include "sdk/core/ServicePorts.h"
#include "sdk/core/WebSocketClient.h"

namespace TavroApiClient {

class ApiUtil {
public:
    ApiUtil() = delete;

    static void Init(const std::string& gameId, const std::string& dataDirectory, std::shared_ptr<ILogger> logger);
    // The authentication client of the latest Init; empty before the first.
    static std::shared_ptr<TavroApiClient::Authentication> Authentication();
    static std::string GameId();

    static std::shared_ptr<Tavro::CoreModels::IUserApi> UserApi();
    static std::shared_ptr<Tavro::CoreModels::IProfileApi> ProfileApi();
    static std::shared_ptr<Tavro::CoreModels::IProgressLogApi> ProgressLogApi();
    static std::shared_ptr<Tavro::CoreModels::IPurchaseVerificationApi> PurchaseVerificationApi();
    static std::shared_ptr<Tavro::CoreModels::IProfilerLogApi> ProfilerApi();
    static std::shared_ptr<Tavro::CoreModels::IUserTagApi> UserTagApi();

    // "wss://" host "/v1.0.11" "/ws?token=" token "&gameId=" game id.
    static std::string TournamentApiWebSocketUrl();
    // A new, unconnected client for that address, with no sub-protocols.
    static std::unique_ptr<TavroApiClient::WebSocketClient> WebSocketClient();

    // The configuration every factory starts from: the key prefix and the stored token.
    static Tavro::CoreModels::ClientConfig NewConfiguration(bool withAccessToken = true);

private:
    static std::vector<std::pair<std::string, std::string>> GetApiKeyPrefix();
};

}  // namespace TavroApiClient
