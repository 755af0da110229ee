#include "sdk/core/UserManager.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "base/Errors.h"

namespace AuthClient {

using Tavro::CoreModels::SocialLoginRequest;
using Tavro::CoreModels::User;

namespace {

// Any GUID text form the reader accepts, turned into the 36-character lower-case form.
std::optional<std::string> NormalizeGuid(std::string text) {
    if (text.size() == 38 && ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')'))) {
        text = text.substr(1, 36);
    }
    std::string hex;
    if (text.size() == 36) {
        for (std::size_t i = 0; i < 36; ++i) {
            bool dash = i == 8 || i == 13 || i == 18 || i == 23;
            if (dash) {
                if (text[i] != '-') return std::nullopt;
            } else {
                if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
                hex += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
            }
        }
    } else if (text.size() == 32) {
        for (char c : text) {
            if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
            hex += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    } else {
        return std::nullopt;
    }
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20);
}

std::optional<std::string> ReadText(const nlohmann::json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number() || it->is_boolean()) return it->dump();
    throw base::FormatException(std::string("Unexpected value for '") + name + "'.");
}

}  // namespace

UserManager::UserManager(std::shared_ptr<FileStorage> fileStorage, std::shared_ptr<TavroApiClient::ILogger> logger)
    : _fileStorage(std::move(fileStorage)), _logger(std::move(logger)) {}

std::string UserManager::ToFileJson(const User& user) {
    nlohmann::ordered_json j;
    j["id"] = user.Id;
    if (user.Username) j["username"] = *user.Username;
    if (user.DeviceId) j["deviceId"] = *user.DeviceId;
    if (user.VendorAdId) j["vendorAdId"] = *user.VendorAdId;
    return j.dump();
}

User UserManager::CreateDefaultUser() {
    User user;
    user.Id = Tavro::CoreModels::kEmptyGuid;
    user.Username = "username";
    user.DeviceId = "user-device-id";
    user.VendorAdId = "user-vendor-ad-id";
    return user;
}

User UserManager::DeserializeUserDataWithFallback(const std::string& userDataJson) const {
    if (userDataJson.empty()) {
        _logger->Log("User data not found, returning default user.");
        return CreateDefaultUser();
    }
    try {
        auto value = nlohmann::json::parse(userDataJson);
        if (value.is_null()) {
            _logger->LogWarning("Deserialized user is null, returning default user.");
            return CreateDefaultUser();
        }
        if (!value.is_object()) throw base::FormatException("The user data is not a JSON object.");
        User user;
        user.Id = Tavro::CoreModels::kEmptyGuid;
        if (auto id = ReadText(value, "id")) {
            auto guid = NormalizeGuid(*id);
            if (!guid) throw base::FormatException("Error converting value to type 'Guid'. Path 'id'.");
            user.Id = *guid;
        }
        user.Username = ReadText(value, "username");
        user.DeviceId = ReadText(value, "deviceId");
        user.VendorAdId = ReadText(value, "vendorAdId");
        return user;
    } catch (const std::exception& e) {
        _logger->LogError(std::string("Failed to deserialize user data: ") + e.what());
        return CreateDefaultUser();
    }
}

User UserManager::CurrentUser() const {
    try {
        return DeserializeUserDataWithFallback(_fileStorage->ReadData(UserDataFileName));
    } catch (const std::exception& e) {
        _logger->LogError(std::string("Unexpected error getting user data: ") + e.what());
        return CreateDefaultUser();
    }
}

bool UserManager::HasUser() const { return CurrentUser().Id != Tavro::CoreModels::kEmptyGuid; }

void UserManager::SaveUser(const User& user) { _fileStorage->WriteData(UserDataFileName, ToFileJson(user)); }

void UserManager::SaveUserWithSocialProvider(const User& user, SocialLoginRequest::ProviderEnum provider) {
    SaveUser(user);
    _fileStorage->WriteData(SocialProviderFileName, Tavro::CoreModels::ProviderWireName(provider));
}

std::optional<SocialLoginRequest::ProviderEnum> UserManager::GetSocialProvider() const {
    std::string text = _fileStorage->ReadData(SocialProviderFileName);
    using P = SocialLoginRequest::ProviderEnum;
    for (P p : {P::GOOGLE, P::FACEBOOK, P::APPLE}) {
        if (text == Tavro::CoreModels::ProviderWireName(p)) return p;
    }
    if (text == "0") return P::GOOGLE;
    if (text == "1") return P::FACEBOOK;
    if (text == "2") return P::APPLE;
    std::string reason = text.empty() ? "Must specify valid information for parsing in the string."
                                      : "Requested value '" + text + "' was not found.";
    _logger->LogWarning("Unexpected error getting user data: " + reason);
    return std::nullopt;
}

void UserManager::ClearUserData() {
    _fileStorage->DeleteFile(UserDataFileName);
    _fileStorage->DeleteFile(SocialProviderFileName);
}

void UserManager::Backup() { _fileStorage->Copy(UserDataFileName, BackupUserDataFileName); }
void UserManager::Restore() { _fileStorage->Copy(BackupUserDataFileName, UserDataFileName); }

}  // namespace AuthClient
