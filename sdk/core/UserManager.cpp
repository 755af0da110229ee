/*
 * Stores the user and the social provider in separate files and reads them back on each call.
 * CurrentUser hands the file's text to DeserializeUserDataWithFallback, and between them a
 * missing, null or malformed record, or a failing read, becomes the default user instead of an
 * exception. HasUser depends on this: it only asks whether the id of the user it got is empty.
 */
#include "sdk/core/UserManager.h"

#include <nlohmann/json.hpp>

#include "base/Errors.h"
#include "base/Json.h"

namespace AuthClient {

namespace {

std::optional<std::string> ReadText(const nlohmann::json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    // A number or boolean is taken as its JSON text, so 42 reads as "42" and true as "true";
    // arrays and objects are refused.
    if (it->is_number() || it->is_boolean()) return it->dump();
    throw base::FormatException(std::string("Unexpected value for '") + name + "'.");
}

// A user whose members are all none (the full constructor refuses missing texts).
UserManager::User EmptyUser() {
    UserManager::User user(base::Guid(), "", "", "");
    user.Username.reset();
    user.DeviceId.reset();
    user.VendorAdId.reset();
    return user;
}

}  // namespace

UserManager::UserManager(std::shared_ptr<FileStorage> fileStorage, std::shared_ptr<TavroApiClient::ILogger> logger)
    : _fileStorage(std::move(fileStorage)), _logger(std::move(logger)) {
    DeleteTemporaries();
}

std::string UserManager::ToFileJson(const User& user) {
    nlohmann::ordered_json j;
    j["id"] = user.Id.ToString();
    // A member that is none is left out, and ReadText reads an absent member as none, so the user
    // survives a round trip.
    if (user.Username) j["username"] = *user.Username;
    if (user.DeviceId) j["deviceId"] = *user.DeviceId;
    if (user.VendorAdId) j["vendorAdId"] = *user.VendorAdId;
    return j.dump();
}

UserManager::User UserManager::CreateDefaultUser() {
    // HasUser tells this placeholder from a stored user by its id alone, so the
    // default-constructed Guid has to count as empty.
    return User(base::Guid(), "username", "user-device-id", "user-vendor-ad-id");
}

UserManager::User UserManager::DeserializeUserDataWithFallback(const std::string& userDataJson) const {
    if (userDataJson.empty()) {
        _logger->Log("User data not found, returning default user.");
        return CreateDefaultUser();
    }
    bool parsed = false;
    try {
        auto value = base::ParseJson<nlohmann::json>(userDataJson);
        if (value.is_null()) {
            _logger->LogWarning("Deserialized user is null, returning default user.");
            return CreateDefaultUser();
        }
        // From here on the exceptions carry the fixed messages written in this code, which quote
        // no user data, so the handler may log them whole.
        parsed = true;
        if (!value.is_object()) throw base::FormatException("The user data is not a JSON object.");
        User user = EmptyUser();
        if (auto id = ReadText(value, "id")) {
            auto guid = base::Guid::TryParse(*id);
            // A malformed id discards the whole record, names included, for the default user; an
            // absent id keeps the default Guid and the other members.
            if (!guid) throw base::FormatException("Error converting value to type 'Guid'. Path 'id'.");
            user.Id = *guid;
        }
        // Absent texts become none, not the default user's placeholder texts.
        user.Username = ReadText(value, "username");
        user.DeviceId = ReadText(value, "deviceId");
        user.VendorAdId = ReadText(value, "vendorAdId");
        return user;
    } catch (const std::exception& e) {
        // A parser's message quotes the text it read, which holds device and ad ids; the depth
        // refusal quotes none.
        bool quotesNothing = parsed || dynamic_cast<const base::JsonDepthException*>(&e);
        _logger->LogError(quotesNothing ? std::string("Failed to deserialize user data: ") + e.what()
                                 : std::string("Failed to deserialize user data: the file is not valid JSON."));
        return CreateDefaultUser();
    }
}

UserManager::User UserManager::CurrentUser() const {
    try {
        return DeserializeUserDataWithFallback(_fileStorage->ReadData(UserDataFileName));
    } catch (const std::exception& e) {
        _logger->LogError(std::string("Unexpected error getting user data: ") + e.what());
        return CreateDefaultUser();
    }
}

bool UserManager::HasUser() const { return !CurrentUser().Id.IsEmpty(); }

void UserManager::SaveUser(const User& user) { _fileStorage->WriteData(UserDataFileName, ToFileJson(user)); }

void UserManager::SaveUserWithSocialProvider(const User& user, Provider provider) {
    // The user is written first; if that throws, the provider file is left as it was.
    SaveUser(user);
    _fileStorage->WriteData(SocialProviderFileName, std::string(base::EnumWireName(provider)));
}

std::optional<UserManager::Provider> UserManager::GetSocialProvider() const {
    std::string text = _fileStorage->ReadData(SocialProviderFileName);
    // A member name, case-sensitive, or a member's decimal value.
    if (auto provider = base::ParseEnum<Provider>(text)) return provider;
    // The comparison is of exact text: "2" matches a member of value 2, "02" does not.
    for (Provider p : base::EnumValues<Provider>())
        if (text == std::to_string(static_cast<int>(p))) return p;
    std::string reason = text.empty() ? "Must specify valid information for parsing in the string."
                                      : "Requested value '" + text + "' was not found.";
    _logger->LogWarning("Unexpected error getting user data: " + reason);
    return std::nullopt;
}

void UserManager::DeleteTemporaries() const {
    for (const char* name : {UserDataFileName, BackupUserDataFileName, SocialProviderFileName})
        _fileStorage->DeleteTemporaries(name);
}

// The backup of the user is not deleted, so Restore still has its source.
void UserManager::ClearUserData() {
    _fileStorage->DeleteFile(UserDataFileName);
    _fileStorage->DeleteFile(SocialProviderFileName);
    DeleteTemporaries();
}

// The provider file takes no part in Backup or Restore.
void UserManager::Backup() { _fileStorage->Copy(UserDataFileName, BackupUserDataFileName); }
void UserManager::Restore() { _fileStorage->Copy(BackupUserDataFileName, UserDataFileName); }

}  // namespace AuthClient
