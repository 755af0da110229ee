/*
 * Reads configuration text as typed values and gives access to the installed service. Each typed
 * view trims the stored text and parses it anew, answering none when it does not fit, so the
 * original text stays available to the other views.
 */
#include "platform/remoteconfig/RemoteConfigService.h"

#include <algorithm>
#include <cctype>

#include "base/Format.h"
#include "platform/Services.h"

namespace platform::remoteconfig {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "UnavailableOther";
}

namespace {
std::string Lower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    for (char c : text) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}
// Returns a view into the caller's text, valid only as long as that text lives. Text of nothing
// but whitespace becomes empty.
std::string_view Trim(std::string_view t) {
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    return t;
}
}  // namespace

std::optional<bool> ConfigValue::BooleanValue() const {
    auto t = Lower(Trim(_text));
    if (t == "true" || t == "1" || t == "yes" || t == "on") return true;
    // Blank text is false, not none: "  " trims to "" and ends here. " Yes " becomes "yes" and is
    // true, while "2" matches neither list and gives none.
    if (t.empty() || t == "false" || t == "0" || t == "no" || t == "off") return false;
    return std::nullopt;
}

std::optional<std::int64_t> ConfigValue::LongValue() const {
    std::int64_t v = 0;
    // The zero in v is never returned for unreadable text, so callers can tell a real 0 from none.
    if (base::TryParseInt64(Trim(_text), v)) return v;
    return std::nullopt;
}

std::optional<double> ConfigValue::DoubleValue() const {
    double v = 0;
    if (base::TryParseDouble(Trim(_text), v)) return v;
    return std::nullopt;
}

std::shared_ptr<IRemoteConfigService> DefaultService() { return Installed<IRemoteConfigService>(); }
void SetDefaultService(std::shared_ptr<IRemoteConfigService> service) { Install(std::move(service)); }

}  // namespace platform::remoteconfig
