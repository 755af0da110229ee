#pragma once
// The client core's registry: initialises the core for one game, hands out the
// authentication client, and builds service clients that carry the game-id
// header and the access token stored at the moment of the call. Every factory
// hands out a new generated service class, so each of its operations, in all
// four forms, is the caller's to use; nothing is cached.
#include <memory>
#include <string>

#include "sdk/client/StringMap.h"
#include "sdk/core/Authentication.h"
#include "sdk/core/Logger.h"
#include "sdk/core/WebSocketClient.h"
#include "sdk/services/BAdEventService/Api/AdEventRestControllerApi.h"
#include "sdk/services/BConfigApi/Api/BuildInfoRestControllerApi.h"
#include "sdk/services/BConfigApi/Api/GameConfigRestControllerApi.h"
#include "sdk/services/BConfigApi/Api/ProfilerLogRestControllerApi.h"
#include "sdk/services/BCrossPromotionApi/Api/CrossPromotionRestControllerV2Api.h"
#include "sdk/services/BExternalEventApi/Api/ExternalEventRestControllerApi.h"
#include "sdk/services/BLeaderboardApi/Api/LeaderboardRestControllerApi.h"
#include "sdk/services/BLeaderboardApi/Api/RankingRestControllerApi.h"
#include "sdk/services/BLeaderboardApi/Api/ScoreRestControllerApi.h"
#include "sdk/services/BLevelApi/Api/ProgressLogRestControllerV2Api.h"
#include "sdk/services/BProfileApi/Api/ProfileRestControllerApi.h"
#include "sdk/services/BPurchaseVerificationApi/Api/PurchaseVerificationRestControllerApi.h"
#include "sdk/services/BTournamentApi/Api/TournamentRestControllerApi.h"
#include "sdk/services/BUserApi/Api/UserRestControllerApi.h"
#include "sdk/services/BUserApi/Api/UserTagRestControllerApi.h"
#include "sdk/services/BWalletApi/Api/WalletRestControllerApi.h"

namespace TavroApiClient {

class ApiUtil {
public:
    ApiUtil() = delete;

    // Checks its arguments, keeps the game id and the logger (none keeps the
    // current one), starts the core's JSON rule (bodies without null members)
    // and creates the authentication client, whose errors reach the caller.
    static void Init(const std::string& gameId, const std::string& dataDirectory, std::shared_ptr<ILogger> logger);
    // The authentication client of the latest Init; empty before the first.
    static std::shared_ptr<TavroApiClient::Authentication> Authentication();
    // The game id of the latest Init; empty before the first.
    static std::string GameId();

    // Before Init every factory fails with a missing-object error. The
    // game-configuration client carries no access token. The game calls only
    // UserApi, ProfileApi, ProgressLogApi, PurchaseVerificationApi, ProfilerApi
    // and UserTagApi (through its services); the others are offered to callers.
    static std::shared_ptr<Tavro::BUserApi::Api::UserRestControllerApi> UserApi();
    static std::shared_ptr<Tavro::BProfileApi::Api::ProfileRestControllerApi> ProfileApi();
    static std::shared_ptr<Tavro::BWalletApi::Api::WalletRestControllerApi> WalletApi();
    static std::shared_ptr<Tavro::BLevelApi::Api::ProgressLogRestControllerV2Api> ProgressLogApi();
    static std::shared_ptr<Tavro::BCrossPromotionApi::Api::CrossPromotionRestControllerV2Api> CrossPromotionApi();
    static std::shared_ptr<Tavro::BTournamentApi::Api::TournamentRestControllerApi> TournamentApi();
    static std::shared_ptr<Tavro::BConfigApi::Api::GameConfigRestControllerApi> GameConfigApi();
    static std::shared_ptr<Tavro::BPurchaseVerificationApi::Api::PurchaseVerificationRestControllerApi>
    PurchaseVerificationApi();
    static std::shared_ptr<Tavro::BConfigApi::Api::BuildInfoRestControllerApi> BuildInfoApi();
    static std::shared_ptr<Tavro::BConfigApi::Api::ProfilerLogRestControllerApi> ProfilerApi();
    static std::shared_ptr<Tavro::BUserApi::Api::UserTagRestControllerApi> UserTagApi();
    static std::shared_ptr<Tavro::BLeaderboardApi::Api::LeaderboardRestControllerApi> LeaderboardApi();
    static std::shared_ptr<Tavro::BLeaderboardApi::Api::RankingRestControllerApi> RankingApi();
    static std::shared_ptr<Tavro::BLeaderboardApi::Api::ScoreRestControllerApi> ScoresApi();
    static std::shared_ptr<Tavro::BExternalEventApi::Api::ExternalEventRestControllerApi> ExternalEventApi();
    static std::shared_ptr<Tavro::BAdEventService::Api::AdEventRestControllerApi> AdEventApi();

    // "wss://" host "/v1.0.11" "/ws?token=" token "&gameId=" game id.
    static std::string TournamentApiWebSocketUrl();
    // A new, unconnected client for that address, with no sub-protocols.
    static std::unique_ptr<TavroApiClient::WebSocketClient> WebSocketClient();

private:
    static Tavro::Runtime::StringMapPtr GetApiKeyPrefix();
    template <typename Api>
    static std::shared_ptr<Api> Build(bool withAccessToken = true);
};

}  // namespace TavroApiClient
