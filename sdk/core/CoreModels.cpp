/*
 * Builds the request and log models sent to the backend and turns them into JSON or readable text.
 * The constructors pass required strings through Require, so an object that exists has them all,
 * and the ToJsonValue methods write them without testing again. Enum values become wire names
 * through conditionals, a switch or tables indexed by the enum's number.
 */
#include "sdk/core/CoreModels.h"

#include "base/Errors.h"
#include "base/Format.h"

namespace Tavro::CoreModels {

namespace {

// Unwraps a required string or throws, for example with "brand is a required property for
// UserRegistrationRequest and cannot be null". Only a missing value is refused; an empty string
// passes.
std::string Require(std::optional<std::string> value, const char* member, const char* model) {
    if (!value) {
        throw base::ArgumentNullException(member, std::string(member) + " is a required property for " + model +
                                                      " and cannot be null");
    }
    return std::move(*value);
}

std::string OrEmpty(const std::optional<std::string>& s) { return s ? *s : std::string(); }

}  // namespace

std::string User::ToString() const {
    return "class User {\n  Id: " + Id + "\n  Username: " + OrEmpty(Username) + "\n  DeviceId: " + OrEmpty(DeviceId) +
           "\n  VendorAdId: " + OrEmpty(VendorAdId) + "\n}\n";
}

// Members are initialized in the order the class declares them, not the order of this list, so
// with several missing values the declaration decides which one is reported.
UserRegistrationRequest::UserRegistrationRequest(std::optional<std::string> brand, std::optional<std::string> model,
                                                 std::optional<std::string> osVersion,
                                                 std::optional<std::string> deviceId,
                                                 std::optional<std::string> vendorAdId, PlatformEnum platform,
                                                 std::optional<std::string> idfv)
    : Brand(Require(std::move(brand), "brand", "UserRegistrationRequest")),
      Model(Require(std::move(model), "model", "UserRegistrationRequest")),
      OsVersion(Require(std::move(osVersion), "osVersion", "UserRegistrationRequest")),
      DeviceId(Require(std::move(deviceId), "deviceId", "UserRegistrationRequest")),
      VendorAdId(Require(std::move(vendorAdId), "vendorAdId", "UserRegistrationRequest")),
      Platform(platform),
      Idfv(Require(std::move(idfv), "idfv", "UserRegistrationRequest")) {}

// ordered_json keeps keys in the order they are added, so the order of these lines is the order in
// the body.
nlohmann::ordered_json UserRegistrationRequest::ToJsonValue() const {
    nlohmann::ordered_json j;
    // Any value other than IOS is written as ANDROID.
    j["platform"] = Platform == PlatformEnum::IOS ? "IOS" : "ANDROID";
    j["brand"] = Brand;
    j["model"] = Model;
    j["osVersion"] = OsVersion;
    j["deviceId"] = DeviceId;
    j["vendorAdId"] = VendorAdId;
    j["idfv"] = Idfv;
    return j;
}

const char* ProviderWireName(SocialLoginRequest::ProviderEnum provider) {
    switch (provider) {
        case SocialLoginRequest::ProviderEnum::GOOGLE: return "GOOGLE";
        case SocialLoginRequest::ProviderEnum::FACEBOOK: return "FACEBOOK";
        case SocialLoginRequest::ProviderEnum::APPLE: return "APPLE";
    }
    // Reached only by a number cast to the enum that matches none of the three cases.
    return "";
}

// The platform may be absent, unlike network, campaign and channel, which must have a value.
ProgressLog::ProgressLog(int level, LevelTypeEnum levelType, std::optional<PlatformEnum> platform,
                         std::optional<std::string> network, std::optional<std::string> campaign,
                         std::optional<std::string> channel)
    : LevelType(levelType),
      Platform(platform),
      Level(level),
      Network(Require(std::move(network), "network", "ProgressLog")),
      Campaign(Require(std::move(campaign), "campaign", "ProgressLog")),
      Channel(Require(std::move(channel), "channel", "ProgressLog")) {}

// Gives the name without the underscore that the JSON uses: index 0 is "TYPE1" here and "TYPE_1"
// in ToJsonValue. The enum's number is the index, so it must lie between 0 and 4, and a new level
// type needs an entry in both tables.
const char* LevelTypeMemberName(ProgressLog::LevelTypeEnum type) {
    static const char* names[] = {"TYPE1", "TYPE2", "TYPE3", "TYPE4", "TYPE5"};
    return names[static_cast<int>(type)];
}

nlohmann::ordered_json ProgressLog::ToJsonValue() const {
    static const char* wire[] = {"TYPE_1", "TYPE_2", "TYPE_3", "TYPE_4", "TYPE_5"};
    nlohmann::ordered_json j;
    j["levelType"] = wire[static_cast<int>(LevelType)];
    // Without a platform the key is left out altogether; it is not written as null.
    if (Platform) j["platform"] = *Platform == PlatformEnum::IOS ? "IOS" : "ANDROID";
    j["level"] = Level;
    j["network"] = Network;
    j["campaign"] = Campaign;
    j["channel"] = Channel;
    return j;
}

PurchaseVerificationRequest::PurchaseVerificationRequest(std::optional<std::string> productId,
                                                         std::optional<std::string> purchaseToken,
                                                         std::optional<std::string> transactionId, double price,
                                                         std::optional<std::string> priceCurrencyCode, int level,
                                                         ProductTypeEnum productType, std::optional<std::string> idfv)
    : ProductType(productType),
      ProductId(Require(std::move(productId), "productId", "PurchaseVerificationRequest")),
      PurchaseToken(Require(std::move(purchaseToken), "purchaseToken", "PurchaseVerificationRequest")),
      TransactionId(Require(std::move(transactionId), "transactionId", "PurchaseVerificationRequest")),
      Price(price),
      PriceCurrencyCode(Require(std::move(priceCurrencyCode), "priceCurrencyCode", "PurchaseVerificationRequest")),
      Level(level),
      Idfv(Require(std::move(idfv), "idfv", "PurchaseVerificationRequest")) {}

nlohmann::ordered_json PurchaseVerificationRequest::ToJsonValue() const {
    // Indexed by the enum's number, so the entries must follow the enum's order. ToString has a
    // table of its own that must be changed along with this one.
    static const char* wire[] = {"SUBSCRIPTION", "CONSUMABLE", "NONCONSUMABLE"};
    nlohmann::ordered_json j;
    j["productType"] = wire[static_cast<int>(ProductType)];
    j["productId"] = ProductId;
    j["purchaseToken"] = PurchaseToken;
    j["transactionId"] = TransactionId;
    j["price"] = Price;
    j["priceCurrencyCode"] = PriceCurrencyCode;
    j["level"] = Level;
    j["idfv"] = Idfv;
    return j;
}

std::string PurchaseVerificationRequest::ToString() const {
    static const char* names[] = {"SUBSCRIPTION", "CONSUMABLE", "NONCONSUMABLE"};
    return "class PurchaseVerificationRequest {\n  ProductId: " + ProductId + "\n  PurchaseToken: " + PurchaseToken +
           "\n  TransactionId: " + TransactionId + "\n  Price: " + base::ToInvariant(Price) +
           "\n  PriceCurrencyCode: " + PriceCurrencyCode + "\n  Level: " + std::to_string(Level) +
           "\n  ProductType: " + names[static_cast<int>(ProductType)] + "\n  Idfv: " + Idfv + "\n}\n";
}

// Text is returned as it stands when it is not empty; otherwise the JSON value is printed with an
// indent of two spaces.
std::string Profile::ToString() const {
    if (!Text.empty()) return Text;
    return "class Profile " + Value.dump(2) + "\n";
}

std::string UserTag::ToString() const {
    return "class UserTag {\n  Id: " + OrEmpty(Id) + "\n  Tag: " + Tag + "\n  Company: " + Company + "\n}\n";
}

// The two lists are checked in the body, as Require handles strings only. A missing versionName or
// device is therefore reported before a missing list, and profilerData before eventData. Empty
// lists are accepted.
ProfilerLog::ProfilerLog(std::optional<std::string> versionName, int versionCode, PlatformEnum platform,
                         std::optional<std::string> device, double ram, std::string profiledAt,
                         std::optional<std::vector<PerformanceLogEntry>> profilerData,
                         std::optional<std::vector<EventDataLogEntry>> eventData)
    : Platform(platform),
      VersionName(Require(std::move(versionName), "versionName", "ProfilerLog")),
      VersionCode(versionCode),
      Device(Require(std::move(device), "device", "ProfilerLog")),
      Ram(ram),
      ProfiledAt(std::move(profiledAt)) {
    if (!profilerData) {
        throw base::ArgumentNullException("profilerData",
                                          "profilerData is a required property for ProfilerLog and cannot be null");
    }
    if (!eventData) {
        throw base::ArgumentNullException("eventData",
                                          "eventData is a required property for ProfilerLog and cannot be null");
    }
    ProfilerData = std::move(*profilerData);
    EventData = std::move(*eventData);
}

nlohmann::ordered_json ProfilerLog::ToJsonValue() const {
    nlohmann::ordered_json j;
    j["platform"] = Platform == PlatformEnum::IOS ? "IOS" : "ANDROID";
    j["versionName"] = VersionName;
    j["versionCode"] = VersionCode;
    j["device"] = Device;
    j["ram"] = Ram;
    j["profiledAt"] = ProfiledAt;
    // Assigning an array first makes an empty list come out as [] and not as null. The reference
    // points into j, whose ordered storage may move when a key is added, so perf must be filled
    // before "eventData" is inserted.
    auto& perf = j["profilerData"] = nlohmann::ordered_json::array();
    for (const auto& e : ProfilerData) {
        // The library reads a list of pairs that each begin with a string as an object, so every
        // entry becomes one object in the array.
        perf.push_back({{"time", e.Time}, {"fps", e.Fps}, {"frameTime", e.FrameTime}, {"systemMemory", e.SystemMemory},
                        {"gcMemory", e.GcMemory}, {"totalUsedMemory", e.TotalUsedMemory}});
    }
    auto& events = j["eventData"] = nlohmann::ordered_json::array();
    for (const auto& e : EventData) events.push_back({{"time", e.Time}, {"name", e.Name}});
    return j;
}

}  // namespace Tavro::CoreModels
