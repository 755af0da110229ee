#include "sdk/core/ApiClientFactory.h"

namespace AuthClient {

ApiClientFactory::ApiClientFactory(std::string gameId, std::function<std::string()> accessTokenProvider)
    : _gameId(std::move(gameId)), _accessTokenProvider(std::move(accessTokenProvider)) {}

std::vector<std::pair<std::string, std::string>> ApiClientFactory::GetApiKeyPrefix() const {
    return {{GameIdKey, _gameId}};
}

const Tavro::CoreModels::ClientConfig& ApiClientFactory::GetConfiguration() {
    if (!_baseConfiguration) {
        Tavro::CoreModels::ClientConfig config;
        config.ApiKeyPrefix = GetApiKeyPrefix();
        config.AccessToken = _accessTokenProvider();
        _baseConfiguration = std::move(config);
    }
    return *_baseConfiguration;
}

std::shared_ptr<Tavro::CoreModels::IAuthUserApi> ApiClientFactory::CreateUserApi() {
    return Tavro::CoreModels::ClientBackend::Current()->AuthUserApi(GetConfiguration());
}

std::shared_ptr<Tavro::CoreModels::ISocialLoginApi> ApiClientFactory::CreateSocialLoginApi() {
    return Tavro::CoreModels::ClientBackend::Current()->SocialLoginApi(GetConfiguration());
}

}  // namespace AuthClient
