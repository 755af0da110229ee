#pragma once
// The registered backend user ("user.dat") and, after a social link, its
// provider ("socialProvider.dat"). A user that cannot be read is the default
// user, which counts as no user.
#include <memory>
#include <optional>
#include <string>

#include "sdk/core/FileStorage.h"
#include "sdk/services/BAuthServer/Model/SocialLoginRequest.h"
#include "sdk/services/BAuthServer/Model/User.h"

namespace AuthClient {

class UserManager {
public:
    using User = Tavro::BAuthServer::Model::User;
    using Provider = Tavro::BAuthServer::Model::SocialLoginRequest::ProviderEnum;

    static constexpr const char* UserDataFileName = "user.dat";
    static constexpr const char* BackupUserDataFileName = "backupUser.dat";
    static constexpr const char* SocialProviderFileName = "socialProvider.dat";

    UserManager(std::shared_ptr<FileStorage> fileStorage, std::shared_ptr<TavroApiClient::ILogger> logger);

    bool HasUser() const;
    User CurrentUser() const;
    void SaveUser(const User& user);
    void SaveUserWithSocialProvider(const User& user, Provider provider);
    std::optional<Provider> GetSocialProvider() const;
    void ClearUserData();
    void Backup();
    void Restore();

    // The compact JSON form of "user.dat": no blanks, members holding none left out.
    static std::string ToFileJson(const User& user);

private:
    // Leftovers of a replacement a kill interrupted; at start and whenever the files are cleared.
    void DeleteTemporaries() const;
    User DeserializeUserDataWithFallback(const std::string& userDataJson) const;
    static User CreateDefaultUser();

    std::shared_ptr<FileStorage> _fileStorage;
    std::shared_ptr<TavroApiClient::ILogger> _logger;
};

}  // namespace AuthClient
