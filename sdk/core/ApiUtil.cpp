/*
 * Starts the client core for one game and builds its service clients on request. The class holds
 * no state: the game id, logger and service builder come from CoreContext, while the token and key
 * prefix come from the current Authentication object. Init therefore has to run before the
 * factories, which all go through Build. A client is configured once, at the call, so code that
 * needs a newer token asks for a new client.
 */
#include "sdk/core/ApiUtil.h"

#include "base/Errors.h"
#include "sdk/core/CoreContext.h"
#include "sdk/core/IDefaults.h"

namespace TavroApiClient {

using Tavro::Api::Core::CoreContext;

// A gameId made only of blanks passes the check here but is refused by the Authentication
// constructor.
void ApiUtil::Init(const std::string& gameId, const std::string& dataDirectory, std::shared_ptr<ILogger> logger) {
    if (gameId.empty()) throw base::ArgumentException("gameId cannot be null or empty", "gameId");
    if (dataDirectory.empty()) throw base::ArgumentException("dataDirectory cannot be null or empty", "dataDirectory");
    auto& context = CoreContext::Current();
    context.gameId = gameId;
    if (logger) context.logger = std::move(logger);
    context.started = true;
    // Takes the logger from the context, not the parameter, which may be null or already moved
    // from. This is why the context's logger has to be set first.
    Authentication::Init(gameId, dataDirectory, context.logger);
}

// Inside this class the plain name Authentication means this method; before "::" only types and
// namespaces are looked up, so the body still reaches the class.
std::shared_ptr<Authentication> ApiUtil::Authentication() { return Authentication::Instance(); }

std::string ApiUtil::GameId() { return CoreContext::Current().gameId; }

Tavro::Runtime::StringMapPtr ApiUtil::GetApiKeyPrefix() { return Authentication::GetApiKeyPrefix(); }

// Defined in this source file only, so it can be instantiated just here, by the factories below.
// Each Api names its own ConfigurationType, which lets one body serve the different services.
template <typename Api>
std::shared_ptr<Api> ApiUtil::Build(bool withAccessToken) {
    // Both reads go through the authentication client: before Init this is a missing-object error.
    auto configuration = std::make_shared<typename Api::ConfigurationType>();
    // The first call fetches the provider and the second runs it, which reads the token of the
    // current Authentication object.
    if (withAccessToken) configuration->AccessToken(Authentication::TokenProvider()());
    // Set for every client, so even a factory that skips the token fails before Init.
    configuration->ApiKeyPrefix(GetApiKeyPrefix());
    return CoreContext::Current().Clients()->Build<Api>(configuration);
}

std::shared_ptr<Tavro::BUserApi::Api::UserRestControllerApi> ApiUtil::UserApi() {
    return Build<Tavro::BUserApi::Api::UserRestControllerApi>();
}
std::shared_ptr<Tavro::BProfileApi::Api::ProfileRestControllerApi> ApiUtil::ProfileApi() {
    return Build<Tavro::BProfileApi::Api::ProfileRestControllerApi>();
}
std::shared_ptr<Tavro::BWalletApi::Api::WalletRestControllerApi> ApiUtil::WalletApi() {
    return Build<Tavro::BWalletApi::Api::WalletRestControllerApi>();
}
std::shared_ptr<Tavro::BLevelApi::Api::ProgressLogRestControllerV2Api> ApiUtil::ProgressLogApi() {
    return Build<Tavro::BLevelApi::Api::ProgressLogRestControllerV2Api>();
}
std::shared_ptr<Tavro::BCrossPromotionApi::Api::CrossPromotionRestControllerV2Api> ApiUtil::CrossPromotionApi() {
    return Build<Tavro::BCrossPromotionApi::Api::CrossPromotionRestControllerV2Api>();
}
std::shared_ptr<Tavro::BTournamentApi::Api::TournamentRestControllerApi> ApiUtil::TournamentApi() {
    return Build<Tavro::BTournamentApi::Api::TournamentRestControllerApi>();
}
std::shared_ptr<Tavro::BConfigApi::Api::GameConfigRestControllerApi> ApiUtil::GameConfigApi() {
    // Passing false leaves the access token out; the game-id prefix is still set.
    return Build<Tavro::BConfigApi::Api::GameConfigRestControllerApi>(false);
}
std::shared_ptr<Tavro::BPurchaseVerificationApi::Api::PurchaseVerificationRestControllerApi>
ApiUtil::PurchaseVerificationApi() {
    return Build<Tavro::BPurchaseVerificationApi::Api::PurchaseVerificationRestControllerApi>();
}
std::shared_ptr<Tavro::BConfigApi::Api::BuildInfoRestControllerApi> ApiUtil::BuildInfoApi() {
    // Belongs to the same service as GameConfigApi, but does carry the token.
    return Build<Tavro::BConfigApi::Api::BuildInfoRestControllerApi>();
}
std::shared_ptr<Tavro::BConfigApi::Api::ProfilerLogRestControllerApi> ApiUtil::ProfilerApi() {
    return Build<Tavro::BConfigApi::Api::ProfilerLogRestControllerApi>();
}
std::shared_ptr<Tavro::BUserApi::Api::UserTagRestControllerApi> ApiUtil::UserTagApi() {
    return Build<Tavro::BUserApi::Api::UserTagRestControllerApi>();
}
std::shared_ptr<Tavro::BLeaderboardApi::Api::LeaderboardRestControllerApi> ApiUtil::LeaderboardApi() {
    return Build<Tavro::BLeaderboardApi::Api::LeaderboardRestControllerApi>();
}
std::shared_ptr<Tavro::BLeaderboardApi::Api::RankingRestControllerApi> ApiUtil::RankingApi() {
    return Build<Tavro::BLeaderboardApi::Api::RankingRestControllerApi>();
}
std::shared_ptr<Tavro::BLeaderboardApi::Api::ScoreRestControllerApi> ApiUtil::ScoresApi() {
    return Build<Tavro::BLeaderboardApi::Api::ScoreRestControllerApi>();
}
std::shared_ptr<Tavro::BExternalEventApi::Api::ExternalEventRestControllerApi> ApiUtil::ExternalEventApi() {
    return Build<Tavro::BExternalEventApi::Api::ExternalEventRestControllerApi>();
}
std::shared_ptr<Tavro::BAdEventService::Api::AdEventRestControllerApi> ApiUtil::AdEventApi() {
    return Build<Tavro::BAdEventService::Api::AdEventRestControllerApi>();
}

std::string ApiUtil::TournamentApiWebSocketUrl() {
    auto auth = Authentication();
    // Checked here so that a call before Init gives this message instead of a null dereference
    // below.
    if (!auth) throw base::InvalidOperationException("The backend client is not initialised.");
    return "wss://" + IDefaults::TournamentNotificationApiUrl() + "/ws?token=" + auth->AccessToken() +
           "&gameId=" + GameId();
}

std::unique_ptr<TavroApiClient::WebSocketClient> ApiUtil::WebSocketClient() {
    // The address is put together anew on each call, so the client gets the token of this moment.
    // The type is qualified because the plain name would mean this method.
    return std::make_unique<TavroApiClient::WebSocketClient>(TournamentApiWebSocketUrl(), std::vector<std::string>{});
}

}  // namespace TavroApiClient
