/*
 * Turns the list of key records into a map and looks up platform names in it. The map is filled on
 * the first lookup, so the loader leaves it empty; after later changes to the list, Initialize
 * must run again for lookups to see them.
 */
#include "game/framework/data/RcKeyContainer.h"

#include "base/Format.h"
#include "base/Log.h"
#include "game/framework/data/JsonRead.h"

void RcKeyContainer::Initialize() {
    _map.clear();
    if (!keys) return;
    for (const auto& record : *keys) _map[record.key] = record;
}

std::string RcKeyContainer::GetKey(FightSystem::RcKey key) {
    if (_map.empty()) Initialize();
    auto it = _map.find(key);
    if (it != _map.end()) return it->second.androidKey;
    base::LogError(base::Format("[RCKeyContainer] Key not found in container: {0}", std::string(base::EnumName(key))));
    return {};
}

bool RcKeyContainer::TryGetKey(FightSystem::RcKey key, std::string& platformKey) {
    platformKey = GetKey(key);
    // A record with an empty Android name also gives false.
    return !platformKey.empty();
}

std::shared_ptr<RcKeyContainer> RcKeyContainer::FromJson(const nlohmann::ordered_json& j) {
    auto c = std::make_shared<RcKeyContainer>();
    // An absent list stays distinct from an empty one.
    if (j.contains("keys")) {
        c->keys.emplace();
        detail::ReadRows(j, "keys", *c->keys, [](const nlohmann::ordered_json& r) {
            RcKeyData record;
            detail::ReadEnum(r, "key", record.key);
            detail::Read(r, "androidKey", record.androidKey);
            detail::Read(r, "iosKey", record.iosKey);
            return record;
        });
    }
    return c;
}
