/*
 * Builds the user and social-login clients of the auth server, each with a fresh configuration and
 * all over the one HTTP client made in the constructor. The token comes from a callback that is
 * run once per built client, so a client should be created after the login whose token it is to
 * carry.
 */
#include "sdk/core/ApiClientFactory.h"

namespace AuthClient {

// The handler is declared before the client in the class, so it exists by the time the client is
// constructed from it.
ApiClientFactory::ApiClientFactory(std::string gameId, std::function<std::string()> accessTokenProvider,
                                   std::shared_ptr<const Tavro::Api::Core::ServiceClients> clients)
    : _gameId(std::move(gameId)),
      _accessTokenProvider(std::move(accessTokenProvider)),
      _clients(std::move(clients)),
      _httpClientHandler(std::make_shared<Tavro::Runtime::HttpClientHandler>()),
      _httpClient(std::make_shared<Tavro::Runtime::HttpClient>(_httpClientHandler)) {}

Tavro::Runtime::StringMapPtr ApiClientFactory::GetApiKeyPrefix() const {
    return std::make_shared<Tavro::Runtime::StringMap>(Tavro::Runtime::StringMap{{GameIdKey, _gameId}});
}

std::shared_ptr<Tavro::BAuthServer::Client::Configuration> ApiClientFactory::GetConfiguration() const {
    auto configuration = std::make_shared<Tavro::BAuthServer::Client::Configuration>();
    // No API key is set: the header sent is the game id and one blank.
    configuration->ApiKeyPrefix(GetApiKeyPrefix());
    // Runs the provider now; what it throws reaches the caller of the Create method, and no client
    // is built.
    configuration->AccessToken(_accessTokenProvider());
    return configuration;
}

// Passes the shared client and its handler together, as they belong to each other.
std::shared_ptr<Tavro::BAuthServer::Api::UserRestControllerApi> ApiClientFactory::CreateUserApi() const {
    return _clients->Build<Tavro::BAuthServer::Api::UserRestControllerApi>(_httpClient, GetConfiguration(),
                                                                          _httpClientHandler);
}

std::shared_ptr<Tavro::BAuthServer::Api::SocialLoginRestControllerApi> ApiClientFactory::CreateSocialLoginApi() const {
    return _clients->Build<Tavro::BAuthServer::Api::SocialLoginRestControllerApi>(_httpClient, GetConfiguration(),
                                                                                  _httpClientHandler);
}

}  // namespace AuthClient
