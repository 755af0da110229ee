/*
 * Carries out a login on top of the token manager, the user manager and the API client factory.
 * EnsureAuthenticated lets the token manager settle the stored tokens first and falls back to
 * RegisterAnonymously, which stores the server's answer in both managers. LinkSocialUser replaces
 * the current login with a social one by way of Logout. Tokens and user data are written or
 * cleared as a pair on these paths, and a new path has to keep that.
 */
#include "sdk/core/AuthenticationService.h"

#include "base/Errors.h"
#include "base/Format.h"
#include "sdk/core/AuthErrors.h"

namespace AuthClient {

AuthenticationService::AuthenticationService(std::shared_ptr<TavroApiClient::ILogger> logger,
                                             std::shared_ptr<TokenManager> tokenManager,
                                             std::shared_ptr<UserManager> userManager,
                                             std::shared_ptr<ApiClientFactory> apiClientFactory)
    : _logger(std::move(logger)),
      _tokenManager(std::move(tokenManager)),
      _userManager(std::move(userManager)),
      _apiClientFactory(std::move(apiClientFactory)) {}

base::Task<void> AuthenticationService::EnsureAuthenticated(std::shared_ptr<UserRegistrationRequest> request,
                                                            Callback callback, ErrorCallback onError) {
    // This test and the social one below stand outside the try, so their exceptions go to the
    // caller and not to onError.
    if (!request) throw base::ArgumentNullException("request");
    // An expired refresh token ends the call only when a social provider is stored; without one
    // the code goes on and may register the device.
    if (auto provider = _userManager->GetSocialProvider(); provider && _tokenManager->IsRefreshTokenExpired()) {
        // A social login cannot be renewed anonymously.
        throw SocialLoginStateException(*provider, "RefreshToken expired, please login again");
    }
    auto check = _tokenManager->EnsureValidToken();
    co_await check;
    // The await gives no result, so its outcome is read from the token manager.
    if (_tokenManager->IsAuthenticated()) {
        _logger->Log("AccessToken is valid and user is authenticated successfully, launching...");
        if (callback) callback();
        co_return;
    }
    std::exception_ptr failure;
    try {
        _logger->Log("Could not found valid AccessToken, logging in as anonymous user with DeviceId: " +
                     request->DeviceId.value_or(""));
        auto registration = RegisterAnonymously(request);
        co_await registration;
        // Runs inside the try, so an exception from the callback is logged and passed to onError
        // like a failed login.
        if (callback) callback();
    } catch (...) {
        failure = std::current_exception();
    }
    // A failed registration is reported through the log and onError, and the method then ends
    // normally. A caller that has to know of the failure must pass onError.
    if (failure) {
        _logger->LogError("Anonymous Login Error: " + base::DescribeException(failure));
        if (onError) onError(failure);
    }
}

base::Task<void> AuthenticationService::RegisterAnonymously(std::shared_ptr<UserRegistrationRequest> request) {
    auto api = _apiClientFactory->CreateUserApi();
    auto call = api->CreateByDeviceIdAsync(request);
    auto response = co_await call;
    if (!response || !response->User) {
        throw UserCreationException(
            "UserApi.CreateAsync() rest call returned HttpStatus.OK, but returned user data is null or it could not "
            "be deserialized.",
            request);
    }
    // Refers into response, which the coroutine keeps until both saves are done.
    const auto& user = *response->User;
    _logger->Log(base::Format(
        "Anonymous User registration is successful. Access and refresh tokens are granted for user: ID ({0}) , "
        "Username ({1}), DeviceId ({2}), VendorAdId ({3})",
        user.Id.ToString(), user.Username.value_or(""), request->DeviceId.value_or(""),
        request->VendorAdId.value_or("")));
    // Tested before either save, so an answer without a token leaves the stored login as it was.
    if (!response->Token) throw base::NullReferenceException();
    _tokenManager->SaveTokenResponse(*response->Token);
    _userManager->SaveUser(user);
}

void AuthenticationService::Logout() {
    _tokenManager->ClearTokens();
    _userManager->ClearUserData();
}

bool AuthenticationService::IsUserLinked(const std::shared_ptr<SocialLoginRequest>& request) {
    return _apiClientFactory->CreateSocialLoginApi()->SocialUserLinked(request);
}

Tavro::BAuthServer::Model::User AuthenticationService::LinkSocialUser(const std::shared_ptr<SocialLoginRequest>& request) {
    auto response = _apiClientFactory->CreateSocialLoginApi()->LinkUser(request);
    // Both parts are required before anything is cleared, so an incomplete answer leaves the
    // current login in place.
    if (!response || !response->User || !response->Token) {
        throw base::InvalidOperationException("The link answer holds no user or no token.");
    }
    const std::string provider(base::EnumWireName(request->Provider));
    // Reads the device id while the old user is still stored; Logout below clears it.
    _logger->Log("User with device id " + _userManager->CurrentUser().DeviceId.value_or("") +
                 " is linked with " + provider + ".");
    _logger->Log(base::Format("User linked to: {0} with {1}", response->User->ToString(), provider));
    _logger->Log("Logging out current user");
    // Has to precede the two saves, or it would wipe what they store.
    Logout();
    _logger->Log("Saving token and user data of linked user");
    _tokenManager->SaveTokenResponse(*response->Token);
    _userManager->SaveUserWithSocialProvider(*response->User, request->Provider);
    _logger->Log("User and token data are stored for " + provider +
                 " login; later requests use the new access token.");
    return _userManager->CurrentUser();
}

}  // namespace AuthClient
