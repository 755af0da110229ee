#pragma once
// Readers for the authored JSON tables: a missing (or null) field keeps the
// row's default, enumeration fields take the value's exact name or its number,
// vectors are [x, y, z] or {"x":..,"y":..,"z":..}.
#include <cstdint>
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

template <typename E>
E EnumFromJson(const Json& v) {
    if (v.is_number_integer()) return static_cast<E>(v.get<std::int32_t>());
    if (v.is_string()) {
        E value{};
        if (base::TryParseEnum(v.get<std::string>(), value)) return value;
    }
    throw base::FormatException("Unknown enumeration value in content: " + v.dump());
}

template <typename T>
void Read(const Json& j, const char* key, T& field) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if constexpr (std::is_enum_v<T>) {
        field = EnumFromJson<T>(*it);
    } else if constexpr (std::is_same_v<T, engine::Vector3>) {
        if (it->is_array() && it->size() == 3)
            field = engine::Vector3((*it)[0].template get<float>(), (*it)[1].template get<float>(),
                                    (*it)[2].template get<float>());
        else if (it->is_object())
            field = engine::Vector3(it->value("x", field.x), it->value("y", field.y), it->value("z", field.z));
        else
            throw base::FormatException(std::string("Bad vector for ") + key);
    } else {
        field = it->template get<T>();
    }
}

template <typename E>
void ReadEnum(const Json& j, const char* key, E& field) {
    static_assert(std::is_enum_v<E>);
    Read(j, key, field);
}

// Rows of an array field, each read by `row`; a missing field leaves the vector empty.
template <typename T, typename F>
void ReadRows(const Json& j, const char* key, std::vector<T>& out, F row) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return;
    for (const auto& item : *it) out.push_back(row(item));
}

}  // namespace detail
