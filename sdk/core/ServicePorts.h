#pragma once
// What the client core asks of the backend's service clients, one small face
// per service. The generated clients stand behind these faces in the running
// program; tests put recording stand-ins there. A client is built from a
// ClientConfig that carries the game-id header prefix and the access token of
// the moment it was built.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Task.h"
#include "sdk/core/CoreModels.h"

namespace Tavro::CoreModels {

struct ClientConfig {
    std::optional<std::string> AccessToken;
    // "X-GAME-ID" -> game id; the header sent is the prefix, one blank and the (absent) key.
    std::vector<std::pair<std::string, std::string>> ApiKeyPrefix;
};

// Auth server: token refresh (no game id, no token).
class ITokenApi {
public:
    virtual ~ITokenApi() = default;
    virtual base::Task<TokenResponse> GrantTokenByRefreshTokenAsync(std::optional<std::string> refreshToken,
                                                                   std::optional<std::string> refreshToken2) = 0;
};

// Auth server: anonymous registration.
class IAuthUserApi {
public:
    virtual ~IAuthUserApi() = default;
    virtual base::Task<UserResponse> CreateByDeviceIdAsync(std::optional<UserRegistrationRequest> request) = 0;
};

// Auth server: social accounts (blocking).
class ISocialLoginApi {
public:
    virtual ~ISocialLoginApi() = default;
    virtual UserResponse LinkUser(const std::optional<SocialLoginRequest>& request) = 0;
    virtual bool SocialUserLinked(const std::optional<SocialLoginRequest>& request) = 0;
};

// User service: device-id repair.
class IUserApi {
public:
    virtual ~IUserApi() = default;
    virtual base::Task<std::string> UpdateDeviceIdAsync(std::optional<std::string> deviceId) = 0;
};

class IUserTagApi {
public:
    virtual ~IUserTagApi() = default;
    virtual base::Task<std::optional<UserTag>> Get1Async() = 0;
    virtual base::Task<std::string> SaveAsync(std::optional<std::string> tag, std::optional<std::string> company) = 0;
};

class IProgressLogApi {
public:
    virtual ~IProgressLogApi() = default;
    virtual base::Task<std::string> SubmitProgressWithHttpInfoAsync(std::optional<ProgressLog> progressLog) = 0;
};

class IProfileApi {
public:
    virtual ~IProfileApi() = default;
    virtual base::Task<std::optional<Profile>> GetAsync() = 0;
    virtual base::Task<std::optional<Profile>> UpdateAsync(std::optional<Profile> profile) = 0;
};

// Blocking calls: they run on the calling thread and never need the main-thread queue.
class IPurchaseVerificationApi {
public:
    virtual ~IPurchaseVerificationApi() = default;
    virtual void VerifyGooglePurchase(const std::optional<PurchaseVerificationRequest>& request) = 0;
    virtual void VerifyAppStorePurchase(const std::optional<PurchaseVerificationRequest>& request) = 0;
};

class IProfilerLogApi {
public:
    virtual ~IProfilerLogApi() = default;
    virtual base::Task<std::string> SaveAsync(std::optional<ProfilerLog> profilerLog) = 0;
};

// Builds the service clients. One process-wide backend; tests replace it.
class IClientBackend {
public:
    virtual ~IClientBackend() = default;
    virtual std::shared_ptr<ITokenApi> TokenApi() = 0;
    virtual std::shared_ptr<IAuthUserApi> AuthUserApi(const ClientConfig& config) = 0;
    virtual std::shared_ptr<ISocialLoginApi> SocialLoginApi(const ClientConfig& config) = 0;
    virtual std::shared_ptr<IUserApi> UserApi(const ClientConfig& config) = 0;
    virtual std::shared_ptr<IUserTagApi> UserTagApi(const ClientConfig& config) = 0;
    virtual std::shared_ptr<IProgressLogApi> ProgressLogApi(const ClientConfig& config) = 0;
    virtual std::shared_ptr<IProfileApi> ProfileApi(const ClientConfig& config) = 0;
    virtual std::shared_ptr<IPurchaseVerificationApi> PurchaseVerificationApi(const ClientConfig& config) = 0;
    virtual std::shared_ptr<IProfilerLogApi> ProfilerLogApi(const ClientConfig& config) = 0;
};

class ClientBackend {
public:
    // The backend in use; throws InvalidOperationException when none is installed.
    static std::shared_ptr<IClientBackend> Current();
    static void Set(std::shared_ptr<IClientBackend> backend);
    static void InstallIfNone(std::shared_ptr<IClientBackend> backend);

    // How the installed clients report a backend's error answer (status, body),
    // so the core can tell a rejection from a transport failure.
    using StatusReader = std::function<std::optional<int>(const std::exception_ptr&)>;
    using ContentReader = std::function<std::string(const std::exception_ptr&)>;
    static void SetErrorReaders(StatusReader status, ContentReader content);
    static std::optional<int> StatusOfServiceError(const std::exception_ptr& error);
    static std::string ContentOfServiceError(const std::exception_ptr& error);
};

}  // namespace Tavro::CoreModels
