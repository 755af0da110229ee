#pragma once
// The authentication client of the live core context: token and user files,
// the auth server's client factory and the login with its retries.
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Task.h"
#include "sdk/client/StringMap.h"
#include "sdk/core/AuthenticationService.h"
#include "sdk/core/ServiceClients.h"

namespace TavroApiClient {

class Authentication : public std::enable_shared_from_this<Authentication> {
public:
    using Callback = AuthClient::AuthenticationService::Callback;
    using ErrorCallback = AuthClient::AuthenticationService::ErrorCallback;
    using UserRegistrationRequest = Tavro::BAuthServer::Model::UserRegistrationRequest;
    using SocialLoginRequest = Tavro::BAuthServer::Model::SocialLoginRequest;

    // Replaces the context's authentication client; a failure leaves the earlier one in place.
    static void Init(const std::string& gameId, const std::string& dataDirectory, std::shared_ptr<ILogger> logger);
    static std::shared_ptr<Authentication> Instance();
    // Yields the current authentication client's access token at each call; a
    // missing client is a missing-object error.
    static std::function<std::string()> TokenProvider();
    // A new map {"X-GAME-ID": game id}; a missing client is a missing-object error.
    static Tavro::Runtime::StringMapPtr GetApiKeyPrefix();

    bool HasUser() const;
    bool Authenticated() const;
    std::string AccessToken() const;
    Tavro::BAuthServer::Model::User User() const;
    const std::string& GameId() const { return _gameId; }

    base::Task<void> EnsureAuthenticated(std::shared_ptr<UserRegistrationRequest> request, Callback callback = {},
                                         ErrorCallback onError = {});
    base::Task<void> EnsureAuthenticatedWithRetry(std::shared_ptr<UserRegistrationRequest> request, int maxRetries = 5,
                                                  int initialDelayMs = 1000, Callback callback = {},
                                                  ErrorCallback onError = {});
    base::Task<void> RegisterAnonymously(std::shared_ptr<UserRegistrationRequest> request);
    base::Task<void> EnsureValidToken();
    void SaveUser(const Tavro::BAuthServer::Model::User& user);
    void Logout();

    // Social-account linking, offered to callers; the game links no account.
    bool isUserLinked(const std::shared_ptr<SocialLoginRequest>& request);
    Tavro::BAuthServer::Model::User LinkSocialUser(const std::shared_ptr<SocialLoginRequest>& request);
    void BackupCredentials();
    void RestoreCredentials();

private:
    Authentication(const std::string& gameId, const std::string& dataDirectory, std::shared_ptr<ILogger> logger,
                   std::shared_ptr<const Tavro::Api::Core::ServiceClients> clients);

    std::string _gameId;
    std::shared_ptr<ILogger> _logger;
    std::shared_ptr<AuthClient::TokenManager> _tokenManager;
    std::shared_ptr<AuthClient::UserManager> _userManager;
    std::shared_ptr<AuthClient::ApiClientFactory> _apiClientFactory;
    std::shared_ptr<AuthClient::AuthenticationService> _authenticationService;
};

}  // namespace TavroApiClient
