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
//
// Text is read straight into the values by the streaming reader of
// JsonReader.h (`DeserializeJson`); a value already held as JSON is read with
// `JsonTraits<T>::Read`. Both apply the same rule to every scalar
// (`FromScalar`), so they agree on what fits.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/DateTime.h"
#include "base/Decimal.h"
#include "base/EnumNames.h"
#include "base/Errors.h"
#include "base/Format.h"
#include "base/Guid.h"
#include "base/Json.h"
#include "sdk/client/JsonReader.h"

namespace Tavro::Runtime {

// A body that does not fit the target type, or is not JSON at all.
class JsonException : public base::Exception {
public:
    using base::Exception::Exception;
};

// Settings of one serializer: the codec of a client, or a caller's own.
struct JsonSerializerSettings {
    bool IgnoreNullValues = false;  // members holding none are left out when writing and skipped when read
    int MaxDepth = base::kJsonMaxDepth;  // deeper nesting is refused while reading (none or less: the shared limit)
    bool Indented = false;
};

// Camel case of a member name without an explicit wire name: Name -> name,
// ID -> id, URLValue -> urlValue, IOStream -> ioStream, ABc -> aBc, "AB C" -> "ab C".
std::string ToCamelCase(std::string_view name);

// Parses one JSON value (blanks around it allowed) refusing nesting deeper than
// `maxDepth`; throws JsonException with the reader's message.
Json ParseJson(std::string_view text, int maxDepth = base::kJsonMaxDepth);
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

// How a type is written and read. Each has `Write(value, settings) -> Json`,
// `Read(held, settings) -> T` and `IsNull(value)`; scalars add
// `FromScalar(scalar, settings) -> T`, the one rule both readers follow, and
// containers add `ReadScalar` and `Open` for the streaming reader. A type
// with only `Read` still streams: its values are gathered and handed to it.
template <typename T>
struct JsonTraits;

template <typename T>
concept JsonType = requires(const T& v, const Json& j, const JsonSerializerSettings& s) {
    { JsonTraits<T>::Write(v, s) } -> std::convertible_to<Json>;
    { JsonTraits<T>::Read(j, s) } -> std::convertible_to<T>;
};

namespace detail {
[[noreturn]] void ThrowJsonType(std::string_view expected, const Json& got);
[[noreturn]] void ThrowJsonType(std::string_view expected, const JsonScalar& got);
[[noreturn]] void ThrowOutOfRange(const JsonScalar& got, bool isUnsigned);

// A held scalar through the type's scalar rule; an array or object is no such value.
template <typename Traits>
auto ReadHeldScalar(const Json& j, const JsonSerializerSettings& s) {
    if (j.is_structured()) ThrowJsonType(Traits::kTypeName, j);
    return Traits::FromScalar(ScalarOf(j), s);
}

// ---- the streaming reader's table of each type ----

template <typename T, typename Traits>
void ScalarInto(void* target, const JsonScalar& v, const JsonSerializerSettings& s) {
    T& t = *static_cast<T*>(target);
    if constexpr (requires { Traits::FromScalar(v, s); }) {
        t = Traits::FromScalar(v, s);
    } else if constexpr (requires { Traits::ReadScalar(t, v, s); }) {
        Traits::ReadScalar(t, v, s);
    } else {
        t = Traits::Read(ToJson(v), s);
    }
}

template <typename T, typename Traits>
bool OpenInto(void* target, bool object, JsonReader& reader) {
    if constexpr (requires(T& t) { Traits::Open(t, object, reader); }) {
        return Traits::Open(*static_cast<T*>(target), object, reader);
    } else {
        return false;
    }
}

template <typename T, typename Traits>
void JsonInto(void* target, const Json& j, const JsonSerializerSettings& s) {
    *static_cast<T*>(target) = Traits::Read(j, s);
}

template <typename T, typename Traits = JsonTraits<T>>
inline constexpr ReadOps kReadOps{&ScalarInto<T, Traits>, &OpenInto<T, Traits>, &JsonInto<T, Traits>};

// A value that holds nothing yet, for a container to fill: a model as its
// reader makes it (models need not be default-constructible), else T{}.
template <typename T>
T EmptyValue() {
    if constexpr (JsonModel<T>) {
        return *T::JsonDescription().Create();
    } else {
        return T{};
    }
}

template <typename T>
ReadSlot VectorElement(ReadFrame& frame) {
    auto& v = *static_cast<std::vector<T>*>(frame.target);
    v.push_back(EmptyValue<T>());
    return {&kReadOps<T>, &v.back()};
}
template <typename T>
inline constexpr FrameOps kVectorFrame{&VectorElement<T>, nullptr, nullptr, false};

// A member given twice keeps its last value, as when it is read from a held object.
template <typename Map>
ReadSlot MapMember(ReadFrame& frame, const std::string& key) {
    using T = typename Map::mapped_type;
    auto& m = *static_cast<Map*>(frame.target);
    auto it = m.find(key);
    if (it != m.end()) return {&kReadOps<T>, &it->second};
    if constexpr (requires { m.emplace(key, EmptyValue<T>()); }) {
        return {&kReadOps<T>, &m.emplace(key, EmptyValue<T>()).first->second};
    } else {
        return {&kReadOps<T>, &m[key]};
    }
}
template <typename Map>
inline constexpr FrameOps kMapFrame{nullptr, &MapMember<Map>, nullptr, false};

template <typename M>
ReadSlot ModelMember(ReadFrame& frame, const std::string& key);
template <typename M>
void ModelClose(ReadFrame& frame);
template <typename M>
inline constexpr FrameOps kModelFrame{nullptr, &ModelMember<M>, &ModelClose<M>, true};
}  // namespace detail

template <>
struct JsonTraits<bool> {
    static constexpr const char* kTypeName = "Boolean";
    static Json Write(bool v, const JsonSerializerSettings&) { return v; }
    static bool FromScalar(const detail::JsonScalar& v, const JsonSerializerSettings&) {
        if (v.kind != detail::JsonScalar::Kind::Boolean) detail::ThrowJsonType(kTypeName, v);
        return v.boolean;
    }
    static bool Read(const Json& j, const JsonSerializerSettings& s) {
        return detail::ReadHeldScalar<JsonTraits>(j, s);
    }
    static bool IsNull(bool) { return false; }
};

// Integers take JSON integers in range and floats that are whole numbers in
// range (3.0 reads as 3; 3000000000.0 is no int and 1e300 no 64-bit integer).
template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct JsonTraits<T> {
    static constexpr const char* kTypeName = "Integer";
    static Json Write(T v, const JsonSerializerSettings&) { return v; }
    static T FromScalar(const detail::JsonScalar& v, const JsonSerializerSettings&) {
        using Kind = detail::JsonScalar::Kind;
        constexpr auto kMin = std::numeric_limits<T>::min();
        constexpr auto kMax = std::numeric_limits<T>::max();
        if (v.kind == Kind::Integer || v.kind == Kind::Unsigned) {
            if constexpr (std::is_signed_v<T>) {
                if (v.kind == Kind::Unsigned && v.unsignedValue > static_cast<std::uint64_t>(INT64_MAX))
                    detail::ThrowJsonType("Int64", v);
                std::int64_t i = v.kind == Kind::Unsigned ? static_cast<std::int64_t>(v.unsignedValue) : v.integer;
                if (i < static_cast<std::int64_t>(kMin) || i > static_cast<std::int64_t>(kMax))
                    detail::ThrowOutOfRange(v, false);
                return static_cast<T>(i);
            } else {
                if (v.kind != Kind::Unsigned) detail::ThrowJsonType("UInt64", v);
                if (v.unsignedValue > static_cast<std::uint64_t>(kMax)) detail::ThrowOutOfRange(v, true);
                return static_cast<T>(v.unsignedValue);
            }
        }
        if (v.kind == Kind::Float && std::isfinite(v.number) && v.number == std::trunc(v.number)) {
            // The upper bound is exact as a double: one past the largest value, a power of two.
            if (v.number >= static_cast<double>(kMin) && v.number < static_cast<double>(kMax / 2 + 1) * 2.0)
                return static_cast<T>(v.number);
            detail::ThrowOutOfRange(v, false);
        }
        detail::ThrowJsonType(kTypeName, v);
    }
    static T Read(const Json& j, const JsonSerializerSettings& s) { return detail::ReadHeldScalar<JsonTraits>(j, s); }
    static bool IsNull(T) { return false; }
};

template <typename T>
    requires std::is_floating_point_v<T>
struct JsonTraits<T> {
    static constexpr const char* kTypeName = "Double";
    static Json Write(T v, const JsonSerializerSettings&) { return static_cast<double>(v); }
    static T FromScalar(const detail::JsonScalar& v, const JsonSerializerSettings&) {
        using Kind = detail::JsonScalar::Kind;
        double d = 0;
        if (v.kind == Kind::Float) d = v.number;
        else if (v.kind == Kind::Integer) d = static_cast<double>(v.integer);
        else if (v.kind == Kind::Unsigned) d = static_cast<double>(v.unsignedValue);
        else detail::ThrowJsonType(kTypeName, v);
        // A double past what a float holds reads as an infinity, as the conversion would round it.
        if constexpr (sizeof(T) < sizeof(double)) {
            if (std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
                return std::copysign(std::numeric_limits<T>::infinity(), static_cast<T>(d < 0 ? -1 : 1));
        }
        return static_cast<T>(d);
    }
    static T Read(const Json& j, const JsonSerializerSettings& s) { return detail::ReadHeldScalar<JsonTraits>(j, s); }
    static bool IsNull(T) { return false; }
};

// A decimal keeps its own digits and scale on the wire ("1.50" stays 1.50): it is held
// in the JSON value as a text behind a per-process random marker, which DumpJson
// writes out as the bare number. No text from outside can carry the marker.
// Read from text, a number is read from the digits as written, never through a
// double; one too large for a decimal is refused, never wrapped.
const std::string& DecimalMarker();

template <>
struct JsonTraits<base::Decimal> {
    static constexpr const char* kTypeName = "Decimal";
    static Json Write(const base::Decimal& v, const JsonSerializerSettings&) { return DecimalMarker() + v.ToString(); }
    static base::Decimal FromScalar(const detail::JsonScalar& v, const JsonSerializerSettings&);
    static base::Decimal Read(const Json& j, const JsonSerializerSettings& s) {
        return detail::ReadHeldScalar<JsonTraits>(j, s);
    }
    static bool IsNull(const base::Decimal&) { return false; }
};

template <>
struct JsonTraits<std::string> {
    static constexpr const char* kTypeName = "String";
    static Json Write(const std::string& v, const JsonSerializerSettings&) { return v; }
    static std::string FromScalar(const detail::JsonScalar& v, const JsonSerializerSettings&) {
        using Kind = detail::JsonScalar::Kind;
        if (v.kind == Kind::String) return std::string(v.text);
        if (v.kind == Kind::Boolean) return v.boolean ? "true" : "false";
        if (v.kind == Kind::Null) detail::ThrowJsonType(kTypeName, v);
        return DumpJson(detail::ToJson(v));  // a number as its JSON text
    }
    static std::string Read(const Json& j, const JsonSerializerSettings& s) {
        return detail::ReadHeldScalar<JsonTraits>(j, s);
    }
    static bool IsNull(const std::string&) { return false; }
};

template <>
struct JsonTraits<base::Guid> {
    static constexpr const char* kTypeName = "Guid";
    static Json Write(const base::Guid& v, const JsonSerializerSettings&) { return v.ToString(); }
    static base::Guid FromScalar(const detail::JsonScalar& v, const JsonSerializerSettings&) {
        if (v.kind == detail::JsonScalar::Kind::String)
            if (auto g = base::Guid::TryParse(v.text)) return *g;
        detail::ThrowJsonType(kTypeName, v);
    }
    static base::Guid Read(const Json& j, const JsonSerializerSettings& s) {
        return detail::ReadHeldScalar<JsonTraits>(j, s);
    }
    static bool IsNull(const base::Guid&) { return false; }
};

// Dates go out as "yyyy-MM-ddTHH:mm:ss.FFFFFFFK" and come back keeping their kind.
template <>
struct JsonTraits<base::DateTime> {
    static constexpr const char* kTypeName = "DateTime";
    static Json Write(const base::DateTime& v, const JsonSerializerSettings&) {
        return v.ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ss.FFFFFFFK");
    }
    static base::DateTime FromScalar(const detail::JsonScalar& v, const JsonSerializerSettings&) {
        if (v.kind == detail::JsonScalar::Kind::String)
            if (auto d = base::DateTime::TryParseIso8601(v.text)) return *d;
        detail::ThrowJsonType(kTypeName, v);
    }
    static base::DateTime Read(const Json& j, const JsonSerializerSettings& s) {
        return detail::ReadHeldScalar<JsonTraits>(j, s);
    }
    static bool IsNull(const base::DateTime&) { return false; }
};

template <>
struct JsonTraits<base::DateTimeOffset> {
    static constexpr const char* kTypeName = "DateTimeOffset";
    static Json Write(const base::DateTimeOffset& v, const JsonSerializerSettings&) {
        return v.ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ss.FFFFFFFK");
    }
    static base::DateTimeOffset FromScalar(const detail::JsonScalar& v, const JsonSerializerSettings&) {
        if (v.kind == detail::JsonScalar::Kind::String)
            if (auto d = base::DateTimeOffset::TryParseIso8601(v.text)) return *d;
        detail::ThrowJsonType(kTypeName, v);
    }
    static base::DateTimeOffset Read(const Json& j, const JsonSerializerSettings& s) {
        return detail::ReadHeldScalar<JsonTraits>(j, s);
    }
    static bool IsNull(const base::DateTimeOffset&) { return false; }
};

// The untyped value: any JSON, kept as it came (numbers with a fraction are doubles).
template <>
struct JsonTraits<Json> {
    static Json Write(const Json& v, const JsonSerializerSettings&) { return v; }
    static Json FromScalar(const detail::JsonScalar& v, const JsonSerializerSettings&) { return detail::ToJson(v); }
    static bool Open(Json& v, bool object, detail::JsonReader& reader);
    static Json Read(const Json& j, const JsonSerializerSettings&) { return j; }
    static bool IsNull(const Json& v) { return v.is_null(); }
};

template <base::NamedEnum E>
struct JsonTraits<E> {
    static constexpr const char* kTypeName = "enumeration string";
    static Json Write(E v, const JsonSerializerSettings&) {
        if (!base::IsEnumMember(v)) return static_cast<long long>(v);
        return std::string(base::EnumWireName(v));
    }
    static E FromScalar(const detail::JsonScalar& v, const JsonSerializerSettings&) {
        using Kind = detail::JsonScalar::Kind;
        if (v.kind == Kind::String) {
            if (auto e = base::ParseEnumWire<E>(v.text)) return *e;
            throw JsonException("Error converting value \"" + std::string(v.text) +
                                "\" to an enumeration: no such wire value.");
        }
        using U = std::underlying_type_t<E>;
        if ((v.kind == Kind::Integer && std::in_range<U>(v.integer)) ||
            (v.kind == Kind::Unsigned && std::in_range<U>(v.unsignedValue))) {
            E e = static_cast<E>(v.kind == Kind::Integer ? static_cast<U>(v.integer) : static_cast<U>(v.unsignedValue));
            if (base::IsEnumMember(e)) return e;
        }
        detail::ThrowJsonType(kTypeName, v);
    }
    static E Read(const Json& j, const JsonSerializerSettings& s) { return detail::ReadHeldScalar<JsonTraits>(j, s); }
    static bool IsNull(E) { return false; }
};

template <typename T>
struct JsonTraits<std::optional<T>> {
    static Json Write(const std::optional<T>& v, const JsonSerializerSettings& s) {
        return v ? JsonTraits<T>::Write(*v, s) : Json(nullptr);
    }
    static void ReadScalar(std::optional<T>& v, const detail::JsonScalar& scalar, const JsonSerializerSettings& s) {
        if (scalar.kind == detail::JsonScalar::Kind::Null) {
            v.reset();
            return;
        }
        if (!v) v.emplace(detail::EmptyValue<T>());
        detail::kReadOps<T>.Scalar(&*v, scalar, s);
    }
    static bool Open(std::optional<T>& v, bool object, detail::JsonReader& reader) {
        v.emplace(detail::EmptyValue<T>());
        return detail::kReadOps<T>.Open(&*v, object, reader);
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
        for (const auto& e : v) a.push_back(JsonTraits<T>::Write(e, s));
        return a;
    }
    static void ReadScalar(std::vector<T>&, const detail::JsonScalar& v, const JsonSerializerSettings&) {
        detail::ThrowJsonType("array", v);
    }
    static bool Open(std::vector<T>& v, bool object, detail::JsonReader& reader) {
        if constexpr (std::is_same_v<T, bool>) {
            return false;  // its elements have no address: read through the held value
        } else {
            if (object) return false;
            v.clear();
            reader.Push(detail::kVectorFrame<T>, &v);
            return true;
        }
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
    static void ReadScalar(std::map<std::string, T>&, const detail::JsonScalar& v, const JsonSerializerSettings&) {
        detail::ThrowJsonType("object", v);
    }
    static bool Open(std::map<std::string, T>& v, bool object, detail::JsonReader& reader) {
        if (!object) return false;
        v.clear();
        reader.Push(detail::kMapFrame<std::map<std::string, T>>, &v);
        return true;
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
    static void ReadScalar(M&, const detail::JsonScalar& v, const JsonSerializerSettings&) {
        detail::ThrowJsonType(M::JsonDescription().Name() + " object", v);
    }
    static bool Open(M& v, bool object, detail::JsonReader& reader) {
        if (!object) return false;
        const auto& d = M::JsonDescription();
        v = *d.Create();  // nothing of an earlier value stays
        d.Open(v, reader);
        return true;
    }
    static M Read(const Json& j, const JsonSerializerSettings& s) { return *M::JsonDescription().Read(j, s); }
    static bool IsNull(const M&) { return false; }
};

template <JsonModel M>
struct JsonTraits<std::shared_ptr<M>> {
    static Json Write(const std::shared_ptr<M>& v, const JsonSerializerSettings& s) {
        return v ? M::JsonDescription().Write(*v, s) : Json(nullptr);
    }
    static void ReadScalar(std::shared_ptr<M>& v, const detail::JsonScalar& scalar, const JsonSerializerSettings&) {
        if (scalar.kind != detail::JsonScalar::Kind::Null)
            detail::ThrowJsonType(M::JsonDescription().Name() + " object", scalar);
        v.reset();
    }
    static bool Open(std::shared_ptr<M>& v, bool object, detail::JsonReader& reader) {
        if (!object) return false;
        const auto& d = M::JsonDescription();
        v = d.Create();
        d.Open(*v, reader);
        return true;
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

// One member of a model. The member pointer is kept with its type erased
// (`Field`); the functions that know the type are set by the member makers below.
template <typename M>
struct MemberDescription {
    std::string WireName;
    bool Required = false;          // must be present when read
    bool EmitDefaultValue = true;   // written even at its default
    std::string ParameterName;      // the full constructor's parameter (for the required-member message)
    bool Nullable = false;          // text, list, map, model, optional: can hold none

    Json WriteValue(const M& model, const JsonSerializerSettings& s) const { return _write(model, Field, s); }
    bool HoldsDefault(const M& model) const { return _isDefault(model, Field); }
    bool HoldsNull(const M& model) const { return _isNull(model, Field); }
    // Where the member lives in `model`, and how its values are read.
    void* AddressIn(M& model) const { return _address(model, Field); }
    const detail::ReadOps* ReadAs = nullptr;

    char M::*Field = nullptr;
    Json (*_write)(const M&, char M::*, const JsonSerializerSettings&) = nullptr;
    bool (*_isDefault)(const M&, char M::*) = nullptr;
    bool (*_isNull)(const M&, char M::*) = nullptr;
    void* (*_address)(M&, char M::*) = nullptr;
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
const F& FieldOf(const M& m, char M::*field) {
    return m.*reinterpret_cast<F M::*>(field);
}
template <typename M, typename F>
void* FieldAddress(M& m, char M::*field) {
    return &(m.*reinterpret_cast<F M::*>(field));
}
template <typename M, typename F, typename Traits>
Json WriteField(const M& m, char M::*field, const JsonSerializerSettings& s) {
    return Traits::Write(FieldOf<M, F>(m, field), s);
}
template <typename M, typename F>
bool FieldIsDefault(const M& m, char M::*field) {
    return IsDefaultValue(FieldOf<M, F>(m, field));
}
template <typename M, typename F>
bool FieldIsNull(const M& m, char M::*field) {
    return JsonTraits<F>::IsNull(FieldOf<M, F>(m, field));
}

template <typename M, typename F, typename Traits = JsonTraits<F>>
MemberDescription<M> MakeMember(std::string wire, F M::*field, bool required, std::string parameterName) {
    MemberDescription<M> d;
    d.WireName = std::move(wire);
    d.Required = required;
    d.EmitDefaultValue = required;
    d.ParameterName = parameterName.empty() ? LowerFirst(d.WireName) : std::move(parameterName);
    d.Nullable = IsNullableMember<F>;
    d.ReadAs = &kReadOps<F, Traits>;
    d.Field = reinterpret_cast<char M::*>(field);
    d._write = &WriteField<M, F, Traits>;
    d._isDefault = &FieldIsDefault<M, F>;
    d._isNull = &FieldIsNull<M, F>;
    d._address = &FieldAddress<M, F>;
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
    static constexpr const char* kTypeName = "date";
    static Json Write(const base::DateTime& v) { return v.ToString("yyyy'-'MM'-'dd"); }
    static base::DateTime FromScalar(const detail::JsonScalar& v) {
        if (v.kind == detail::JsonScalar::Kind::String)
            if (auto d = base::DateTime::TryParseIso8601(v.text)) return *d;
        detail::ThrowJsonType(kTypeName, v);
    }
    static base::DateTime Read(const Json& j) {
        if (j.is_structured()) detail::ThrowJsonType(kTypeName, j);
        return FromScalar(detail::ScalarOf(j));
    }
};

namespace detail {
// A date member (optional<DateTime> or DateTime) through ApiDateConverter.
template <typename F>
struct DateOnlyTraits {
    static constexpr const char* kTypeName = ApiDateConverter::kTypeName;
    static Json Write(const F& v, const JsonSerializerSettings&) {
        if constexpr (requires { v.has_value(); }) {
            return v ? ApiDateConverter::Write(*v) : Json(nullptr);
        } else {
            return ApiDateConverter::Write(v);
        }
    }
    static F FromScalar(const JsonScalar& v, const JsonSerializerSettings&) {
        if constexpr (requires(F f) { f.has_value(); }) {
            if (v.kind == JsonScalar::Kind::Null) return std::nullopt;
        }
        return ApiDateConverter::FromScalar(v);
    }
    static F Read(const Json& j, const JsonSerializerSettings& s) { return ReadHeldScalar<DateOnlyTraits>(j, s); }
};
}  // namespace detail

// A member written through ApiDateConverter (optional<DateTime> or DateTime).
template <typename M, typename F>
MemberDescription<M> DateOnlyMember(std::string wireName, F M::*field, bool required, std::string parameterName = {}) {
    return detail::MakeMember<M, F, detail::DateOnlyTraits<F>>(std::move(wireName), field, required,
                                                               std::move(parameterName));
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
        // The reader keeps the members it met in one 64-bit word.
        if (_members.size() > 64) throw base::InvalidOperationException(_name + " has more than 64 members.");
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

    // An empty instance, as the reader starts from.
    std::shared_ptr<M> Create() const {
        if (!_create) throw base::InvalidOperationException("No way to create " + _name + ".");
        return _create();
    }

    Json Write(const M& model, const JsonSerializerSettings& settings) const {
        Json o = Json::object();
        bool ignoreNulls = settings.IgnoreNullValues;
        for (auto& m : _members) {
            if (!m.EmitDefaultValue && m.HoldsDefault(model)) continue;
            if (ignoreNulls && m.HoldsNull(model)) continue;
            o[m.WireName] = m.WriteValue(model, settings);
        }
        return o;
    }

    // Reads a held object.
    std::shared_ptr<M> Read(const Json& j, const JsonSerializerSettings& settings) const {
        if (!j.is_object()) detail::ThrowJsonType(_name + " object", j);
        auto model = Create();
        std::uint64_t seen = 0;
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool exact = true;
            std::size_t index = Find(it.key(), 0, exact);
            if (index == kNone) continue;  // members the model does not know are skipped
            seen |= std::uint64_t{1} << index;
            const auto& m = _members[index];
            if (it.value().is_null() && detail::SkipsNull(m.WireName, m.Required, m.Nullable, settings)) continue;
            try {
                m.ReadAs->FromJson(m.AddressIn(*model), it.value(), settings);
            } catch (const JsonException& e) {
                throw JsonException(std::string(e.what()) + " Path '" + it.key() + "'.");
            }
        }
        Finish(*model, seen);
        return model;
    }

    // The streaming reader's side: the frame of `model`'s members, where the
    // value of `key` goes, and the checks once the object has ended.
    void Open(M& model, detail::JsonReader& reader) const { reader.Push(detail::kModelFrame<M>, &model, this); }
    detail::ReadSlot MemberSlot(detail::ReadFrame& frame, const std::string& key) const {
        bool exact = true;
        std::size_t index = Find(key, frame.next, exact);
        if (index == kNone) return {};
        frame.seen |= std::uint64_t{1} << index;
        frame.next = index + 1;
        const auto& m = _members[index];
        frame.wireName = &m.WireName;
        frame.keyAsWritten = !exact;
        if (!exact) frame.key = key;
        return {m.ReadAs, m.AddressIn(*static_cast<M*>(frame.target)), &m.WireName, m.Required, m.Nullable};
    }
    void Finish(const M& model, std::uint64_t seen) const {
        if (_constructor == JsonConstructor::Full) {
            for (std::size_t i : _schemaOrder) {
                auto& m = _members[i];
                if (m.Required && m.Nullable && m.HoldsNull(model))
                    throw base::ArgumentNullException(m.ParameterName + " is a required property for " + _name +
                                                      " and cannot be null");
            }
        }
        for (std::size_t i = 0; i < _members.size(); ++i)
            if (_members[i].Required && !(seen & (std::uint64_t{1} << i)))
                throw JsonException("Required property '" + _members[i].WireName + "' not found in JSON.");
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // The member of `key`: its exact wire name (looked for from `from` on, as
    // members mostly come in order), else the first that matches without regard to case.
    std::size_t Find(const std::string& key, std::size_t from, bool& exact) const {
        const std::size_t n = _members.size();
        if (from >= n) from = 0;
        for (std::size_t i = from; i < n; ++i)
            if (_members[i].WireName == key) return i;
        for (std::size_t i = 0; i < from; ++i)
            if (_members[i].WireName == key) return i;
        exact = false;
        for (std::size_t i = 0; i < n; ++i)
            if (base::EqualsIgnoreCase(_members[i].WireName, key)) return i;
        return kNone;
    }

    std::string _name;
    std::vector<MemberDescription<M>> _members;
    JsonConstructor _constructor;
    Factory _create;
    std::vector<std::size_t> _schemaOrder;
};

namespace detail {
template <typename M>
ReadSlot ModelMember(ReadFrame& frame, const std::string& key) {
    return static_cast<const ModelDescription<M>*>(frame.info)->MemberSlot(frame, key);
}
template <typename M>
void ModelClose(ReadFrame& frame) {
    static_cast<const ModelDescription<M>*>(frame.info)->Finish(*static_cast<const M*>(frame.target), frame.seen);
}
}  // namespace detail

// Convenience: a value to JSON text and back with the given settings. Reading
// streams the text into the value; it fails as reading the parsed document
// with JsonTraits<T>::Read would.
template <typename T>
std::string SerializeJson(const T& value, const JsonSerializerSettings& settings = {}) {
    return DumpJson(JsonTraits<T>::Write(value, settings), settings.Indented);
}
template <typename T>
T DeserializeJson(std::string_view text, const JsonSerializerSettings& settings = {}) {
    T value = detail::EmptyValue<T>();
    detail::JsonReader reader(settings);
    reader.Read(text, {&detail::kReadOps<T>, &value});
    return value;
}
// A model's own JSON text (indented, null members written), its `ToJson()`.
template <JsonModel M>
std::string ModelToJson(const M& model) {
    JsonSerializerSettings s;
    s.Indented = true;
    return DumpJson(M::JsonDescription().Write(model, s), true);
}

}  // namespace Tavro::Runtime
