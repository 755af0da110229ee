/*
 * Keeps the token pair in storage and renews it through the token API. EnsureValidToken tests the
 * stored access token and, when it has expired, awaits RefreshTokens, which sends the stored
 * refresh token and saves the answer. Both hand a caught failure to ClearTokensIfRejected before
 * rethrowing it, so a definite rejection leaves the device without tokens, while other errors keep
 * the pair for a later try.
 */
#include "sdk/core/TokenManager.h"

#include "base/Errors.h"
#include "sdk/core/AuthErrors.h"

namespace AuthClient {

namespace {
class NoRefreshTokenException : public base::InvalidOperationException {
public:
    NoRefreshTokenException() : base::InvalidOperationException("No refresh token available") {}
};

// A missing refresh token or an answer of 4xx means the stored pair is dead.
// 408 (the server timed out) and 429 (asked to come back later) say nothing
// about the tokens: like a lost connection, they keep them.
bool IsDefiniteRejection(const std::exception_ptr& error) {
    // An exception_ptr reveals its type only by being rethrown; the empty handler lets every other
    // error go on to the status test.
    try {
        std::rethrow_exception(error);
    } catch (const NoRefreshTokenException&) {
        return true;  // nothing to refresh with
    } catch (...) {
    }
    auto status = TavroApiClient::HttpStatusOf(error);
    // So 400 and 401 clear the tokens; 408, 429, 500 and an error without a status do not.
    return status && *status >= 400 && *status < 500 && *status != 408 && *status != 429;
}
}  // namespace

TokenManager::TokenManager(std::shared_ptr<FileStorage> fileStorage, std::shared_ptr<TavroApiClient::ILogger> logger,
                           TokenApiProvider tokenApiProvider, UtcClock utcNow)
    : _fileStorage(std::move(fileStorage)),
      _logger(std::move(logger)),
      _tokenApiProvider(std::move(tokenApiProvider)),
      _utcNow(utcNow ? std::move(utcNow) : UtcClock([] { return std::chrono::system_clock::now(); })) {
    DeleteTemporaries();
}

TavroApiClient::TokenData TokenManager::TokenData() const {
    std::string text = _fileStorage->ReadData(TokenDataFileName);
    // An empty read counts as no tokens and logs nothing; text that cannot be parsed gives the
    // same empty pair but logs an error.
    if (text.empty()) return {};
    try {
        return TavroApiClient::TokenData::FromJson(text);
    } catch (const std::exception& e) {
        _logger->LogError(std::string("Failed to deserialize token data: ") + e.what());
        return {};
    }
}

void TokenManager::SaveTokenResponse(const Tavro::BAuthServer::Model::TokenResponse& tokenResponse) {
    TavroApiClient::TokenData data;
    // A field missing from the response overwrites the stored one with an empty string, and an
    // empty access token makes IsAuthenticated false.
    data.AccessToken = tokenResponse.AccessToken.value_or("");
    data.RefreshToken = tokenResponse.RefreshToken.value_or("");
    _fileStorage->WriteData(TokenDataFileName, data.ToJson());
    _logger->Log("TokenData is persisted successfully.");
}

bool TokenManager::IsTokenExpired(std::chrono::system_clock::time_point utcNow, const std::string& token) {
    if (token.empty()) return true;
    return TavroApiClient::TokenData::IsExpired(utcNow, token);
}

bool TokenManager::IsTokenExpired() const { return IsTokenExpired(_utcNow(), TokenData().AccessToken); }
bool TokenManager::IsRefreshTokenExpired() const { return IsTokenExpired(_utcNow(), TokenData().RefreshToken); }

void TokenManager::ClearTokensIfRejected(const std::exception_ptr& error) {
    if (IsDefiniteRejection(error)) ClearTokens();
}

base::Task<void> TokenManager::RefreshTokens() {
    // Thrown outside the try block, so this call itself clears nothing; EnsureValidToken catches
    // it and drops the pair.
    if (TokenData().RefreshToken.empty()) throw NoRefreshTokenException();
    std::exception_ptr failure;
    try {
        auto api = _tokenApiProvider();
        std::optional<std::string> refreshToken = TokenData().RefreshToken;
        auto call = api->GrantTokenByRefreshTokenAsync(refreshToken, std::nullopt);
        auto response = co_await call;
        if (!response) throw base::NullReferenceException();
        SaveTokenResponse(*response);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        _logger->LogError("Failed to refresh tokens: " + base::DescribeException(failure));
        ClearTokensIfRejected(failure);
        std::rethrow_exception(failure);
    }
}

base::Task<void> TokenManager::EnsureValidToken() {
    std::exception_ptr failure;
    try {
        // Without an access token there is nothing to renew, and IsTokenExpired alone would answer
        // true for the empty string.
        if (IsAuthenticated() && IsTokenExpired()) {
            _logger->LogWarning("Access Token expired, refreshing...");
            auto refresh = RefreshTokens();
            co_await refresh;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        _logger->LogError("Failed to ensure valid token: " + base::DescribeException(failure));
        // A rejected refresh was already logged and cleared in RefreshTokens and is handled here a
        // second time; the missing refresh token is handled only here.
        ClearTokensIfRejected(failure);
        std::rethrow_exception(failure);
    }
}

void TokenManager::DeleteTemporaries() const {
    for (const char* name : {TokenDataFileName, BackupTokenDataFileName}) _fileStorage->DeleteTemporaries(name);
}

// The backup file itself is kept; only its temporaries go.
void TokenManager::ClearTokens() {
    _fileStorage->DeleteFile(TokenDataFileName);
    DeleteTemporaries();
}
void TokenManager::Backup() { _fileStorage->Copy(TokenDataFileName, BackupTokenDataFileName); }
void TokenManager::Restore() { _fileStorage->Copy(BackupTokenDataFileName, TokenDataFileName); }

}  // namespace AuthClient
