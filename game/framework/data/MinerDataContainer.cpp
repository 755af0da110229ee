/*
 * Loads the miner tables and picks a speed multiplier by wrapping the index around the list.
 */
#include "game/framework/data/MinerDataContainer.h"

#include "base/Errors.h"
#include "game/framework/data/JsonRead.h"

float MinerDataContainer::GetMinerSpeedGeneralMultiplier(int index) const {
    // An empty list would make the modulo below divide by zero.
    if (minerSpeedGeneralMultipliers.empty())
        throw base::ArgumentOutOfRangeException("index", "[MinerDataContainer] No miner speed multipliers authored.");
    const int n = static_cast<int>(minerSpeedGeneralMultipliers.size());
    // The second modulo brings negative indexes into range: with 3 entries, -1 gives 2 and 4 gives
    // 1.
    return minerSpeedGeneralMultipliers[static_cast<std::size_t>(((index % n) + n) % n)];
}

std::shared_ptr<MinerDataContainer> MinerDataContainer::FromJson(const nlohmann::ordered_json& j) {
    auto c = std::make_shared<MinerDataContainer>();
    detail::Read(j, "minerPurchaseCosts", c->minerPurchaseCosts);
    detail::Read(j, "minerSpeedGeneralMultipliers", c->minerSpeedGeneralMultipliers);
    return c;
}
