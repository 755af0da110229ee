/*
 * Loads the pet table and derives a pet's level, damage, upgrade cost and egg picture from its
 * row. The level is not part of the row: it is read from the preferences at each call, so damage
 * and cost follow a stored upgrade at once. Cost and picture lookups clamp their index to the
 * list, and report an empty list once per row through mutable flags.
 */
#include "game/framework/data/PetDataContainer.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/Preferences.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/JsonRead.h"

// The key is built from the enum name, so renaming a pet type loses its saved level.
int PetData::GetPetLevel() const { return engine::PlayerPrefs::GetInt(base::EnumName(petType) + PrefKeys::kLevel, 0); }

int PetData::GetTotalDamage() const {
    // With base damage 50, 5 added per level and level 3 this gives 65; the cast drops any
    // fraction.
    return static_cast<int>(baseDamage + static_cast<float>(GetPetLevel() * upgradeDamageAddValue));
}

int PetData::GetUpgradeCost() const {
    if (upgradeCosts.empty()) {
        if (!_reportedNoCosts) {
            _reportedNoCosts = true;
            base::LogError("[PetData] No upgrade costs for " + base::EnumName(petType) + ", cost 0 used.");
        }
        return 0;
    }
    const int last = static_cast<int>(upgradeCosts.size()) - 1;
    // For three costs, level 1 takes the second and level 7 the third; a negative level takes the
    // first.
    return upgradeCosts[static_cast<std::size_t>(std::clamp(GetPetLevel(), 0, last))];
}

std::string PetData::GetPetEggIcon(int getIndex) const {
    if (petEggIcons.empty()) {
        if (!_reportedNoIcons) {
            _reportedNoIcons = true;
            base::LogError("[PetData] No egg pictures for " + base::EnumName(petType) + "; no picture is shown.");
        }
        return {};
    }
    const int last = static_cast<int>(petEggIcons.size()) - 1;
    return petEggIcons[static_cast<std::size_t>(std::clamp(getIndex, 0, last))];
}

// The first row of the type wins; the pointer is into petData, so changing that vector can
// invalidate it.
const PetData* PetDataContainer::GetPetData(FightSystem::PetType petType) const {
    for (const auto& row : petData)
        if (row.petType == petType) return &row;
    return nullptr;
}

std::shared_ptr<PetDataContainer> PetDataContainer::FromJson(const nlohmann::ordered_json& j) {
    auto c = std::make_shared<PetDataContainer>();
    detail::ReadRows(j, "petData", c->petData, [](const nlohmann::ordered_json& r) {
        PetData row;
        detail::ReadEnum(r, "onBoardingType", row.onBoardingType);
        detail::ReadEnum(r, "petType", row.petType);
        detail::Read(r, "petEggIcons", row.petEggIcons);
        detail::Read(r, "petName", row.petName);
        detail::Read(r, "petNameShort", row.petNameShort);
        detail::Read(r, "petNamePanel", row.petNamePanel);
        detail::Read(r, "petDescription", row.petDescription);
        detail::Read(r, "totalCrackCount", row.totalCrackCount);
        detail::Read(r, "crackPurchaseCostGem2", row.crackPurchaseCostGem2);
        detail::Read(r, "eggPurchaseCost", row.eggPurchaseCost);
        detail::ReadEnum(r, "multiDamageType", row.multiDamageType);
        detail::Read(r, "baseDamage", row.baseDamage);
        detail::Read(r, "attackWaitTime", row.attackWaitTime);
        detail::Read(r, "damageRadius", row.damageRadius);
        detail::Read(r, "upgradeCosts", row.upgradeCosts);
        detail::Read(r, "upgradeDamageAddValue", row.upgradeDamageAddValue);
        return row;
    });
    return c;
}
