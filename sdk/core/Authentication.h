#pragma once
// The process-wide authentication client: token and user files, the auth
// server's client factory and the login with its retries.
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Task.h"
#include "sdk/core/AuthenticationService.h"

namespace TavroApiClient {

class Authentication : public std::enable_shared_from_this<Authentication> {
public:
    using Callback = AuthClient::AuthenticationService::Callback;
    using ErrorCallback = AuthClient::AuthenticationService::ErrorCallback;

    // Replaces the singleton; a failure leaves the earlier one in place.
    static void Init(const std::string& gameId, const std::string& dataDirectory, std::shared_ptr<ILogger> logger);
    static std::shared_ptr<Authentication> Instance();
    // Yields the current singleton's access token at each call; a missing
    // singleton is a missing-object error.
    static std::function<std::string()> TokenProvider();
    static std::vector<std::pair<std::string, std::string>> GetApiKeyPrefix();

    bool HasUser() const;
    bool Authenticated() const;
    std::string AccessToken() const;
    Tavro::CoreModels::User User() const;
    const std::string& GameId() const { return _gameId; }

    base::Task<void> EnsureAuthenticated(std::optional<Tavro::CoreModels::UserRegistrationRequest> request,
                                         Callback callback = {}, ErrorCallback onError = {});
    base::Task<void> EnsureAuthenticatedWithRetry(std::optional<Tavro::CoreModels::UserRegistrationRequest> request,
                                                  int maxRetries = 5, int initialDelayMs = 1000,
                                                  Callback callback = {}, ErrorCallback onError = {});
    base::Task<void> RegisterAnonymously(Tavro::CoreModels::UserRegistrationRequest request);
    base::Task<void> EnsureValidToken();
    void SaveUser(const Tavro::CoreModels::User& user);
    void Logout();

    bool isUserLinked(const Tavro::CoreModels::SocialLoginRequest& request);
    Tavro::CoreModels::User LinkSocialUser(const Tavro::CoreModels::SocialLoginRequest& request);
    void BackupCredentials();
    void RestoreCredentials();

    AuthClient::TokenManager& Tokens() { return *_tokenManager; }
    AuthClient::UserManager& Users() { return *_userManager; }

private:
    Authentication(const std::string& gameId, const std::string& dataDirectory, std::shared_ptr<ILogger> logger);

    std::string _gameId;
    std::shared_ptr<ILogger> _logger;
    std::shared_ptr<AuthClient::TokenManager> _tokenManager;
    std::shared_ptr<AuthClient::UserManager> _userManager;
    std::shared_ptr<AuthClient::ApiClientFactory> _apiClientFactory;
    std::shared_ptr<AuthClient::AuthenticationService> _authenticationService;
};

}  // namespace TavroApiClient
