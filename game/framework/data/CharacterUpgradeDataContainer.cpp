/*
 * Works out prices, stat bonuses and evolution stages from one number per character type, the
 * upgrade level held in PlayerPrefs. The rows hold only the authored steps and limits; Upgrade
 * raises the stored level and the queries combine it with those steps. The container picks the row
 * for a type and the sprite for an evolution stage.
 */
#include "game/framework/data/CharacterUpgradeDataContainer.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/Preferences.h"
#include "game/framework/data/JsonRead.h"
#include "game/framework/PrefKeys.h"

int CharacterUpgradeData::GetUpgradeLevel() const {
    return engine::PlayerPrefs::GetInt(PrefKeys::UpgradeLevel(characterType), 0);
}

// Const because the level lives in the preferences, not in the row. Payment is left to the caller,
// who must ask GetPurchaseValues first, since afterwards that gives the price of the following
// upgrade.
void CharacterUpgradeData::Upgrade() const {
    engine::PlayerPrefs::SetInt(PrefKeys::UpgradeLevel(characterType), GetUpgradeLevel() + 1);
}

int CharacterUpgradeData::GetPurchaseValues() const {
    if (purchaseValues.empty()) {
        if (_reportedNoPrices) return 0;
        _reportedNoPrices = true;
        base::LogError("[CharacterUpgradeData] No purchase values for " + std::string(base::EnumName(characterType)) +
                       ", price 0 used.");
        return 0;
    }
    int level = GetUpgradeLevel();
    // Keeps a negative stored level from turning into a huge index in the cast below. With prices
    // 100, 200 and 300, level 0 costs 100, and level 2 and later cost 300.
    if (level < 0) level = 0;
    if (static_cast<std::size_t>(level) >= purchaseValues.size()) return purchaseValues.back();
    return purchaseValues[static_cast<std::size_t>(level)];
}

float CharacterUpgradeData::GetTotalAddDamage() const { return damageAddAmount * static_cast<float>(GetUpgradeLevel()); }
int CharacterUpgradeData::GetTotalAddHealth() const { return GetUpgradeLevel() * healthAddAmount; }
int CharacterUpgradeData::GetTotalAddArmor() const { return GetUpgradeLevel() * armorAddAmount; }
float CharacterUpgradeData::GetTotalAddLucky() const { return luckyAddAmount * static_cast<float>(GetUpgradeLevel()); }
float CharacterUpgradeData::GetCriticalAddValue(float baseValue) const {
    return luckyAddAmount * static_cast<float>(GetUpgradeLevel()) + baseValue;
}

// Counts whole steps of evolveLevel upgrades, capped: with 10 per stage and 3 stages, level 25
// gives 2 and level 47 gives 3. A zero evolveLevel means no evolution and must return before the
// division.
int CharacterUpgradeData::GetEvolveLevel() const {
    if (evolveLevel == 0) return 0;
    return std::min(GetUpgradeLevel() / evolveLevel, totalEvolveLevel);
}

float CharacterUpgradeData::GetEvolveProgress() const {
    int stage = GetEvolveLevel();
    // The final stage is tested before the zero step, so a row with both evolveLevel and
    // totalEvolveLevel at 0 reports 1, not 0. With 10 per stage and 3 stages, level 25 is 5
    // upgrades into stage 2 and gives 0.5.
    if (stage >= totalEvolveLevel) return 1.0f;
    if (evolveLevel == 0) return 0.0f;
    float p = static_cast<float>(GetUpgradeLevel() - stage * evolveLevel) / static_cast<float>(evolveLevel);
    return std::clamp(p, 0.0f, 1.0f);
}

bool CharacterUpgradeData::WillEvolveNextUpgrade() const {
    if (evolveLevel == 0) return false;
    int level = GetUpgradeLevel();
    // With 10 per stage and 3 stages, level 29 gives true (stage 2 to 3), while level 39 gives
    // false because a fourth stage is past the cap.
    int next = (level + 1) / evolveLevel;
    return next > level / evolveLevel && next <= totalEvolveLevel;
}

CharacterUpgradeData CharacterUpgradeData::FromJson(const nlohmann::ordered_json& row) {
    using detail::Read;
    CharacterUpgradeData d;
    Read(row, "characterType", d.characterType);
    Read(row, "description", d.description);
    Read(row, "healthAddAmount", d.healthAddAmount);
    Read(row, "damageAddAmount", d.damageAddAmount);
    Read(row, "armorAddAmount", d.armorAddAmount);
    Read(row, "luckyAddAmount", d.luckyAddAmount);
    Read(row, "purchaseValues", d.purchaseValues);
    Read(row, "evolvePurchaseValue", d.evolvePurchaseValue);
    Read(row, "evolveLevel", d.evolveLevel);
    Read(row, "totalEvolveLevel", d.totalEvolveLevel);
    return d;
}

const CharacterUpgradeData& CharacterUpgradeDataContainer::GetCharacterUpgradeData(
    Game::Scripts::QuarryRaiders::FightSystem::CharacterType type) const {
    for (const auto& row : characterUpgradeData)
        if (row.characterType == type) return row;
    // The shared row brings its own characterType, so its level queries read the level stored for
    // that type, not for the one asked about.
    return baseUpgradeDataForEnemy;
}

std::string CharacterUpgradeDataContainer::GetCharacterEvolveSprite(int stage) const {
    if (characterEvolveSprites.empty()) {
        if (!_reportedNoSprites) {
            _reportedNoSprites = true;
            base::LogError("[CharacterUpgradeDataContainer] No evolve sprites authored; no sprite is shown.");
        }
        return {};
    }
    if (stage < 0 || static_cast<std::size_t>(stage) >= characterEvolveSprites.size())
        return characterEvolveSprites.back();
    return characterEvolveSprites[static_cast<std::size_t>(stage)];
}

std::shared_ptr<CharacterUpgradeDataContainer> CharacterUpgradeDataContainer::FromJson(
    const nlohmann::ordered_json& doc) {
    auto c = std::make_shared<CharacterUpgradeDataContainer>();
    detail::Read(doc, "characterEvolveSprites", c->characterEvolveSprites);
    if (auto it = doc.find("baseUpgradeDataForEnemy"); it != doc.end())
        c->baseUpgradeDataForEnemy = CharacterUpgradeData::FromJson(*it);
    detail::ReadRows(doc, "characterUpgradeData", c->characterUpgradeData, CharacterUpgradeData::FromJson);
    return c;
}
