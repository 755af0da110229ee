#pragma once
// Readers for the battle's authored JSON rows: a member that is absent keeps the
// field's default (rows are plain records, new fields default), enumerations are
// written by name or by number.
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Errors.h"
#include "engine/Math.h"
#include "game/framework/GameEnums.h"

namespace battlejson {

using Json = nlohmann::ordered_json;

template <typename T>
void Read(const Json& row, std::string_view name, T& field) {
    auto it = row.find(std::string(name));
    if (it == row.end() || it->is_null()) return;
    if constexpr (std::is_enum_v<T>) {
        if (it->is_number_integer()) {
            field = static_cast<T>(it->template get<std::int32_t>());
        } else if (it->is_string()) {
            T parsed{};
            if (!TryParseEnum(it->template get<std::string>(), parsed))
                throw base::FormatException("Unknown value \"" + it->template get<std::string>() + "\" for " +
                                            std::string(name));
            field = parsed;
        } else {
            throw base::FormatException("Bad value for " + std::string(name));
        }
    } else if constexpr (std::is_same_v<T, engine::Vector3>) {
        if (it->is_array() && it->size() == 3) {
            field = engine::Vector3((*it)[0].template get<float>(), (*it)[1].template get<float>(),
                                    (*it)[2].template get<float>());
        } else if (it->is_object()) {
            field = engine::Vector3(it->value("x", field.x), it->value("y", field.y), it->value("z", field.z));
        } else {
            throw base::FormatException("Bad vector for " + std::string(name));
        }
    } else {
        field = it->template get<T>();
    }
}

inline const Json& ArrayOrEmpty(const Json& doc, std::string_view name) {
    static const Json empty = Json::array();
    auto it = doc.find(std::string(name));
    if (it == doc.end() || !it->is_array()) return empty;
    return *it;
}

}  // namespace battlejson
