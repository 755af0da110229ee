#pragma once
// What every generated service model shares beyond the runtime's JSON codec:
// the tag behind the non-public constructor that the JSON reader uses, the
// full constructor's required-member test, the text form for logs and the
// empty validation. The models themselves only list their members.
#include <cstdint>
#include <algorithm>
#include <initializer_list>
#include <stdexcept>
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
#include "base/Errors.h"
#include "base/Format.h"
#include "base/Guid.h"
#include "sdk/client/FileParameter.h"
#include "sdk/client/Json.h"

namespace Tavro::Services {

using JsonValue = Tavro::Runtime::Json;

// A JSON object of text keys; keeps the order in which the keys came, so a map
// read from a body is written back with the same structure. Keys compare
// exactly and are never re-cased.
template <typename T>
class JsonMap {
public:
    using key_type = std::string;
    using mapped_type = T;
    using value_type = std::pair<std::string, T>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    JsonMap() = default;
    JsonMap(std::initializer_list<value_type> entries) {
        for (auto& e : entries) (*this)[e.first] = e.second;
    }

    // The key's value, added at the end (default-made) when missing.
    T& operator[](const std::string& key) {
        if (auto it = find(key); it != end()) return it->second;
        return _entries.emplace_back(key, T{}).second;
    }
    // The key's value; std::out_of_range when missing.
    const T& at(const std::string& key) const {
        if (auto it = find(key); it != end()) return it->second;
        throw std::out_of_range("JsonMap: no key '" + key + "'");
    }
    iterator find(const std::string& key) {
        return std::find_if(_entries.begin(), _entries.end(), [&](const value_type& e) { return e.first == key; });
    }
    const_iterator find(const std::string& key) const {
        return std::find_if(_entries.begin(), _entries.end(), [&](const value_type& e) { return e.first == key; });
    }
    bool contains(const std::string& key) const { return find(key) != end(); }
    bool erase(const std::string& key) {
        auto it = find(key);
        if (it == end()) return false;
        _entries.erase(it);
        return true;
    }
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }

    friend bool operator==(const JsonMap&, const JsonMap&) = default;

private:
    std::vector<value_type> _entries;
};

// Selects a model's non-public parameterless constructor (the JSON reader's).
struct ForReading {};

// What a model's validation is handed and what it yields; no model has rules.
struct ValidationContext {};
struct ValidationResult {
    std::string ErrorMessage;
    std::vector<std::string> MemberNames;
};

// The full constructor's test of a required member that can be none.
template <typename T>
void RequireMember(const T& value, const char* parameterName, const char* modelName) {
    if (!Tavro::Runtime::JsonTraits<T>::IsNull(value))
        return;
    throw base::ArgumentNullException(std::string(parameterName) + " is a required property for " + modelName +
                                      " and cannot be null");
}

// ---- text form ------------------------------------------------------------

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
template <typename T>
struct IsJsonMap : std::false_type {};
template <typename T>
struct IsJsonMap<JsonMap<T>> : std::true_type {};

// The text of one member's value in a model's text form: texts unchanged,
// none as nothing, booleans "True"/"False", enumerations by member name, a
// nested model by its own text form, lists and maps by a fixed word for their
// kind (never their contents, which may be large or personal).
template <typename T>
std::string ValueText(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return base::BoolText(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Tavro::Runtime::EnumMemberName(value);
    } else if constexpr (std::is_integral_v<T>) {
        return base::ToInvariant(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        return base::ToInvariant(value);
    } else if constexpr (std::is_same_v<T, base::DateTime>) {
        return value.ToString("o");
    } else if constexpr (std::is_same_v<T, JsonValue>) {
        return value.is_null() ? std::string() : Tavro::Runtime::DumpJson(value);
    } else if constexpr (IsVector<T>::value) {
        return "List";
    } else if constexpr (IsJsonMap<T>::value) {
        return "Dictionary";
    } else if constexpr (std::is_same_v<T, Tavro::Runtime::FileParameter>) {
        return value.Name;
    } else {
        return value.ToString();  // Decimal, Guid, a nested model
    }
}

template <typename T>
std::string ValueText(const std::optional<T>& value) {
    return value ? ValueText(*value) : std::string();
}

template <typename T>
std::string ValueText(const std::shared_ptr<T>& value) {
    return value ? ValueText(*value) : std::string();
}

struct TextLine {
    const char* Property;
    std::string Value;
};

// "class Name {\n", "  Property: value\n" per member in schema order, "}\n".
std::string TextForm(std::string_view modelName, std::initializer_list<TextLine> lines);

}  // namespace Tavro::Services

// Maps of text keys travel as JSON objects, in their key order.
template <typename T>
struct Tavro::Runtime::JsonTraits<Tavro::Services::JsonMap<T>> {
    static Json Write(const Tavro::Services::JsonMap<T>& v, const JsonSerializerSettings& s) {
        Json o = Json::object();
        for (auto& [k, e] : v) o[k] = JsonTraits<T>::Write(e, s);
        return o;
    }
    static void ReadScalar(Tavro::Services::JsonMap<T>&, const detail::JsonScalar& v, const JsonSerializerSettings&) {
        detail::ThrowJsonType("object", v);
    }
    static bool Open(Tavro::Services::JsonMap<T>& v, bool object, detail::JsonReader& reader) {
        if (!object) return false;
        v = {};
        reader.Push(detail::kMapFrame<Tavro::Services::JsonMap<T>>, &v);
        return true;
    }
    static Tavro::Services::JsonMap<T> Read(const Json& j, const JsonSerializerSettings& s) {
        if (!j.is_object()) detail::ThrowJsonType("object", j);
        Tavro::Services::JsonMap<T> out;
        for (auto it = j.begin(); it != j.end(); ++it) out[it.key()] = JsonTraits<T>::Read(it.value(), s);
        return out;
    }
    static bool IsNull(const Tavro::Services::JsonMap<T>&) { return false; }
};

