#pragma once
// Builds the auth server's user and social-login clients. They share one HTTP
// client and handler, and each is configured as it is built: the game-id key
// prefix and the access token stored at that moment, so a check made right
// after a login carries the token the login stored.
#include <functional>
#include <memory>
#include <string>

#include "sdk/client/HttpClient.h"
#include "sdk/client/StringMap.h"
#include "sdk/core/ServiceClients.h"
#include "sdk/services/BAuthServer/Api/SocialLoginRestControllerApi.h"
#include "sdk/services/BAuthServer/Api/UserRestControllerApi.h"

namespace AuthClient {

class ApiClientFactory {
public:
    static constexpr const char* GameIdKey = "X-GAME-ID";

    ApiClientFactory(std::string gameId, std::function<std::string()> accessTokenProvider,
                     std::shared_ptr<const Tavro::Api::Core::ServiceClients> clients);

    // A new map {"X-GAME-ID": game id}.
    Tavro::Runtime::StringMapPtr GetApiKeyPrefix() const;
    std::shared_ptr<Tavro::BAuthServer::Api::UserRestControllerApi> CreateUserApi() const;
    std::shared_ptr<Tavro::BAuthServer::Api::SocialLoginRestControllerApi> CreateSocialLoginApi() const;

private:
    std::shared_ptr<Tavro::BAuthServer::Client::Configuration> GetConfiguration() const;

    std::string _gameId;
    std::function<std::string()> _accessTokenProvider;
    std::shared_ptr<const Tavro::Api::Core::ServiceClients> _clients;
    std::shared_ptr<Tavro::Runtime::HttpClientHandler> _httpClientHandler;
    std::shared_ptr<Tavro::Runtime::HttpClient> _httpClient;
};

}  // namespace AuthClient
