/*
 * Defines the two StringMap members that throw, each on top of its non-throwing counterpart, so
 * that locking and key comparison stay in TryAdd and TryGet.
 */
#include "sdk/client/StringMap.h"

#include "base/Errors.h"

namespace Tavro::Runtime {

void StringMap::Add(const std::string& key, std::string value) {
    if (!TryAdd(key, std::move(value)))
        throw base::ArgumentException("An item with the same key has already been added. Key: " + key, "key");
}

std::string StringMap::Get(const std::string& key) const {
    auto v = TryGet(key);
    if (!v) throw base::KeyNotFoundException("The given key '" + key + "' was not present in the dictionary.");
    return *v;
}

}  // namespace Tavro::Runtime
