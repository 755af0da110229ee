/*
 * Loads icon rows and serves them from a map by sprite kind. FromJson fills only the row list, so
 * BuildMap has to run before either lookup can find anything. The map holds copies: later edits to
 * the rows show up after another BuildMap, which also invalidates references and pointers handed
 * out before. The strict lookup throws on a missing kind, while the reward lookup falls back and
 * can return null.
 */
#include "game/framework/data/SpriteDataContainer.h"

#include "base/Errors.h"
#include "base/Format.h"
#include "base/Log.h"
#include "game/framework/data/JsonRead.h"

using FightSystem::RewardItemType;
using FightSystem::SpriteType;

void SpriteDataContainer::BuildMap() {
    // Built aside and moved in at the end, so a duplicate kind throws without disturbing the map
    // in use.
    std::map<SpriteType, SpriteData> map;
    for (const auto& row : spriteData) {
        if (!map.emplace(row.spriteType, row).second)
            throw base::ArgumentException("An item with the same key has already been added. Key: " +
                                          std::string(base::EnumName(row.spriteType)));
    }
    _spriteDataDictionary = std::move(map);
}

const SpriteData& SpriteDataContainer::GetSpriteData(SpriteType type) const {
    // An unbuilt map ends in the same exception as a missing kind.
    if (_spriteDataDictionary) {
        auto it = _spriteDataDictionary->find(type);
        if (it != _spriteDataDictionary->end()) return it->second;
    }
    throw base::KeyNotFoundException("The given key '" + std::string(base::EnumName(type)) +
                                     "' was not present in the dictionary.");
}

const SpriteData* SpriteDataContainer::GetSpriteData(RewardItemType type) const {
    if (!_spriteDataDictionary) {
        base::LogWarning("[GetSpriteData] Sprite dictionary is null.");
        return nullptr;
    }
    SpriteType mapped = SpriteType::Gold;
    // Becomes false for rewards that already map to Gold, since a second search for Gold would
    // fail like the first.
    bool canFallBack = true;
    switch (type) {
        case RewardItemType::GemGreen: mapped = SpriteType::GemGreen; break;
        case RewardItemType::GemPurple: mapped = SpriteType::GemPurple; break;
        case RewardItemType::TurretBooster: mapped = SpriteType::TurretBooster; break;
        case RewardItemType::ShieldBooster: mapped = SpriteType::ShieldBooster; break;
        case RewardItemType::MinerSpeedBooster: mapped = SpriteType::MinerSpeedBooster; break;
        // Any other reward keeps the initial Gold mapping.
        default: canFallBack = false; break;
    }
    auto it = _spriteDataDictionary->find(mapped);
    if (it == _spriteDataDictionary->end() && canFallBack) it = _spriteDataDictionary->find(SpriteType::Gold);
    if (it != _spriteDataDictionary->end()) return &it->second;
    base::LogWarning(base::Format("[GetSpriteData] Missing SpriteData for {0} and Gold fallback.",
                                  std::string(base::EnumName(mapped))));
    return nullptr;
}

std::shared_ptr<SpriteDataContainer> SpriteDataContainer::FromJson(const nlohmann::ordered_json& j) {
    auto c = std::make_shared<SpriteDataContainer>();
    detail::ReadRows(j, "spriteData", c->spriteData, [](const nlohmann::ordered_json& r) {
        SpriteData row;
        detail::ReadEnum(r, "spriteType", row.spriteType);
        detail::Read(r, "sprite", row.sprite);
        return row;
    });
    return c;
}
