/*
 * Ties together the parts that log a user in and keep the login: file storage, token manager, user
 * manager, API client factory and authentication service. Most methods hand over to one of these;
 * the logic found here is the retry loop and the backup around linking a social account. The
 * current object lives in CoreContext, where Init replaces it and Instance reads it under the same
 * lock. The static accessors look it up at each use, so they follow the latest Init.
 */
#include "sdk/core/Authentication.h"

#include <chrono>

#include "base/Errors.h"
#include "base/Format.h"
#include "sdk/core/AuthErrors.h"
#include "sdk/core/CoreContext.h"
#include "sdk/core/Delays.h"

namespace TavroApiClient {

using Tavro::Api::Core::CoreContext;

namespace {
// An empty string counts as blank too, since the search then finds nothing.
bool IsBlank(const std::string& s) { return s.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }
}  // namespace

// Built in order of dependence: both managers share one file storage, the factory reads its token
// from the token manager, and the service uses all three.
Authentication::Authentication(const std::string& gameId, const std::string& dataDirectory,
                               std::shared_ptr<ILogger> logger,
                               std::shared_ptr<const Tavro::Api::Core::ServiceClients> clients) {
    if (IsBlank(gameId)) throw base::ArgumentException("Game ID cannot be null or empty.", "gameId");
    _gameId = gameId;
    _logger = logger ? std::move(logger) : std::make_shared<ConsoleLogger>();
    auto fileStorage = std::make_shared<AuthClient::FileStorage>(dataDirectory, _logger);
    // The token client has the auth server's default configuration: no game id, no token.
    _tokenManager = std::make_shared<AuthClient::TokenManager>(
        fileStorage, _logger, [clients] { return clients->BuildDefault<Tavro::BAuthServer::Api::TokenControllerApi>(); });
    _userManager = std::make_shared<AuthClient::UserManager>(fileStorage, _logger);
    // The provider below holds the token manager itself rather than this object, so the factory's
    // callback does not depend on the lifetime of Authentication.
    auto tokens = _tokenManager;
    _apiClientFactory = std::make_shared<AuthClient::ApiClientFactory>(
        gameId, [tokens] { return tokens->AccessToken(); }, std::move(clients));
    _authenticationService =
        std::make_shared<AuthClient::AuthenticationService>(_logger, _tokenManager, _userManager, _apiClientFactory);
}

void Authentication::Init(const std::string& gameId, const std::string& dataDirectory, std::shared_ptr<ILogger> logger) {
    auto& context = CoreContext::Current();
    std::lock_guard lock(context.authenticationLock);
    // Constructed in full before it is stored: if the constructor throws, the previous object
    // stays in place.
    std::shared_ptr<Authentication> created(new Authentication(gameId, dataDirectory, std::move(logger), context.Clients()));
    context.authentication = std::move(created);
}

// The returned shared pointer keeps the object alive for its holder, even when a later Init
// replaces it in the context.
std::shared_ptr<Authentication> Authentication::Instance() {
    auto& context = CoreContext::Current();
    std::lock_guard lock(context.authenticationLock);
    return context.authentication;
}

// One function serves for the whole run, as it looks up the instance each time it is called.
// Before Init it can be obtained, but calling it throws.
std::function<std::string()> Authentication::TokenProvider() {
    static const std::function<std::string()> provider = [] {
        auto instance = Instance();
        if (!instance) throw base::NullReferenceException();
        return instance->AccessToken();
    };
    return provider;
}

Tavro::Runtime::StringMapPtr Authentication::GetApiKeyPrefix() {
    auto instance = Instance();
    if (!instance) throw base::NullReferenceException();
    return instance->_apiClientFactory->GetApiKeyPrefix();
}

bool Authentication::HasUser() const { return _userManager->HasUser(); }
bool Authentication::Authenticated() const { return _tokenManager->IsAuthenticated(); }
std::string Authentication::AccessToken() const { return _tokenManager->AccessToken(); }
Tavro::BAuthServer::Model::User Authentication::User() const { return _userManager->CurrentUser(); }

base::Task<void> Authentication::EnsureAuthenticated(std::shared_ptr<UserRegistrationRequest> request,
                                                     Callback callback, ErrorCallback onError) {
    auto attempt = _authenticationService->EnsureAuthenticated(std::move(request), std::move(callback), std::move(onError));
    co_await attempt;
}

// Here maxRetries counts all attempts, the first included. With maxRetries 3 and initialDelayMs
// 500 it waits 500 ms after the first failure and 1000 ms after the second; the third failure is
// logged and rethrown without a wait.
base::Task<void> Authentication::EnsureAuthenticatedWithRetry(std::shared_ptr<UserRegistrationRequest> request,
                                                              int maxRetries, int initialDelayMs, Callback callback,
                                                              ErrorCallback onError) {
    if (maxRetries <= 0) throw base::ArgumentException("Max retries must be greater than 0", "maxRetries");
    if (initialDelayMs <= 0) throw base::ArgumentException("Initial delay must be greater than 0", "initialDelayMs");
    int failures = 0;
    // Wider than the int parameter, because doubling a large starting delay would soon leave the
    // range of int.
    long long delayMs = initialDelayMs;
    // Keep this object alive while the login runs, even if Init replaces it.
    auto self = shared_from_this();
    while (failures < maxRetries) {
        // Carries the error out of the handler, since co_await is not allowed inside a catch block
        // and the wait has to come after it.
        std::exception_ptr failure;
        try {
            // The arguments are copied, not moved, as a later attempt needs them again.
            auto attempt = _authenticationService->EnsureAuthenticated(request, callback, onError);
            co_await attempt;
            co_return;
        } catch (const base::ArgumentException&) {
            // Argument errors and social-login state errors go to the caller at once, with no
            // retry and no log entry here.
            throw;
        } catch (const AuthClient::SocialLoginStateException&) {
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
        ++failures;
        const std::string message = base::DescribeException(failure);
        if (failures >= maxRetries) {
            _logger->LogError(
                base::Format("EnsureAuthenticated failed after {0} attempts. Last error: {1}", maxRetries, message));
            // The caller gets the last attempt's own exception, with its type intact; earlier ones
            // appear only in the warnings.
            std::rethrow_exception(failure);
        }
        _logger->LogWarning(base::Format("EnsureAuthenticated attempt {0} failed. Retrying in {1}ms. Error: {2}",
                                         failures, delayMs, message));
        auto wait = AuthClient::Delays::Wait(std::chrono::milliseconds(delayMs));
        co_await wait;
        delayMs *= 2;
    }
}

base::Task<void> Authentication::RegisterAnonymously(std::shared_ptr<UserRegistrationRequest> request) {
    auto registration = _authenticationService->RegisterAnonymously(std::move(request));
    co_await registration;
}

base::Task<void> Authentication::EnsureValidToken() {
    auto check = _tokenManager->EnsureValidToken();
    co_await check;
}

void Authentication::SaveUser(const Tavro::BAuthServer::Model::User& user) { _userManager->SaveUser(user); }
void Authentication::Logout() { _authenticationService->Logout(); }

bool Authentication::isUserLinked(const std::shared_ptr<SocialLoginRequest>& request) {
    return _authenticationService->IsUserLinked(request);
}

// The backup comes first, so if it throws, no link is attempted. On success the saved copies are
// not restored and the linked user is returned.
Tavro::BAuthServer::Model::User Authentication::LinkSocialUser(const std::shared_ptr<SocialLoginRequest>& request) {
    BackupCredentials();
    try {
        return _authenticationService->LinkSocialUser(request);
    } catch (...) {
        // A failed link must not leave the device without its previous login.
        try {
            // Has its own try block so that an error while restoring is logged and does not take
            // the place of the link error.
            RestoreCredentials();
        } catch (const std::exception& e) {
            _logger->LogError(std::string("Could not restore the previous credentials: ") + e.what());
        }
        // The inner handler has ended by now, so this rethrows the link error.
        throw;
    }
}

// Token and user are saved and restored as a pair, so that after a failed link they belong to the
// same login again.
void Authentication::BackupCredentials() {
    _tokenManager->Backup();
    _userManager->Backup();
}

void Authentication::RestoreCredentials() {
    _tokenManager->Restore();
    _userManager->Restore();
}

}  // namespace TavroApiClient
