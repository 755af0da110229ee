#pragma once
// The registered backend user ("user.dat") and, after a social link, its
// provider ("socialProvider.dat"). A user that cannot be read is the default
// user, which counts as no user.
#include <memory>
#include <optional>
#include <string>

#include "sdk/core/CoreModels.h"
#include "sdk/core/FileStorage.h"

namespace AuthClient {

class UserManager {
public:
    static constexpr const char* UserDataFileName = "user.dat";
    static constexpr const char* BackupUserDataFileName = "backupUser.dat";
    static constexpr const char* SocialProviderFileName = "socialProvider.dat";

    UserManager(std::shared_ptr<FileStorage> fileStorage, std::shared_ptr<TavroApiClient::ILogger> logger);

    bool HasUser() const;
    Tavro::CoreModels::User CurrentUser() const;
    void SaveUser(const Tavro::CoreModels::User& user);
    void SaveUserWithSocialProvider(const Tavro::CoreModels::User& user,
                                    Tavro::CoreModels::SocialLoginRequest::ProviderEnum provider);
    std::optional<Tavro::CoreModels::SocialLoginRequest::ProviderEnum> GetSocialProvider() const;
    void ClearUserData();
    void Backup();
    void Restore();

    // The compact JSON form of "user.dat".
    static std::string ToFileJson(const Tavro::CoreModels::User& user);

private:
    Tavro::CoreModels::User DeserializeUserDataWithFallback(const std::string& userDataJson) const;
    static Tavro::CoreModels::User CreateDefaultUser();

    std::shared_ptr<FileStorage> _fileStorage;
    std::shared_ptr<TavroApiClient::ILogger> _logger;
};

}  // namespace AuthClient
