#pragma once
// Turning argument values into path, query and header texts, choosing the
// "Content-Type" and "Accept" values, and cleaning file names. Texts are always
// invariant: "true"/"false", plain decimal digits, lower-case GUIDs, wire values
// of enumerations, dates by the configuration's DateTimeFormat.
#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/DateTime.h"
#include "base/Decimal.h"
#include "base/Format.h"
#include "base/Guid.h"
#include "sdk/client/Configuration.h"
#include "sdk/client/Json.h"
#include "sdk/client/Multimap.h"

namespace Tavro::Runtime {

namespace ClientUtilsCore {
// ".*[/\\](.*)$": the text after the last slash or backslash, else the name unchanged.
std::string SanitizeFilename(std::string_view filename);
// "application/json", "x/y+json" (letter case ignored, optional parameters) or "application/json-patch+json".
bool IsJsonMime(std::string_view mime);
std::optional<std::string> SelectHeaderContentType(const std::vector<std::string>& contentTypes);
std::optional<std::string> SelectHeaderAccept(const std::vector<std::string>& accepts);
std::string Base64Encode(std::string_view text);
std::vector<std::uint8_t> ReadAsBytes(std::istream& input);
// RFC 3986 percent-encoding of URI data: all but letters, digits and "-._~", upper-case hex.
std::string EscapeDataString(std::string_view text);
}  // namespace ClientUtilsCore

namespace detail {

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <typename T>
struct IsMap : std::false_type {};
template <typename K, typename V, typename C, typename A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};

// `dateFormat` is asked only when a date is met.
template <typename T, typename F>
std::string ParameterText(const T& value, const F& dateFormat) {
    using V = std::decay_t<T>;
    if constexpr (std::is_same_v<V, base::DateTime> || std::is_same_v<V, base::DateTimeOffset>) {
        return value.ToString(dateFormat());
    } else if constexpr (std::is_same_v<V, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, std::string_view>) {
        return std::string(value);
    } else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>) {
        return value ? std::string(value) : std::string();
    } else if constexpr (std::is_same_v<V, std::nullptr_t>) {
        return {};
    } else if constexpr (requires { value.has_value(); *value; }) {
        return value ? ParameterText(*value, dateFormat) : std::string();
    } else if constexpr (IsVector<V>::value) {
        std::string out;
        bool first = true;
        for (const auto& e : value) {
            if (!first) out += ',';
            first = false;
            out += ParameterText(e, dateFormat);
        }
        return out;
    } else if constexpr (IsMap<V>::value) {
        std::string out;
        bool first = true;
        for (const auto& [k, v] : value) {
            if (!first) out += ',';
            first = false;
            out += "[" + ParameterText(k, dateFormat) + ", " + ParameterText(v, dateFormat) + "]";
        }
        return out;
    } else if constexpr (std::is_enum_v<V>) {
        if constexpr (base::NamedEnum<V>) {
            if (base::IsEnumMember(value)) return std::string(base::EnumWireName(value));
        }
        return EnumMemberName(value);
    } else if constexpr (std::is_integral_v<V>) {
        return std::to_string(value);
    } else if constexpr (std::is_floating_point_v<V>) {
        return base::ToInvariant(static_cast<double>(value));
    } else if constexpr (std::is_same_v<V, base::Decimal> || std::is_same_v<V, base::Guid>) {
        return value.ToString();
    } else if constexpr (std::is_same_v<V, Json>) {
        return value.is_string() ? value.template get<std::string>() : (value.is_null() ? std::string() : value.dump());
    } else if constexpr (requires { value == nullptr; *value; }) {
        return value ? ParameterText(*value, dateFormat) : std::string();
    } else if constexpr (requires { { value.ToString() } -> std::convertible_to<std::string>; }) {
        return value.ToString();
    } else {
        static_assert(sizeof(V) == 0, "no parameter text for this type");
    }
}

}  // namespace detail

template <typename Tag>
struct ClientUtils {
    // The text of one parameter value; dates use `configuration`'s DateTimeFormat,
    // or the process-wide default's when there is no configuration.
    template <typename T>
    static std::string ParameterToString(const T& value, const ReadableConfigurationPtr& configuration = nullptr) {
        return detail::ParameterText(value, [&] {
            auto c = configuration ? configuration : GlobalConfiguration<Tag>::Instance();
            return c ? c->DateTimeFormat() : std::string("o");
        });
    }

    // "multi": one pair per element; "deepObject" map: name[key]; other map: key; else (name, text).
    template <typename T>
    static Multimap<std::string, std::string> ParameterToMultiMap(const std::string& collectionFormat,
                                                                  const std::string& name, const T& value) {
        Multimap<std::string, std::string> out;
        using V = std::decay_t<T>;
        if constexpr (detail::IsVector<V>::value) {
            if (collectionFormat == "multi") {
                for (const auto& e : value) out.Add(name, ParameterToString(e));
                return out;
            }
        } else if constexpr (detail::IsMap<V>::value) {
            for (const auto& [k, v] : value) {
                if (collectionFormat == "multi") {
                    out.Add(name, "[" + ParameterToString(k) + ", " + ParameterToString(v) + "]");
                } else if (collectionFormat == "deepObject") {
                    out.Add(name + "[" + ParameterToString(k) + "]", ParameterToString(v));
                } else {
                    out.Add(ParameterToString(k), ParameterToString(v));
                }
            }
            return out;
        }
        out.Add(name, ParameterToString(value));
        return out;
    }

    static std::string SanitizeFilename(std::string_view filename) { return ClientUtilsCore::SanitizeFilename(filename); }
    static bool IsJsonMime(std::string_view mime) { return ClientUtilsCore::IsJsonMime(mime); }
    static std::optional<std::string> SelectHeaderContentType(const std::vector<std::string>& contentTypes) {
        return ClientUtilsCore::SelectHeaderContentType(contentTypes);
    }
    static std::optional<std::string> SelectHeaderAccept(const std::vector<std::string>& accepts) {
        return ClientUtilsCore::SelectHeaderAccept(accepts);
    }
    static std::string Base64Encode(std::string_view text) { return ClientUtilsCore::Base64Encode(text); }
    static std::vector<std::uint8_t> ReadAsBytes(std::istream& input) { return ClientUtilsCore::ReadAsBytes(input); }
    // JSON text with the library defaults (null members written).
    template <typename T>
    static std::optional<std::string> Serialize(const T& value) {
        if (JsonTraits<T>::IsNull(value)) return std::nullopt;
        return SerializeJson(value);
    }
    // Offered to callers of the runtime; nothing in this tree asks them.
    template <base::NamedEnum E>
    static bool HasEnumMemberAttrValue(E value) { return base::IsEnumMember(value); }
    template <base::NamedEnum E>
    static std::optional<std::string> GetEnumMemberAttrValue(E value) {
        if (base::IsEnumMember(value)) return std::string(base::EnumWireName(value));
        return std::nullopt;
    }
};

}  // namespace Tavro::Runtime
