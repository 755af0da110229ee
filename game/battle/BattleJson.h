#pragma once
// The battle's tables read with the game's one JSON reader (absent members keep
// the row's default, enumerations by name or number).
#include "game/framework/data/JsonRead.h"

namespace battlejson {

using content::Json;
using content::Read;

inline const Json& ArrayOrEmpty(const Json& doc, const char* name) {
    static const Json empty = Json::array();
    auto it = doc.find(name);
    if (it == doc.end() || !it->is_array()) return empty;
    return *it;
}

}  // namespace battlejson
