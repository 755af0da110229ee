#pragma once
// Readers for the authored JSON tables: a missing (or null) field keeps the
// row's default, enumeration fields take the value's exact name or its number,
// vectors are [x, y, z] or {"x":..,"y":..,"z":..}. A value the field cannot
// hold exactly (a string for a number, 2.5 or 1e300 for an int, 1e300 for a
// float) fails with base::FormatException naming the field; the content loader
// adds the file.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Errors.h"
#include "engine/Math.h"
#include "base/EnumNames.h"
#include "game/framework/GameEnums.h"

namespace detail {

using Json = nlohmann::ordered_json;

// A value as an error message shows it: a scalar as its JSON text, an array or
// object by its kind alone (it may be large or deep, and is never written back out).
inline std::string DescribeJson(const Json& v) {
    if (v.is_array()) return "an array";
    if (v.is_object()) return "an object";
    return v.dump();
}

[[noreturn]] inline void BadField(const std::string& field, const std::string& expected, const Json& v) {
    throw base::FormatException("Field '" + field + "' must be " + expected + ", not " + DescribeJson(v) + ".");
}

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};

template <typename T>
T NumberFromJson(const Json& v, const std::string& field) {
    constexpr auto lowest = std::numeric_limits<T>::lowest();
    constexpr auto highest = std::numeric_limits<T>::max();
    if constexpr (std::is_integral_v<T>) {
        const std::string expected = "a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest);
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(highest)) BadField(field, expected, v);
            return static_cast<T>(u);
        }
        if (v.is_number_integer()) {
            const auto i = v.get<std::int64_t>();
            if constexpr (std::is_signed_v<T>) {
                if (i < static_cast<std::int64_t>(lowest) || i > static_cast<std::int64_t>(highest))
                    BadField(field, expected, v);
            } else {
                if (i < 0 || static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(highest)) BadField(field, expected, v);
            }
            return static_cast<T>(i);
        }
        if (v.is_number_float()) {
            // 3.0 is a whole number written as a float; 2.5, 1e300 and anything
            // the field cannot hold are refused rather than cut or wrapped.
            const double d = v.get<double>();
            // `highest + 1` is a power of two, so exact as a double even where `highest` is not.
            if (!(std::trunc(d) == d && d >= static_cast<double>(lowest) && d < static_cast<double>(highest) + 1.0))
                BadField(field, expected, v);
            return static_cast<T>(d);
        }
        BadField(field, expected, v);
    } else {
        if (!v.is_number()) BadField(field, "a number", v);
        const double d = v.get<double>();
        if (!(d >= static_cast<double>(lowest) && d <= static_cast<double>(highest)))
            BadField(field, std::is_same_v<T, float> ? "a number a float can hold" : "a finite number", v);
        return static_cast<T>(d);
    }
}

template <typename E>
E EnumFromJson(const Json& v, const std::string& field) {
    if (v.is_number_integer()) return static_cast<E>(NumberFromJson<std::underlying_type_t<E>>(v, field));
    if (v.is_string()) {
        E value{};
        if (base::TryParseEnum(v.get<std::string>(), value)) return value;
    }
    throw base::FormatException("Unknown enumeration value in content for '" + field + "': " + DescribeJson(v));
}

template <typename T>
T ValueFromJson(const Json& v, const std::string& field);

// {"x":..,"y":..,"z":..}: the axes it names.
inline void AxesFromJson(const Json& v, const std::string& field, engine::Vector3& out) {
    for (auto [axis, slot] : {std::pair{"x", &out.x}, std::pair{"y", &out.y}, std::pair{"z", &out.z}})
        if (auto it = v.find(axis); it != v.end() && !it->is_null()) *slot = ValueFromJson<float>(*it, field + "." + axis);
}

// One value of the field's type; `field` names it in errors.
template <typename T>
T ValueFromJson(const Json& v, const std::string& field) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) BadField(field, "true or false", v);
        return v.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        return EnumFromJson<T>(v, field);
    } else if constexpr (std::is_arithmetic_v<T>) {
        return NumberFromJson<T>(v, field);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v.is_string()) BadField(field, "a string", v);
        return v.get<std::string>();
    } else if constexpr (std::is_same_v<T, engine::Vector3>) {
        if (v.is_array() && v.size() == 3)
            return engine::Vector3(ValueFromJson<float>(v[0], field + "[0]"), ValueFromJson<float>(v[1], field + "[1]"),
                                   ValueFromJson<float>(v[2], field + "[2]"));
        if (v.is_object()) {
            engine::Vector3 out;
            AxesFromJson(v, field, out);
            return out;
        }
        throw base::FormatException("Bad vector for " + field);
    } else if constexpr (IsVector<T>::value) {
        if (!v.is_array()) BadField(field, "an array", v);
        T out;
        out.reserve(v.size());
        for (std::size_t i = 0; i < v.size(); ++i)
            out.push_back(ValueFromJson<typename T::value_type>(v[i], field + "[" + std::to_string(i) + "]"));
        return out;
    } else {
        return v.get<T>();
    }
}

template <typename T>
void Read(const Json& j, const char* key, T& field) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if constexpr (std::is_same_v<T, engine::Vector3>) {
        // The object form keeps the axes it does not name.
        if (it->is_object()) return AxesFromJson(*it, key, field);
    }
    field = ValueFromJson<T>(*it, key);
}

template <typename E>
void ReadEnum(const Json& j, const char* key, E& field) {
    static_assert(std::is_enum_v<E>);
    Read(j, key, field);
}

// A count that sizes an allocation (objects made at start-up and the like):
// a whole number from 0 to `maxCount`, else base::FormatException naming the field.
template <typename T>
void ReadCount(const Json& j, const char* key, T& field, T maxCount) {
    static_assert(std::is_integral_v<T>);
    T value = field;
    Read(j, key, value);
    if (value < 0 || value > maxCount) BadField(key, "a count from 0 to " + std::to_string(maxCount), Json(value));
    field = value;
}

// Rows of an array field, each read by `row`; a missing field leaves the vector empty.
template <typename T, typename F>
void ReadRows(const Json& j, const char* key, std::vector<T>& out, F row) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return;
    for (const auto& item : *it) out.push_back(row(item));
}

}  // namespace detail
