#include "engine/Settings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "base/EnumNames.h"
#include "base/Errors.h"
#include "engine/Application.h"
#include "engine/Engine.h"

namespace engine {

const std::vector<std::string>& Settings::ServiceKeys() {
    static const std::vector<std::string> keys = {"authServer",  "user",           "profile",  "config",       "level",
                                                  "purchaseVerification", "tournament", "leaderboard", "crossPromotion",
                                                  "activity",    "adEvent",        "externalEvent", "wallet"};
    return keys;
}

Settings Settings::Defaults() {
    Settings s;
    // Each service on a host of its own; the ad-event service under the shared API host.
    s.serviceUrls = {
        {"authServer", "https://auth.tavro.example"},
        {"user", "https://user.tavro.example"},
        {"profile", "https://profile.tavro.example"},
        {"config", "https://config.tavro.example"},
        {"level", "https://level.tavro.example"},
        {"purchaseVerification", "https://purchase.tavro.example"},
        {"tournament", "https://tournament.tavro.example"},
        {"leaderboard", "https://leaderboard.tavro.example"},
        {"crossPromotion", "https://crosspromotion.tavro.example"},
        {"activity", "https://activity.tavro.example"},
        {"adEvent", "https://api.tavro.example/ad-events"},
        {"externalEvent", "https://externalevent.tavro.example"},
        {"wallet", "https://wallet.tavro.example"},
    };
    return s;
}

std::string Settings::EnvironmentName(const std::string& key) {
    std::string out = "QUARRY_";
    for (std::size_t i = 0; i < key.size(); ++i) {
        char c = key[i];
        if (std::isupper(static_cast<unsigned char>(c)) && i > 0) out += '_';
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

Settings::EnvironmentLookup Settings::ProcessEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        const char* v = std::getenv(name.c_str());
        if (!v) return std::nullopt;
        return std::string(v);
    };
}

namespace {
struct Field {
    const char* key;
    std::string Settings::*member;
};
const Field kFields[] = {
    {"gameId", &Settings::gameId},
    {"dataDir", &Settings::dataDir},
    {"productName", &Settings::productName},
    {"applicationId", &Settings::applicationId},
    {"version", &Settings::version},
    {"notificationHost", &Settings::notificationHost},
    {"attributionAppToken", &Settings::attributionAppToken},
    {"firstPurchaseEventToken", &Settings::firstPurchaseEventToken},
    {"adSdkKey", &Settings::adSdkKey},
    {"interstitialAdUnitId", &Settings::interstitialAdUnitId},
    {"rewardedAdUnitId", &Settings::rewardedAdUnitId},
    {"attributionNetwork", &Settings::attributionNetwork},
    {"attributionCampaign", &Settings::attributionCampaign},
    {"advertisingId", &Settings::advertisingId},
    {"internetReachability", &Settings::internetReachability},
    {"deviceModel", &Settings::deviceModel},
    {"operatingSystem", &Settings::operatingSystem},
};
struct Flag {
    const char* key;
    bool Settings::*member;
};
const Flag kFlags[] = {
    {"storeFailPurchases", &Settings::storeFailPurchases},
};

bool FlagFromEnvironment(const std::string& name, const std::string& value) {
    if (value == "1" || value == "true") return true;
    if (value == "0" || value == "false" || value.empty()) return false;
    throw base::FormatException("The environment variable " + name + " must be true or false.");
}

NetworkReachability ReachabilityOf(const std::string& text) {
    auto value = base::ParseEnum<NetworkReachability>(text);
    if (!value) throw base::FormatException("The setting 'internetReachability' must be NotReachable, "
                                            "ReachableViaCarrierDataNetwork or ReachableViaLocalAreaNetwork.");
    return *value;
}
}  // namespace

Settings Settings::Load(const std::optional<std::filesystem::path>& file, const EnvironmentLookup& environment) {
    Settings s = Defaults();
    if (file) {
        std::ifstream in(*file);
        if (!in) throw base::IOException("Cannot read the settings file " + file->string());
        nlohmann::json j;
        try {
            j = nlohmann::json::parse(in);
        } catch (const nlohmann::json::exception& e) {
            throw base::FormatException("The settings file " + file->string() + " is not valid JSON: " + e.what());
        }
        if (!j.is_object()) throw base::FormatException("The settings file " + file->string() + " must hold a JSON object.");
        auto text = [&](const nlohmann::json& v, const std::string& key) {
            if (!v.is_string()) throw base::FormatException("The setting '" + key + "' must be a string.");
            return v.get<std::string>();
        };
        for (auto& f : kFields)
            if (j.contains(f.key)) s.*f.member = text(j[f.key], f.key);
        for (auto& f : kFlags) {
            if (!j.contains(f.key)) continue;
            if (!j[f.key].is_boolean()) throw base::FormatException(std::string("The setting '") + f.key + "' must be true or false.");
            s.*f.member = j[f.key].get<bool>();
        }
        if (j.contains("serviceUrls")) {
            const auto& urls = j["serviceUrls"];
            if (!urls.is_object()) throw base::FormatException("The setting 'serviceUrls' must be an object.");
            for (auto& [k, v] : urls.items()) {
                if (!s.serviceUrls.count(k)) throw base::FormatException("Unknown service '" + k + "' in 'serviceUrls'.");
                s.serviceUrls[k] = text(v, k);
            }
        }
    }
    if (environment) {
        for (auto& f : kFields)
            if (auto v = environment(EnvironmentName(f.key))) s.*f.member = *v;
        for (auto& f : kFlags)
            if (auto v = environment(EnvironmentName(f.key))) s.*f.member = FlagFromEnvironment(EnvironmentName(f.key), *v);
        for (auto& key : ServiceKeys())
            if (auto v = environment(EnvironmentName(key) + "_URL")) s.serviceUrls[key] = *v;
    }
    ReachabilityOf(s.internetReachability);
    return s;
}

Settings& Settings::Current() { return World().RunSettings(); }

void Settings::ApplyTo(ApplicationInfo& app) const {
    app.persistentDataPath = dataDir;
    app.productName = productName;
    app.identifier = applicationId;
    app.version = version;
    app.internetReachability = ReachabilityOf(internetReachability);
    app.deviceModel = deviceModel;
    app.operatingSystem = operatingSystem;
}

const std::string& Settings::ServiceUrl(const std::string& serviceKey) const {
    auto it = serviceUrls.find(serviceKey);
    if (it == serviceUrls.end()) throw base::KeyNotFoundException("Unknown service '" + serviceKey + "'.");
    return it->second;
}

}  // namespace engine
