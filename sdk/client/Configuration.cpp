/*
 * Builds, changes, merges and queries the settings of a service client, with the service's traits
 * supplying the defaults. Construction fills in each map and server list first, so the lookups can
 * dereference them without a null check, and the setters for keys, prefixes and servers keep that
 * rule by refusing null. Server URLs come from JSON entries whose placeholders are filled from
 * caller input or from defaults, and malformed entries end in exceptions. Merging copies the maps
 * of two configurations into a third and leaves both sources untouched.
 */
#include "sdk/client/Configuration.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "base/Format.h"
#include "sdk/client/ClientUtils.h"
#include "sdk/client/ServiceRuntime.h"

namespace Tavro::Runtime {

namespace {

// The entry has no "variables" key, so GetServerUrl returns its URL unchanged.
ServerEntry MakeEntry(const std::string& url) {
    ServerEntry e = Json::object();
    e["url"] = url;
    e["description"] = "No description provided";
    return e;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // An empty search text matches at every position, so the loop below would never end.
    if (from.empty()) return text;
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Continues after the inserted text, so a replacement that contains the search text is not
        // expanded again: replacing "{a}" by "{a}b" happens once and stops.
        pos += to.size();
    }
    return text;
}

// Returns a reference into `object`, which must outlive its use. A value that is not a map and a
// missing key raise different exceptions.
const Json& At(const Json& object, const char* key) {
    if (!object.is_object()) throw base::InvalidCastException("Unable to cast the server entry to a map.");
    auto it = object.find(key);
    if (it == object.end()) throw base::KeyNotFoundException(std::string("The given key '") + key + "' was not present in the dictionary.");
    return *it;
}
// JSON null counts as empty text, but a number such as 8080 is refused rather than converted, so
// server entries must quote their values.
std::string AsText(const Json& value) {
    if (value.is_null()) return {};
    if (!value.is_string()) throw base::InvalidCastException("Unable to cast the value to a string.");
    return value.get<std::string>();
}

}  // namespace

std::string PlatformTempPath() {
    std::string path = std::filesystem::temp_directory_path().string();
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// The setters called here are virtual, but during base construction they resolve to this class's
// versions. GlobalConfiguration's BasePath override therefore does not run, and its flag for
// following the setting is decided by its own constructor.
ConfigurationCore::ConfigurationCore(const ServiceTraits& traits) : _traits(&traits) {
    _dateTimeFormat = ISO8601_DATETIME_FORMAT;
    _tempFolderPath = PlatformTempPath();
    Proxy(nullptr);
    UserAgent(ClientUtilsCore::EscapeDataString("Tavro-Api-Client/1.0.0/cpp"));
    BasePath(ServiceBaseUrls::BaseUrl(traits));
    // Each configuration gets new maps of its own; the longer constructor and the Add methods
    // write straight into them.
    DefaultHeaders(std::make_shared<StringMap>());
    ApiKey(std::make_shared<StringMap>());
    ApiKeyPrefix(std::make_shared<StringMap>());
    auto servers = std::make_shared<ServerList>();
    std::string base = ServiceBaseUrls::BaseUrl(traits);
    servers->push_back(MakeEntry(base));
    // The traits fix which indexes are valid by default: BaseTwice makes 0 and 1 the same URL,
    // BaseAndLocal puts the local development server at 1, and otherwise 0 is the sole index.
    if (traits.Servers == DefaultServers::BaseTwice) servers->push_back(MakeEntry(base));
    if (traits.Servers == DefaultServers::BaseAndLocal) servers->push_back(MakeEntry(ServiceBaseUrls::kLocalDevelopmentServer));
    Servers(servers);
    OperationServers(std::make_shared<OperationServerMap>());
    Timeout(std::chrono::seconds(100));
}

ConfigurationCore::ConfigurationCore(const ServiceTraits& traits, const StringMapPtr& defaultHeaders, const StringMapPtr& apiKey,
                                     const StringMapPtr& apiKeyPrefix, const std::optional<std::string>& basePath)
    : ConfigurationCore(traits) {
    // An absent, empty or all-blank path counts as blank, since all_of is true for an empty range.
    // The unsigned char parameter matters because isspace is undefined for negative char values.
    bool blank = !basePath || std::all_of(basePath->begin(), basePath->end(), [](unsigned char c) { return std::isspace(c); });
    if (blank) throw base::ArgumentException("The provided basePath is invalid.", "basePath");
    if (!defaultHeaders) throw base::ArgumentNullException("defaultHeaders");
    if (!apiKey) throw base::ArgumentNullException("apiKey");
    if (!apiKeyPrefix) throw base::ArgumentNullException("apiKeyPrefix");
    BasePath(basePath);
    // Entries are copied into this object's own map, so later changes to the caller's map do not
    // reach it.
    for (auto& [k, v] : defaultHeaders->Entries()) DefaultHeaders()->Set(k, v);
    for (auto& [k, v] : apiKey->Entries()) ApiKey()->Set(k, v);
    for (auto& [k, v] : apiKeyPrefix->Entries()) ApiKeyPrefix()->Set(k, v);
}

void ConfigurationCore::TempFolderPath(const std::string& value) {
    if (value.empty()) {
        _tempFolderPath = PlatformTempPath();
        return;
    }
    // Runs before the assignment, so if the folder cannot be created the exception leaves the
    // previous path in place. Missing parent folders are created too.
    if (!std::filesystem::exists(value)) std::filesystem::create_directories(value);
    _tempFolderPath = value.back() == '/' ? value : value + '/';
}

// Stores the pointer, not a copy, so the caller and this object share one map afterwards. ApiKey,
// Servers and OperationServers do the same.
void ConfigurationCore::ApiKeyPrefix(StringMapPtr value) {
    if (!value) throw base::InvalidOperationException("ApiKeyPrefix collection may not be null.");
    _apiKeyPrefix = std::move(value);
}

void ConfigurationCore::ApiKey(StringMapPtr value) {
    if (!value) throw base::InvalidOperationException("ApiKey collection may not be null.");
    _apiKey = std::move(value);
}

void ConfigurationCore::Servers(std::shared_ptr<ServerList> value) {
    if (!value) throw base::InvalidOperationException("Servers may not be null.");
    _servers = std::move(value);
}

void ConfigurationCore::OperationServers(std::shared_ptr<OperationServerMap> value) {
    if (!value) throw base::InvalidOperationException("Operation servers may not be null.");
    _operationServers = std::move(value);
}

std::optional<std::string> ConfigurationCore::GetApiKeyWithPrefix(const std::string& apiKeyIdentifier) const {
    auto key = ApiKey()->TryGet(apiKeyIdentifier);
    auto prefix = ApiKeyPrefix()->TryGet(apiKeyIdentifier);
    // A prefix "Bearer" with key "abc" gives "Bearer abc". A prefix without a key still yields
    // "Bearer " with its blank, so an empty result means that neither is stored.
    if (prefix) return *prefix + " " + key.value_or("");
    return key;
}

// Writes into the shared map, so other holders of the same pointer see the new key as well.
void ConfigurationCore::AddApiKey(const std::string& key, const std::string& value) { ApiKey()->Set(key, value); }
void ConfigurationCore::AddApiKeyPrefix(const std::string& key, const std::string& value) { ApiKeyPrefix()->Set(key, value); }

std::string ConfigurationCore::GetServerUrl(int index) const { return GetServerUrl(*Servers(), index, std::nullopt); }

std::string ConfigurationCore::GetServerUrl(int index, const std::optional<InputVariables>& inputVariables) const {
    return GetServerUrl(*Servers(), index, inputVariables);
}

std::optional<std::string> ConfigurationCore::GetOperationServerUrl(const std::optional<std::string>& operation, int index) const {
    return GetOperationServerUrl(operation, index, std::nullopt);
}

std::optional<std::string> ConfigurationCore::GetOperationServerUrl(const std::optional<std::string>& operation, int index,
                                                                    const std::optional<InputVariables>& inputVariables) const {
    if (!operation) return std::nullopt;
    auto servers = OperationServers();
    auto it = servers->find(*operation);
    // An absent or unknown operation gives no value, while a known operation with a bad index
    // throws from GetServerUrl.
    if (it == servers->end()) return std::nullopt;
    return GetServerUrl(it->second, index, inputVariables);
}

// Starts from the entry's URL and replaces one "{name}" per declared variable, each pass working
// on the previous result. For "{region}/v1" with default "eu", no input gives "eu/v1" and input
// "us" gives "us/v1". Input names that the entry does not declare are ignored.
std::string ConfigurationCore::GetServerUrl(const ServerList& servers, int index,
                                            const std::optional<InputVariables>& inputVariables) const {
    // The negative check must precede the conversion to size_t below. With two servers, 0 and 1
    // pass and 2 throws.
    if (index < 0 || index >= static_cast<int>(servers.size()))
        throw base::InvalidOperationException(base::Format(
            "Invalid index {0} when selecting the server. Must be less than {1}.", index, static_cast<int>(servers.size())));
    // A named empty map gives the reference something to bind to when no input was passed, without
    // copying the caller's map.
    const InputVariables none;
    const InputVariables& input = inputVariables ? *inputVariables : none;
    const Json& entry = servers[static_cast<std::size_t>(index)];
    std::string url = AsText(At(entry, "url"));
    if (!entry.contains("variables")) return url;
    const Json& variables = At(entry, "variables");
    if (!variables.is_object()) throw base::InvalidCastException("Unable to cast the server variables to a map.");
    for (auto it = variables.begin(); it != variables.end(); ++it) {
        const std::string& name = it.key();
        const Json& description = it.value();
        auto given = input.find(name);
        if (given != input.end()) {
            std::string value = given->second.value_or("");
            // With EnumValuesAlwaysRead set, a variable lacking "enum_values" makes At throw;
            // without it, such a variable accepts any input.
            bool check = Traits().EnumValuesAlwaysRead || (description.is_object() && description.contains("enum_values"));
            if (check) {
                const Json& allowed = At(description, "enum_values");
                if (!allowed.is_array()) throw base::InvalidCastException("Unable to cast enum_values to a list of strings.");
                bool found = false;
                std::string joined;
                // Does not stop at a match, because the error text needs the full list; a
                // non-string entry therefore throws even after a match.
                for (auto& a : allowed) {
                    std::string text = AsText(a);
                    // A null input is shown as empty text in the message but never matches, not
                    // even an empty entry in the list.
                    if (given->second && text == *given->second) found = true;
                    joined += (joined.empty() ? "" : ", ") + text;
                }
                if (!found)
                    throw base::InvalidOperationException("The variable `" + name + "` in the server URL has invalid value #" +
                                                          value + ". Must be " + joined);
            }
            url = ReplaceAll(url, "{" + name + "}", value);
        } else {
            // The default is read just when no input was given, so an entry may omit it if callers
            // always supply the variable. It is not compared with "enum_values".
            url = ReplaceAll(url, "{" + name + "}", AsText(At(description, "default_value")));
        }
    }
    return url;
}

std::string ConfigurationCore::ToDebugReport(const ServiceTraits& traits) {
    std::string os;
    utsname u{};
    // If uname fails, the OS line stays in the report with nothing after its label.
    if (uname(&u) == 0) os = std::string(u.sysname) + " " + u.release;
    std::string runtime;
#ifdef __VERSION__
    runtime = __VERSION__;
#endif
    std::string report = "C++ SDK (" + std::string(traits.RootNamespace) + ") Debug Report:\n";
    report += "    OS: " + os + "\n";
    report += "    C++ Runtime Version: " + runtime + "\n";
    report += "    Version of the API: " + std::string(traits.ApiVersion) + "\n";
    report += "    SDK Package Version: 1.0.0\n";
    return report;
}

void ConfigurationCore::MergeInto(ConfigurationCore& result, const IReadableConfiguration& first,
                                  const IReadableConfiguration& second) {
    // Copies the first's map before the second's entries are set over it. With {a:1, b:2} and
    // {b:3} the result is {a:1, b:3}.
    auto apiKey = std::make_shared<StringMap>(*first.ApiKey());
    auto apiKeyPrefix = std::make_shared<StringMap>(*first.ApiKeyPrefix());
    auto headers = std::make_shared<StringMap>(*first.DefaultHeaders());
    for (auto& [k, v] : second.ApiKey()->Entries()) apiKey->Set(k, v);
    for (auto& [k, v] : second.ApiKeyPrefix()->Entries()) apiKeyPrefix->Set(k, v);
    for (auto& [k, v] : second.DefaultHeaders()->Entries()) headers->Set(k, v);
    // Tests for presence, not content: an empty string in the second still replaces the first's
    // value.
    auto pick = [](const std::optional<std::string>& a, const std::optional<std::string>& b) { return a ? a : b; };
    result.ApiKey(apiKey);
    result.ApiKeyPrefix(apiKeyPrefix);
    result.DefaultHeaders(headers);
    // The getter is virtual, so a GlobalConfiguration that still follows the base URL setting
    // yields its current URL, which the result then keeps as a fixed value.
    result.BasePath(pick(second.BasePath(), first.BasePath()));
    // A duration has no unset state, so a first with 30 seconds merged with a second left at its
    // default gives 100 seconds.
    result.Timeout(second.Timeout());
    result.Proxy(second.Proxy() ? second.Proxy() : first.Proxy());
    result.UserAgent(pick(second.UserAgent(), first.UserAgent()));
    result.Username(pick(second.Username(), first.Username()));
    result.Password(pick(second.Password(), first.Password()));
    result.AccessToken(pick(second.AccessToken(), first.AccessToken()));
    // ConfigurationCore's constructor and setters never leave the folder or the date format empty,
    // so the fallback applies to other implementations of the interface.
    result.TempFolderPath(second.TempFolderPath().empty() ? first.TempFolderPath() : second.TempFolderPath());
    result.DateTimeFormat(second.DateTimeFormat().empty() ? first.DateTimeFormat() : second.DateTimeFormat());
    result.ClientCertificates(second.ClientCertificates() ? second.ClientCertificates() : first.ClientCertificates());
    result.UseDefaultCredentials(second.UseDefaultCredentials());
    auto callback = second.RemoteCertificateValidationCallback();
    result.RemoteCertificateValidationCallback(callback ? callback : first.RemoteCertificateValidationCallback());
}

}  // namespace Tavro::Runtime
