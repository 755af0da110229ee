#pragma once
// Builds the auth server's user and social-login clients. Their configuration
// is made once, at the first client, and shared: later clients carry the
// access token of that first moment.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/core/ServicePorts.h"

namespace AuthClient {

class ApiClientFactory {
public:
    static constexpr const char* GameIdKey = "X-GAME-ID";

    ApiClientFactory(std::string gameId, std::function<std::string()> accessTokenProvider);

    std::vector<std::pair<std::string, std::string>> GetApiKeyPrefix() const;
    std::shared_ptr<Tavro::CoreModels::IAuthUserApi> CreateUserApi();
    std::shared_ptr<Tavro::CoreModels::ISocialLoginApi> CreateSocialLoginApi();

private:
    const Tavro::CoreModels::ClientConfig& GetConfiguration();

    std::string _gameId;
    std::function<std::string()> _accessTokenProvider;
    std::optional<Tavro::CoreModels::ClientConfig> _baseConfiguration;
};

}  // namespace AuthClient
