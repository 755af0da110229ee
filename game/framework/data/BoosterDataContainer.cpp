/*
 * Reads booster rows from JSON, indexes them by type and answers lookups from that index. FromJson
 * fills only the list, so Initialize has to run before GetBoosterData can find anything. Unlock
 * levels are not part of a row: they come from the onboarding row that the booster names.
 */
#include "game/framework/data/BoosterDataContainer.h"

#include "base/Errors.h"
#include "game/framework/DataManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/data/JsonRead.h"
#include "game/framework/data/OnBoardingDataContainer.h"

// A booster without an onboarding row throws, with the type in the message, instead of passing for
// unlocked at some default level.
int BoosterData::GetUnlockLevel(const OnBoardingDataContainer& onBoarding) const {
    const OnBoardingData* row = onBoarding.GetOnBoardingData(onBoardingType);
    if (!row)
        throw base::KeyNotFoundException("[BoosterData] No onboarding row for " +
                                         std::string(base::EnumName(onBoardingType)));
    return row->targetLevel;
}

// Needs the registry, its data manager and the onboarding table in place; the overload above takes
// the table directly.
int BoosterData::GetUnlockLevel() const {
    return GetUnlockLevel(*MainManager::Instance->dataManager->onBoardingDataContainer);
}

void BoosterDataContainer::Initialize() {
    // Filled locally and moved in at the end, so a duplicate leaves the previous index untouched.
    // The rows are copied, so later changes to boosterData show only after another Initialize.
    std::map<FightSystem::BoosterType, BoosterData> map;
    for (const auto& row : boosterData) {
        // emplace does not overwrite an existing key; its false result is what reveals the
        // duplicate.
        if (!map.emplace(row.boosterType, row).second)
            throw base::ArgumentException("An item with the same key has already been added. Key: " +
                                          std::string(base::EnumName(row.boosterType)));
    }
    _boosterData = std::move(map);
}

const BoosterData& BoosterDataContainer::GetBoosterData(FightSystem::BoosterType type) const {
    auto it = _boosterData.find(type);
    if (it == _boosterData.end())
        throw base::KeyNotFoundException("The given key '" + std::string(base::EnumName(type)) +
                                         "' was not present in the dictionary.");
    // The reference points into the index and must not be kept across another Initialize.
    return it->second;
}

std::shared_ptr<BoosterDataContainer> BoosterDataContainer::FromJson(const nlohmann::ordered_json& j) {
    auto c = std::make_shared<BoosterDataContainer>();
    detail::ReadRows(j, "boosterData", c->boosterData, [](const nlohmann::ordered_json& r) {
        BoosterData row;
        detail::ReadEnum(r, "onBoardingType", row.onBoardingType);
        detail::ReadEnum(r, "boosterType", row.boosterType);
        detail::Read(r, "showBoosterReUseTime", row.showBoosterReUseTime);
        detail::Read(r, "boosterTime", row.boosterTime);
        detail::Read(r, "purchaseValue", row.purchaseValue);
        detail::Read(r, "boosterIcon", row.boosterIcon);
        detail::Read(r, "boosterName", row.boosterName);
        detail::Read(r, "boosterDescription", row.boosterDescription);
        return row;
    });
    return c;
}
