/*
 * Turns the core's current settings into ready service clients. Every factory goes through one
 * template, which asks ApiUtil for the settings, copies them into the configuration type of the
 * chosen class and constructs the client. Nothing is cached, so a client handed out earlier is not
 * updated here when the stored token changes.
 */
#include "sdk/core/ServiceFactories.h"

#include "sdk/core/ApiUtil.h"

namespace TavroApiClient {

namespace {
template <typename Api>
std::shared_ptr<Api> Build(bool withAccessToken = true) {
    using Configuration = typename Api::ConfigurationType;
    // Both reads go through the authentication client: before Init this is a missing-object error.
    auto core = ApiUtil::NewConfiguration(withAccessToken);
    // Each service class names its own configuration type, so the core's values are copied over
    // member by member.
    auto configuration = std::make_shared<Configuration>();
    // Without a token the field is left as the configuration's constructor set it, rather than
    // being overwritten with an empty value.
    if (withAccessToken) configuration->AccessToken(core.AccessToken);
    auto prefix = std::make_shared<Tavro::Runtime::StringMap>();
    for (const auto& [k, v] : core.ApiKeyPrefix) prefix->Set(k, v);
    configuration->ApiKeyPrefix(prefix);
    // Calls the class's constructor directly, not through ServiceClients, so a backend given to a
    // ServiceClients object does not apply to these clients.
    return std::make_shared<Api>(configuration);
}
}  // namespace

std::shared_ptr<Tavro::BConfigApi::Api::GameConfigRestControllerApi> ServiceFactories::GameConfigApi() {
    return Build<Tavro::BConfigApi::Api::GameConfigRestControllerApi>(false);
}
std::shared_ptr<Tavro::BConfigApi::Api::BuildInfoRestControllerApi> ServiceFactories::BuildInfoApi() {
    // Shares a namespace with the game-configuration client above but, through the default
    // argument, carries the access token.
    return Build<Tavro::BConfigApi::Api::BuildInfoRestControllerApi>();
}
std::shared_ptr<Tavro::BWalletApi::Api::WalletRestControllerApi> ServiceFactories::WalletApi() {
    return Build<Tavro::BWalletApi::Api::WalletRestControllerApi>();
}
std::shared_ptr<Tavro::BCrossPromotionApi::Api::CrossPromotionRestControllerV2Api> ServiceFactories::CrossPromotionApi() {
    return Build<Tavro::BCrossPromotionApi::Api::CrossPromotionRestControllerV2Api>();
}
std::shared_ptr<Tavro::BTournamentApi::Api::TournamentRestControllerApi> ServiceFactories::TournamentApi() {
    return Build<Tavro::BTournamentApi::Api::TournamentRestControllerApi>();
}
std::shared_ptr<Tavro::BLeaderboardApi::Api::LeaderboardRestControllerApi> ServiceFactories::LeaderboardApi() {
    return Build<Tavro::BLeaderboardApi::Api::LeaderboardRestControllerApi>();
}
std::shared_ptr<Tavro::BLeaderboardApi::Api::RankingRestControllerApi> ServiceFactories::RankingApi() {
    return Build<Tavro::BLeaderboardApi::Api::RankingRestControllerApi>();
}
std::shared_ptr<Tavro::BLeaderboardApi::Api::ScoreRestControllerApi> ServiceFactories::ScoresApi() {
    return Build<Tavro::BLeaderboardApi::Api::ScoreRestControllerApi>();
}
std::shared_ptr<Tavro::BExternalEventApi::Api::ExternalEventRestControllerApi> ServiceFactories::ExternalEventApi() {
    return Build<Tavro::BExternalEventApi::Api::ExternalEventRestControllerApi>();
}
std::shared_ptr<Tavro::BAdEventService::Api::AdEventRestControllerApi> ServiceFactories::AdEventApi() {
    return Build<Tavro::BAdEventService::Api::AdEventRestControllerApi>();
}

}  // namespace TavroApiClient
