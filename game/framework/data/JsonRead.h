#pragma once
// Small readers for the authored JSON tables: a missing field keeps the row's
// default, enumeration fields take the value's number or its exact name.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Errors.h"
#include "game/framework/EnumTable.h"
#include "game/framework/GameEnums.h"

namespace content {

template <typename T>
void Read(const nlohmann::ordered_json& j, const char* key, T& field) {
    auto it = j.find(key);
    if (it != j.end() && !it->is_null()) field = it->template get<T>();
}

template <typename E>
E EnumFromJson(const nlohmann::ordered_json& v) {
    if (v.is_number_integer()) return static_cast<E>(v.get<int>());
    if (v.is_string()) {
        E value{};
        if (TryParseEnum(v.get<std::string>(), value)) return value;
    }
    throw base::FormatException("Unknown enumeration value in content: " + v.dump());
}

template <typename E>
void ReadEnum(const nlohmann::ordered_json& j, const char* key, E& field) {
    auto it = j.find(key);
    if (it != j.end() && !it->is_null()) field = EnumFromJson<E>(*it);
}

// Rows of an array field, each read by `row`; a missing field leaves the vector empty.
template <typename T, typename F>
void ReadRows(const nlohmann::ordered_json& j, const char* key, std::vector<T>& out, F row) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return;
    for (const auto& item : *it) out.push_back(row(item));
}

}  // namespace content
