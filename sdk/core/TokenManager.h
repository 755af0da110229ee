#pragma once
// The device's access and refresh tokens, kept in "tokenData.dat". Nothing is
// cached: every question reads the small file again.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "base/Task.h"
#include "sdk/core/FileStorage.h"
#include "sdk/services/BAuthServer/Api/TokenControllerApi.h"
#include "sdk/core/TokenData.h"

namespace AuthClient {

class TokenManager {
public:
    static constexpr const char* TokenDataFileName = "tokenData.dat";
    static constexpr const char* BackupTokenDataFileName = "backupTokenData.dat";

    using TokenApiProvider = std::function<std::shared_ptr<Tavro::BAuthServer::Api::TokenControllerApi>()>;
    using UtcClock = std::function<std::chrono::system_clock::time_point()>;

    TokenManager(std::shared_ptr<FileStorage> fileStorage, std::shared_ptr<TavroApiClient::ILogger> logger,
                 TokenApiProvider tokenApiProvider, UtcClock utcNow = {});

    TavroApiClient::TokenData TokenData() const;
    std::string AccessToken() const { return TokenData().AccessToken; }
    bool IsAuthenticated() const { return !AccessToken().empty(); }

    void SaveTokenResponse(const Tavro::BAuthServer::Model::TokenResponse& tokenResponse);
    base::Task<void> RefreshTokens();
    bool IsTokenExpired() const;
    bool IsRefreshTokenExpired() const;
    static bool IsTokenExpired(std::chrono::system_clock::time_point utcNow, const std::string& token);
    base::Task<void> EnsureValidToken();
    void ClearTokens();
    void Backup();
    void Restore();

private:
    // Leftovers of a replacement a kill interrupted; at start and whenever the files are cleared.
    void DeleteTemporaries() const;
    // Only a definite rejection by the auth server drops the stored tokens; a
    // transient failure keeps them so that an offline start does not end in a
    // new anonymous user.
    void ClearTokensIfRejected(const std::exception_ptr& error);

    std::shared_ptr<FileStorage> _fileStorage;
    std::shared_ptr<TavroApiClient::ILogger> _logger;
    TokenApiProvider _tokenApiProvider;
    UtcClock _utcNow;
};

}  // namespace AuthClient
