/*
 * Builds the run's settings in layers: built-in defaults, then an optional JSON file, then
 * environment variables, each overriding the one before. Two tables tie a setting's key to its
 * member, and the same key serves as JSON name and, through EnvironmentName, as variable name.
 * Service URLs have no fixed list, so they are collected by name pattern instead. Wrong types or
 * values throw while loading, and ApplyTo later copies the application-related part into the
 * engine's ApplicationInfo.
 */
#include "engine/Settings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "base/EnumNames.h"
#include "base/Errors.h"
#include "base/Json.h"
#include "engine/Application.h"
#include "engine/Engine.h"

namespace engine {

Settings Settings::Defaults() { return Settings(); }

// Puts an underscore before each capital except a leading one, then upper-cases: "dataDir" becomes
// "QUARRY_DATA_DIR". The casts to unsigned char are needed because the cctype functions are
// undefined for negative values.
std::string Settings::EnvironmentName(const std::string& key) {
    std::string out = "QUARRY_";
    for (std::size_t i = 0; i < key.size(); ++i) {
        char c = key[i];
        if (std::isupper(static_cast<unsigned char>(c)) && i > 0) out += '_';
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

Settings::Environment Settings::ProcessEnvironment() {
    Environment out;
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string_view text = *entry;
        // Splits at the first '=', so a value may itself contain one: "A=b=c" gives "A" and "b=c".
        auto eq = text.find('=');
        if (eq == std::string_view::npos) continue;
        out.emplace(std::string(text.substr(0, eq)), std::string(text.substr(eq + 1)));
    }
    return out;
}

namespace {
struct Field {
    const char* key;
    std::string Settings::*member;
};
// "QUARRY_PURCHASE_VERIFICATION_URL" -> "purchaseVerification"; nothing for other names.
std::optional<std::string> ServiceKeyOf(const std::string& variable) {
    constexpr std::string_view prefix = "QUARRY_", suffix = "_URL";
    std::string_view name = variable;
    // The length check comes on top of the other two because prefix and suffix can share an
    // underscore: "QUARRY_URL" passes both tests but has only 10 characters, fewer than 7 + 4, and
    // the substr length below would wrap around.
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
        return std::nullopt;
    name = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    std::string key;
    bool upper = false;
    for (char c : name) {
        if (c == '_') {
            // An underscore capitalises the next letter only once the key has begun, so leading or
            // doubled underscores leave no trace.
            upper = !key.empty();
            continue;
        }
        auto u = static_cast<unsigned char>(c);
        key += static_cast<char>(upper ? std::toupper(u) : std::tolower(u));
        upper = false;
    }
    // Reached when the middle part is nothing but underscores.
    if (key.empty()) return std::nullopt;
    return key;
}

// A new text setting needs just a row here to be read from both sources. A key ending in "Url"
// would clash with the service pattern: "helpUrl" gives QUARRY_HELP_URL, which is also read as the
// service "help".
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
    {"debugOptions", &Settings::debugOptions},
};

// Matching is exact, so "TRUE" throws. A variable that is set but empty means false and overrides
// a true from the file.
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

Settings Settings::Load(const std::optional<std::filesystem::path>& file, const Environment& environment) {
    Settings s = Defaults();
    // Without a file this layer is skipped, but a file that is named and cannot be opened is an
    // error.
    if (file) {
        std::ifstream in(*file);
        if (!in) throw base::IOException("Cannot read the settings file " + file->string());
        nlohmann::json j;
        try {
            j = base::ParseJson<nlohmann::json>(std::string(std::istreambuf_iterator<char>(in), {}));
        } catch (const base::FormatException& e) {
            throw base::FormatException("The settings file " + file->string() + " is not valid JSON: " + e.Message());
        }
        if (!j.is_object()) throw base::FormatException("The settings file " + file->string() + " must hold a JSON object.");
        auto text = [&](const nlohmann::json& v, const std::string& key) {
            if (!v.is_string()) throw base::FormatException("The setting '" + key + "' must be a string.");
            return v.get<std::string>();
        };
        // Keys missing from the file keep their defaults, and keys no table knows are ignored.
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
            // Merges into the existing map entry by entry, so URLs the file does not name stay as
            // they are.
            for (auto& [k, v] : urls.items()) s.serviceUrls[k] = text(v, k);
        }
    }
    // Runs after the file so that the environment wins. An empty variable counts as set and blanks
    // the text.
    for (auto& f : kFields)
        if (auto v = environment.find(EnvironmentName(f.key)); v != environment.end()) s.*f.member = v->second;
    for (auto& f : kFlags)
        if (auto v = environment.find(EnvironmentName(f.key)); v != environment.end())
            s.*f.member = FlagFromEnvironment(v->first, v->second);
    for (auto& [name, value] : environment)
        if (auto key = ServiceKeyOf(name)) s.serviceUrls[*key] = value;
    // Called only for its exception; the result is dropped. Checking after both layers means just
    // the final text must be valid, so a good variable can replace a bad value in the file.
    ReachabilityOf(s.internetReachability);
    return s;
}

Settings& Settings::Current() { return World().RunSettings(); }

void Settings::ApplyTo(ApplicationInfo& app) const {
    app.persistentDataPath = dataDir;
    app.productName = productName;
    app.identifier = applicationId;
    app.version = version;
    // Settings keeps this as text, so it is parsed again here and throws if it was changed to an
    // unknown name after Load.
    app.internetReachability = ReachabilityOf(internetReachability);
    app.deviceModel = deviceModel;
    app.operatingSystem = operatingSystem;
}

}  // namespace engine
