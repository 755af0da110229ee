/*
 * Declares the login service, which works through four shared collaborators and keeps no login
 * state of its own. The tokens and the user live in the two managers, so whoever shares those
 * managers sees the result of a login, a link or a logout.
 */
#pragma once
// One login attempt: keep a valid stored token, refresh an expired one, or
// register the device anonymously. Also the social-account link.
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "base/Task.h"
#include "sdk/core/ApiClientFactory.h"
#include "sdk/core/Logger.h"
#include "sdk/core/TokenManager.h"
#include "sdk/core/UserManager.h"

namespace AuthClient {

class AuthenticationService {
public:
    using Callback = std::function<void()>;
    using ErrorCallback = std::function<void(std::exception_ptr)>;

    AuthenticationService(std::shared_ptr<TavroApiClient::ILogger> logger, std::shared_ptr<TokenManager> tokenManager,
                          std::shared_ptr<UserManager> userManager, std::shared_ptr<ApiClientFactory> apiClientFactory);

    using UserRegistrationRequest = Tavro::BAuthServer::Model::UserRegistrationRequest;
    using SocialLoginRequest = Tavro::BAuthServer::Model::SocialLoginRequest;

    // The arguments are taken by value because this is a coroutine: its frame keeps the copies
    // across each suspension, where a reference could outlive the caller's object.
    base::Task<void> EnsureAuthenticated(std::shared_ptr<UserRegistrationRequest> request, Callback callback,
                                         ErrorCallback onError);
    base::Task<void> RegisterAnonymously(std::shared_ptr<UserRegistrationRequest> request);
    void Logout();

    bool IsUserLinked(const std::shared_ptr<SocialLoginRequest>& request);
    // On success the linked account replaces the current login.
    Tavro::BAuthServer::Model::User LinkSocialUser(const std::shared_ptr<SocialLoginRequest>& request);

private:
    std::shared_ptr<TavroApiClient::ILogger> _logger;
    std::shared_ptr<TokenManager> _tokenManager;
    std::shared_ptr<UserManager> _userManager;
    std::shared_ptr<ApiClientFactory> _apiClientFactory;
};

}  // namespace AuthClient
