#pragma once
// The JSON form of the service models. A model describes its members once
// (wire name, required or optional, the member pointer) in a static
// `JsonDescription()`; an enumeration names its members and wire values in its
// base/EnumNames.h table. From these the codec writes and reads bodies; nothing
// is reflected at run time.
//
//   struct ProgressLog {
//       enum class LevelTypeEnum { TYPE1 = 0, TYPE2 = 1 };
//       friend constexpr auto EnumNames(LevelTypeEnum) {
//           using E = LevelTypeEnum;
//           return base::EnumNameTable<E, 2>{{{{E::TYPE1, "TYPE1", "TYPE_1"}, {E::TYPE2, "TYPE2", "TYPE_2"}}}};
//       }
//       std::optional<LevelTypeEnum> LevelType;
//       int Level = 0;
//       std::optional<std::string> Network;
//       static const Tavro::Runtime::ModelDescription<ProgressLog>& JsonDescription();
//   };
//   // .cpp
//   const ModelDescription<ProgressLog>& ProgressLog::JsonDescription() {
//       static const ModelDescription<ProgressLog> d("ProgressLog", {
//           OptionalMember("levelType", &ProgressLog::LevelType),
//           RequiredMember("level", &ProgressLog::Level),
//           OptionalMember("network", &ProgressLog::Network)});
//       return d;
//   }
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/DateTime.h"
#include "base/EnumNames.h"
#include "base/Decimal.h"
#include "base/Errors.h"
#include "base/Format.h"
#include "base/Guid.h"

namespace Tavro::Runtime {

using Json = nlohmann::ordered_json;

// A body that does not fit the target type, or is not JSON at all.
class JsonException : public base::Exception {
public:
    using base::Exception::Exception;
};

// Settings of one serializer: the codec of a client, or a caller's own.
struct JsonSerializerSettings {
    bool IgnoreNullValues = false;  // members holding none are left out when writing and skipped when read
    int MaxDepth = 64;
    bool Indented = false;
};

// Camel case of a member name without an explicit wire name: Name -> name,
// ID -> id, URLValue -> urlValue, IOStream -> ioStream, ABc -> aBc, "AB C" -> "ab C".
std::string ToCamelCase(std::string_view name);

// Parses one JSON value (blanks around it allowed) refusing nesting deeper than
// `maxDepth`; throws JsonException with the reader's message.
Json ParseJson(std::string_view text, int maxDepth = 64);
// Compact text (or indented with two blanks).
std::string DumpJson(const Json& value, bool indented = false);

// ---- enumerations ---------------------------------------------------------
// Model enumerations name their members and wire values with base/EnumNames.h.

// The member name ("TYPE1"); the number for a value outside the enumeration or
// an enumeration without a name table.
template <typename E>
    requires std::is_enum_v<E>
std::string EnumMemberName(E value) {
    if constexpr (base::NamedEnum<E>) {
        return base::EnumName(value);
    } else {
        return std::to_string(static_cast<long long>(value));
    }
}

// ---- models ---------------------------------------------------------------

template <typename M>
class ModelDescription;

template <typename M>
concept JsonModel = requires {
    { M::JsonDescription() } -> std::convertible_to<const ModelDescription<M>&>;
};

template <typename T>
struct JsonTraits;

template <typename T>
concept JsonType = requires(const T& v, const Json& j, const JsonSerializerSettings& s) {
    { JsonTraits<T>::Write(v, s) } -> std::convertible_to<Json>;
    { JsonTraits<T>::Read(j, s) } -> std::convertible_to<T>;
};

namespace detail {
[[noreturn]] void ThrowJsonType(std::string_view expected, const Json& got);
}

template <>
struct JsonTraits<bool> {
    static Json Write(bool v, const JsonSerializerSettings&) { return v; }
    static bool Read(const Json& j, const JsonSerializerSettings&) {
        if (!j.is_boolean()) detail::ThrowJsonType("Boolean", j);
        return j.get<bool>();
    }
    static bool IsNull(bool) { return false; }
};

template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct JsonTraits<T> {
    static Json Write(T v, const JsonSerializerSettings&) { return v; }
    static T Read(const Json& j, const JsonSerializerSettings&) {
        if (j.is_number_integer()) {
            if constexpr (std::is_signed_v<T>) {
                auto v = j.get<std::int64_t>();
                if (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
                    detail::ThrowJsonType("Int64", j);
                if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                    v > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                    throw JsonException("JSON integer " + j.dump() + " is too large or small for an integer.");
                return static_cast<T>(v);
            } else {
                if (!j.is_number_unsigned()) detail::ThrowJsonType("UInt64", j);
                auto v = j.get<std::uint64_t>();
                if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                    throw JsonException("JSON integer " + j.dump() + " is too large for an unsigned integer.");
                return static_cast<T>(v);
            }
        }
        if (j.is_number_float()) {
            double d = j.get<double>();
            if (d == static_cast<double>(static_cast<std::int64_t>(d))) return static_cast<T>(d);
        }
        detail::ThrowJsonType("Integer", j);
    }
    static bool IsNull(T) { return false; }
};

template <typename T>
    requires std::is_floating_point_v<T>
struct JsonTraits<T> {
    static Json Write(T v, const JsonSerializerSettings&) { return static_cast<double>(v); }
    static T Read(const Json& j, const JsonSerializerSettings&) {
        if (!j.is_number()) detail::ThrowJsonType("Double", j);
        return static_cast<T>(j.get<double>());
    }
    static bool IsNull(T) { return false; }
};

// A decimal keeps its own digits and scale on the wire ("1.50" stays 1.50): it is held
// in the JSON value as a text behind a per-process random marker, which DumpJson
// writes out as the bare number. No text from outside can carry the marker.
const std::string& DecimalMarker();
// The number text the last ParseJson on this thread read as `value`, when the double
// cannot give it back (so a decimal keeps "1.50" or its 28 digits).
std::optional<std::string> RawNumberText(double value);

template <>
struct JsonTraits<base::Decimal> {
    static Json Write(const base::Decimal& v, const JsonSerializerSettings&) { return DecimalMarker() + v.ToString(); }
    static base::Decimal Read(const Json& j, const JsonSerializerSettings&) {
        if (j.is_string()) {
            const auto& text = j.get_ref<const std::string&>();
            if (text.rfind(DecimalMarker(), 0) == 0)
                if (auto d = base::Decimal::TryParse(std::string_view(text).substr(DecimalMarker().size()))) return *d;
        }
        if (j.is_number_integer()) return j.is_number_unsigned() ? base::Decimal(static_cast<std::int64_t>(j.get<std::uint64_t>())) : base::Decimal(j.get<std::int64_t>());
        if (j.is_number_float()) {
            double d = j.get<double>();
            if (auto raw = RawNumberText(d))
                if (auto exact = base::Decimal::TryParse(*raw)) return *exact;
            return base::Decimal::FromDouble(d);
        }
        if (j.is_string()) {
            if (auto d = base::Decimal::TryParse(j.get_ref<const std::string&>())) return *d;
        }
        detail::ThrowJsonType("Decimal", j);
    }
    static bool IsNull(const base::Decimal&) { return false; }
};

template <>
struct JsonTraits<std::string> {
    static Json Write(const std::string& v, const JsonSerializerSettings&) { return v; }
    static std::string Read(const Json& j, const JsonSerializerSettings&) {
        if (j.is_string()) return j.get<std::string>();
        if (j.is_boolean()) return j.get<bool>() ? "true" : "false";
        if (j.is_number()) return j.dump();
        detail::ThrowJsonType("String", j);
    }
    static bool IsNull(const std::string&) { return false; }
};

template <>
struct JsonTraits<base::Guid> {
    static Json Write(const base::Guid& v, const JsonSerializerSettings&) { return v.ToString(); }
    static base::Guid Read(const Json& j, const JsonSerializerSettings&) {
        if (j.is_string())
            if (auto g = base::Guid::TryParse(j.get_ref<const std::string&>())) return *g;
        detail::ThrowJsonType("Guid", j);
    }
    static bool IsNull(const base::Guid&) { return false; }
};

// Dates go out as "yyyy-MM-ddTHH:mm:ss.FFFFFFFK" and come back keeping their kind.
template <>
struct JsonTraits<base::DateTime> {
    static Json Write(const base::DateTime& v, const JsonSerializerSettings&) {
        return v.ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ss.FFFFFFFK");
    }
    static base::DateTime Read(const Json& j, const JsonSerializerSettings&) {
        if (j.is_string())
            if (auto d = base::DateTime::TryParseIso8601(j.get_ref<const std::string&>())) return *d;
        detail::ThrowJsonType("DateTime", j);
    }
    static bool IsNull(const base::DateTime&) { return false; }
};

template <>
struct JsonTraits<base::DateTimeOffset> {
    static Json Write(const base::DateTimeOffset& v, const JsonSerializerSettings&) {
        return v.ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ss.FFFFFFFK");
    }
    static base::DateTimeOffset Read(const Json& j, const JsonSerializerSettings&) {
        if (j.is_string())
            if (auto d = base::DateTimeOffset::TryParseIso8601(j.get_ref<const std::string&>())) return *d;
        detail::ThrowJsonType("DateTimeOffset", j);
    }
    static bool IsNull(const base::DateTimeOffset&) { return false; }
};

// The untyped value: any JSON, kept as it came (numbers with a fraction are doubles).
template <>
struct JsonTraits<Json> {
    static Json Write(const Json& v, const JsonSerializerSettings&) { return v; }
    static Json Read(const Json& j, const JsonSerializerSettings&) { return j; }
    static bool IsNull(const Json& v) { return v.is_null(); }
};

template <base::NamedEnum E>
struct JsonTraits<E> {
    static Json Write(E v, const JsonSerializerSettings&) {
        if (!base::IsEnumMember(v)) return static_cast<long long>(v);
        return std::string(base::EnumWireName(v));
    }
    static E Read(const Json& j, const JsonSerializerSettings&) {
        if (j.is_string()) {
            const auto& text = j.get_ref<const std::string&>();
            if (auto v = base::ParseEnumWire<E>(text)) return *v;
            throw JsonException("Error converting value \"" + text + "\" to an enumeration: no such wire value.");
        }
        if (j.is_number_integer()) {
            E v = static_cast<E>(j.get<long long>());
            if (base::IsEnumMember(v)) return v;
        }
        detail::ThrowJsonType("enumeration string", j);
    }
    static bool IsNull(E) { return false; }
};

template <typename T>
struct JsonTraits<std::optional<T>> {
    static Json Write(const std::optional<T>& v, const JsonSerializerSettings& s) {
        return v ? JsonTraits<T>::Write(*v, s) : Json(nullptr);
    }
    static std::optional<T> Read(const Json& j, const JsonSerializerSettings& s) {
        if (j.is_null()) return std::nullopt;
        return JsonTraits<T>::Read(j, s);
    }
    static bool IsNull(const std::optional<T>& v) { return !v.has_value(); }
};

template <typename T>
struct JsonTraits<std::vector<T>> {
    static Json Write(const std::vector<T>& v, const JsonSerializerSettings& s) {
        Json a = Json::array();
        for (auto& e : v) a.push_back(JsonTraits<T>::Write(e, s));
        return a;
    }
    static std::vector<T> Read(const Json& j, const JsonSerializerSettings& s) {
        if (!j.is_array()) detail::ThrowJsonType("array", j);
        std::vector<T> out;
        out.reserve(j.size());
        for (auto& e : j) out.push_back(JsonTraits<T>::Read(e, s));
        return out;
    }
    static bool IsNull(const std::vector<T>&) { return false; }
};

template <typename T>
struct JsonTraits<std::map<std::string, T>> {
    static Json Write(const std::map<std::string, T>& v, const JsonSerializerSettings& s) {
        Json o = Json::object();
        for (auto& [k, e] : v) o[k] = JsonTraits<T>::Write(e, s);
        return o;
    }
    static std::map<std::string, T> Read(const Json& j, const JsonSerializerSettings& s) {
        if (!j.is_object()) detail::ThrowJsonType("object", j);
        std::map<std::string, T> out;
        for (auto& [k, e] : j.items()) out.emplace(k, JsonTraits<T>::Read(e, s));
        return out;
    }
    static bool IsNull(const std::map<std::string, T>&) { return false; }
};

template <JsonModel M>
struct JsonTraits<M> {
    static Json Write(const M& v, const JsonSerializerSettings& s) { return M::JsonDescription().Write(v, s); }
    static M Read(const Json& j, const JsonSerializerSettings& s) { return *M::JsonDescription().Read(j, s); }
    static bool IsNull(const M&) { return false; }
};

template <JsonModel M>
struct JsonTraits<std::shared_ptr<M>> {
    static Json Write(const std::shared_ptr<M>& v, const JsonSerializerSettings& s) {
        return v ? M::JsonDescription().Write(*v, s) : Json(nullptr);
    }
    static std::shared_ptr<M> Read(const Json& j, const JsonSerializerSettings& s) {
        if (j.is_null()) return nullptr;
        return M::JsonDescription().Read(j, s);
    }
    static bool IsNull(const std::shared_ptr<M>& v) { return v == nullptr; }
};

// Is `v` its type's default (none, 0, false, the all-zero identifier, the first member)?
template <typename T>
bool IsDefaultValue(const T& v) {
    if constexpr (requires { v.has_value(); }) {
        return !v.has_value();
    } else if constexpr (requires { v == nullptr; }) {
        return v == nullptr;
    } else if constexpr (std::is_same_v<T, Json>) {
        return v.is_null();
    } else if constexpr (std::is_same_v<T, std::string>) {
        return false;  // texts are never value types; only none counts as default
    } else if constexpr (requires { v.empty(); }) {
        return false;
    } else if constexpr (std::is_default_constructible_v<T> && requires { v == T{}; }) {
        return v == T{};
    } else {
        return false;
    }
}

template <typename M>
struct MemberDescription {
    std::string WireName;
    bool Required = false;          // must be present when read
    bool EmitDefaultValue = true;   // written even at its default
    std::string ParameterName;      // the full constructor's parameter (for the required-member message)
    bool Nullable = false;          // text, list, map, model, optional: can hold none
    std::function<Json(const M&, const JsonSerializerSettings&)> Write;
    std::function<void(M&, const Json&, const JsonSerializerSettings&)> Read;
    std::function<bool(const M&)> IsDefault;
    std::function<bool(const M&)> IsNull;
};

namespace detail {
inline std::string LowerFirst(std::string_view name) {
    std::string s(name);
    if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z') s[0] = static_cast<char>(s[0] - 'A' + 'a');
    return s;
}
template <typename T>
constexpr bool IsNullableMember =
    requires(const T& v) { v.has_value(); } || requires(const T& v) { v == nullptr; } || std::is_same_v<T, Json>;

template <typename M, typename F>
MemberDescription<M> MakeMember(std::string wire, F M::*field, bool required, std::string parameterName) {
    MemberDescription<M> d;
    d.WireName = std::move(wire);
    d.Required = required;
    d.EmitDefaultValue = required;
    d.ParameterName = parameterName.empty() ? LowerFirst(d.WireName) : std::move(parameterName);
    d.Nullable = IsNullableMember<F>;
    d.Write = [field](const M& m, const JsonSerializerSettings& s) { return JsonTraits<F>::Write(m.*field, s); };
    d.Read = [field](M& m, const Json& j, const JsonSerializerSettings& s) { m.*field = JsonTraits<F>::Read(j, s); };
    d.IsDefault = [field](const M& m) { return IsDefaultValue(m.*field); };
    d.IsNull = [field](const M& m) { return JsonTraits<F>::IsNull(m.*field); };
    return d;
}
}  // namespace detail

// A required member: must be present when read, always written (null as JSON
// null unless nulls are left out). `parameterName` defaults to the wire name
// with a lower-case first letter.
template <typename M, typename F>
MemberDescription<M> RequiredMember(std::string wireName, F M::*field, std::string parameterName = {}) {
    return detail::MakeMember(std::move(wireName), field, true, std::move(parameterName));
}
// An optional member: may be absent, left out while it holds its default.
template <typename M, typename F>
MemberDescription<M> OptionalMember(std::string wireName, F M::*field, std::string parameterName = {}) {
    return detail::MakeMember(std::move(wireName), field, false, std::move(parameterName));
}

// The converter for members that hold a date without a time of day: written and
// read as "yyyy-MM-dd".
struct ApiDateConverter {
    static Json Write(const base::DateTime& v) { return v.ToString("yyyy'-'MM'-'dd"); }
    static base::DateTime Read(const Json& j) {
        if (j.is_string()) {
            const auto& text = j.get_ref<const std::string&>();
            if (auto d = base::DateTime::TryParseIso8601(text)) return *d;
        }
        detail::ThrowJsonType("date", j);
    }
};

// A member written through ApiDateConverter (optional<DateTime> or DateTime).
template <typename M, typename F>
MemberDescription<M> DateOnlyMember(std::string wireName, F M::*field, bool required, std::string parameterName = {}) {
    auto d = detail::MakeMember(std::move(wireName), field, required, std::move(parameterName));
    d.Write = [field](const M& m, const JsonSerializerSettings&) -> Json {
        if constexpr (requires { (m.*field).has_value(); }) {
            return (m.*field) ? ApiDateConverter::Write(*(m.*field)) : Json(nullptr);
        } else {
            return ApiDateConverter::Write(m.*field);
        }
    };
    d.Read = [field](M& m, const Json& j, const JsonSerializerSettings&) {
        if constexpr (requires { (m.*field).has_value(); }) {
            if (j.is_null()) {
                m.*field = std::nullopt;
                return;
            }
        }
        m.*field = ApiDateConverter::Read(j);
    };
    return d;
}

// A member without an explicit wire name: its property name in camel case ("UserId" -> "userId").
template <typename M, typename F>
MemberDescription<M> PropertyMember(std::string_view propertyName, F M::*field, bool required) {
    return detail::MakeMember(ToCamelCase(propertyName), field, required, std::string());
}

// Which constructor the reader stands in for. With the full constructor a
// required member that is absent or null fails like the constructor does.
enum class JsonConstructor { Parameterless, Full };

template <typename M>
class ModelDescription {
public:
    using Factory = std::function<std::shared_ptr<M>()>;

    // `members` in declaration order (the write order). `schemaOrder` lists the
    // full constructor's parameter names in order when it differs from the
    // declaration order. `create` makes the empty instance (a non-public
    // constructor may stand behind it); by default `std::make_shared<M>()`.
    ModelDescription(std::string name, std::vector<MemberDescription<M>> members,
                     JsonConstructor constructor = JsonConstructor::Parameterless,
                     std::vector<std::string> schemaOrder = {}, Factory create = nullptr)
        : _name(std::move(name)),
          _members(std::move(members)),
          _constructor(constructor),
          _create(std::move(create)) {
        if (!_create) {
            if constexpr (std::is_default_constructible_v<M>) _create = [] { return std::make_shared<M>(); };
        }
        for (auto& p : schemaOrder)
            for (std::size_t i = 0; i < _members.size(); ++i)
                if (_members[i].ParameterName == p) _schemaOrder.push_back(i);
        if (_schemaOrder.size() != _members.size()) {
            _schemaOrder.clear();
            for (std::size_t i = 0; i < _members.size(); ++i) _schemaOrder.push_back(i);
        }
    }

    const std::string& Name() const { return _name; }

    Json Write(const M& model, const JsonSerializerSettings& settings) const {
        Json o = Json::object();
        bool ignoreNulls = settings.IgnoreNullValues;
        for (auto& m : _members) {
            if (!m.EmitDefaultValue && m.IsDefault(model)) continue;
            if (ignoreNulls && m.IsNull(model)) continue;
            o[m.WireName] = m.Write(model, settings);
        }
        return o;
    }

    std::shared_ptr<M> Read(const Json& j, const JsonSerializerSettings& settings) const {
        if (!j.is_object()) detail::ThrowJsonType(_name + " object", j);
        if (!_create) throw base::InvalidOperationException("No way to create " + _name + ".");
        auto model = _create();
        std::vector<bool> seen(_members.size(), false);
        bool ignoreNulls = settings.IgnoreNullValues;
        for (auto it = j.begin(); it != j.end(); ++it) {
            std::size_t index = Find(it.key());
            if (index == kNone) continue;  // members the model does not know are skipped
            seen[index] = true;
            if (it.value().is_null()) {
                // A required member that cannot hold none (a number, an identifier, an enumeration) refuses null.
                if (_members[index].Required && !_members[index].Nullable)
                    throw JsonException("Required property '" + _members[index].WireName + "' expects a non-null value.");
                if (ignoreNulls) continue;
            }
            try {
                _members[index].Read(*model, it.value(), settings);
            } catch (const JsonException& e) {
                throw JsonException(std::string(e.what()) + " Path '" + it.key() + "'.");
            }
        }
        if (_constructor == JsonConstructor::Full) {
            for (std::size_t i : _schemaOrder) {
                auto& m = _members[i];
                if (m.Required && m.Nullable && m.IsNull(*model))
                    throw base::ArgumentNullException(
                        m.ParameterName + " is a required property for " + _name + " and cannot be null");
            }
        }
        for (std::size_t i = 0; i < _members.size(); ++i)
            if (_members[i].Required && !seen[i])
                throw JsonException("Required property '" + _members[i].WireName + "' not found in JSON.");
        return model;
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t Find(const std::string& key) const {
        for (std::size_t i = 0; i < _members.size(); ++i)
            if (_members[i].WireName == key) return i;
        for (std::size_t i = 0; i < _members.size(); ++i)
            if (base::EqualsIgnoreCase(_members[i].WireName, key)) return i;
        return kNone;
    }

    std::string _name;
    std::vector<MemberDescription<M>> _members;
    JsonConstructor _constructor;
    Factory _create;
    std::vector<std::size_t> _schemaOrder;
};

// Convenience: a value to JSON text and back with the given settings.
template <typename T>
std::string SerializeJson(const T& value, const JsonSerializerSettings& settings = {}) {
    return DumpJson(JsonTraits<T>::Write(value, settings), settings.Indented);
}
template <typename T>
T DeserializeJson(std::string_view text, const JsonSerializerSettings& settings = {}) {
    return JsonTraits<T>::Read(ParseJson(text, settings.MaxDepth), settings);
}
// A model's own JSON text (indented, null members written), its `ToJson()`.
template <JsonModel M>
std::string ModelToJson(const M& model) {
    JsonSerializerSettings s;
    s.Indented = true;
    return DumpJson(M::JsonDescription().Write(model, s), true);
}

}  // namespace Tavro::Runtime
