#pragma once
// The records the client core exchanges with the backend services: the auth
// server's user, token pair and registration request, and the bodies of the
// game-side services. Member names follow the services' JSON models so that
// the generated model classes can take their place one for one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Tavro::CoreModels {

inline constexpr const char* kEmptyGuid = "00000000-0000-0000-0000-000000000000";

struct User {
    std::string Id = kEmptyGuid;  // 36-character lower-case GUID text
    std::optional<std::string> Username;
    std::optional<std::string> DeviceId;
    std::optional<std::string> VendorAdId;
    // The multi-line text form of the service models.
    std::string ToString() const;
};

struct TokenResponse {
    std::optional<std::string> AccessToken;
    std::optional<std::string> RefreshToken;
};

struct UserResponse {
    std::optional<::Tavro::CoreModels::User> User;
    std::optional<TokenResponse> Token;
};

struct UserRegistrationRequest {
    enum class PlatformEnum { IOS = 0, ANDROID = 1 };
    // Texts are required: the constructor refuses a missing one by its name.
    UserRegistrationRequest(std::optional<std::string> brand, std::optional<std::string> model,
                            std::optional<std::string> osVersion, std::optional<std::string> deviceId,
                            std::optional<std::string> vendorAdId, PlatformEnum platform,
                            std::optional<std::string> idfv);
    std::string Brand, Model, OsVersion, DeviceId, VendorAdId;
    PlatformEnum Platform = PlatformEnum::IOS;
    std::string Idfv;
    nlohmann::ordered_json ToJsonValue() const;
};

struct SocialLoginRequest {
    enum class ProviderEnum { GOOGLE = 0, FACEBOOK = 1, APPLE = 2 };
    ProviderEnum Provider = ProviderEnum::GOOGLE;
    std::string Token;
};
const char* ProviderWireName(SocialLoginRequest::ProviderEnum provider);

struct ProgressLog {
    enum class LevelTypeEnum { TYPE1 = 0, TYPE2 = 1, TYPE3 = 2, TYPE4 = 3, TYPE5 = 4 };
    enum class PlatformEnum { IOS = 0, ANDROID = 1 };
    ProgressLog(int level, LevelTypeEnum levelType, std::optional<PlatformEnum> platform,
                std::optional<std::string> network, std::optional<std::string> campaign,
                std::optional<std::string> channel);
    LevelTypeEnum LevelType;
    std::optional<PlatformEnum> Platform;
    int Level;
    std::string Network, Campaign, Channel;
    nlohmann::ordered_json ToJsonValue() const;
};
const char* LevelTypeMemberName(ProgressLog::LevelTypeEnum type);  // "TYPE1"

struct PurchaseVerificationRequest {
    enum class ProductTypeEnum { SUBSCRIPTION = 0, CONSUMABLE = 1, NONCONSUMABLE = 2 };
    PurchaseVerificationRequest(std::optional<std::string> productId, std::optional<std::string> purchaseToken,
                                std::optional<std::string> transactionId, double price,
                                std::optional<std::string> priceCurrencyCode, int level, ProductTypeEnum productType,
                                std::optional<std::string> idfv);
    ProductTypeEnum ProductType;
    std::string ProductId, PurchaseToken, TransactionId;
    double Price;
    std::string PriceCurrencyCode;
    int Level;
    std::string Idfv;
    nlohmann::ordered_json ToJsonValue() const;
    std::string ToString() const;
};

// The player's profile travels through the core untouched; its text form is
// what the log shows.
struct Profile {
    nlohmann::ordered_json Value = nlohmann::ordered_json::object();
    std::string Text;  // the service model's text form, when it came from the service
    std::string ToString() const;
};

struct UserTag {
    std::optional<std::string> Id;
    std::string Tag;
    std::string Company;
    std::string ToString() const;
};

struct PerformanceLogEntry {
    int Time = 0;
    int Fps = 0;
    float FrameTime = 0;
    int SystemMemory = 0;
    int GcMemory = 0;
    int TotalUsedMemory = 0;
};

struct EventDataLogEntry {
    int Time = 0;
    std::string Name;
};

struct ProfilerLog {
    enum class PlatformEnum { IOS = 0, ANDROID = 1 };
    ProfilerLog(std::optional<std::string> versionName, int versionCode, PlatformEnum platform,
                std::optional<std::string> device, double ram, std::string profiledAt,
                std::optional<std::vector<PerformanceLogEntry>> profilerData,
                std::optional<std::vector<EventDataLogEntry>> eventData);
    PlatformEnum Platform;
    std::string VersionName;
    int VersionCode;
    std::string Device;
    double Ram;
    std::string ProfiledAt;
    std::vector<PerformanceLogEntry> ProfilerData;
    std::vector<EventDataLogEntry> EventData;
    nlohmann::ordered_json ToJsonValue() const;
};

}  // namespace Tavro::CoreModels
