#pragma once
// Registry factories that hand out the generated service clients themselves,
// for callers beyond the game-side services. Each call builds a new client whose
// configuration carries the game-id header prefix and the access token stored
// at this moment (the game-configuration client carries no token).
#include <memory>

#include "sdk/services/BAdEventService/Api/AdEventRestControllerApi.h"
#include "sdk/services/BConfigApi/Api/BuildInfoRestControllerApi.h"
#include "sdk/services/BConfigApi/Api/GameConfigRestControllerApi.h"
#include "sdk/services/BCrossPromotionApi/Api/CrossPromotionRestControllerV2Api.h"
#include "sdk/services/BExternalEventApi/Api/ExternalEventRestControllerApi.h"
#include "sdk/services/BLeaderboardApi/Api/LeaderboardRestControllerApi.h"
#include "sdk/services/BLeaderboardApi/Api/RankingRestControllerApi.h"
#include "sdk/services/BLeaderboardApi/Api/ScoreRestControllerApi.h"
#include "sdk/services/BTournamentApi/Api/TournamentRestControllerApi.h"
#include "sdk/services/BWalletApi/Api/WalletRestControllerApi.h"

namespace TavroApiClient {

class ServiceFactories {
public:
    ServiceFactories() = delete;
    static std::shared_ptr<Tavro::BConfigApi::Api::GameConfigRestControllerApi> GameConfigApi();
    static std::shared_ptr<Tavro::BConfigApi::Api::BuildInfoRestControllerApi> BuildInfoApi();
    static std::shared_ptr<Tavro::BWalletApi::Api::WalletRestControllerApi> WalletApi();
    static std::shared_ptr<Tavro::BCrossPromotionApi::Api::CrossPromotionRestControllerV2Api> CrossPromotionApi();
    static std::shared_ptr<Tavro::BTournamentApi::Api::TournamentRestControllerApi> TournamentApi();
    static std::shared_ptr<Tavro::BLeaderboardApi::Api::LeaderboardRestControllerApi> LeaderboardApi();
    static std::shared_ptr<Tavro::BLeaderboardApi::Api::RankingRestControllerApi> RankingApi();
    static std::shared_ptr<Tavro::BLeaderboardApi::Api::ScoreRestControllerApi> ScoresApi();
    static std::shared_ptr<Tavro::BExternalEventApi::Api::ExternalEventRestControllerApi> ExternalEventApi();
    static std::shared_ptr<Tavro::BAdEventService::Api::AdEventRestControllerApi> AdEventApi();
};

}  // namespace TavroApiClient
