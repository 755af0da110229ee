/*
 * Loads the economy numbers and answers the two that depend on the player's level. Both getters
 * pass the level stored in PlayerPrefs to BandValue, which picks a value from a list of level
 * bands. The other numbers are plain fields with no lookup behind them.
 */
#include "game/framework/data/GeneralEconomyDataContainer.h"

#include "engine/Preferences.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/JsonRead.h"

float GeneralEconomyDataContainer::BandValue(const std::vector<LevelWithFloatValueData>& rows, int level) {
    if (rows.empty()) return 0.0f;
    if (rows.size() == 1) return rows[0].value;
    // Rows must be in ascending level order, as each band ends where the next row starts. With
    // rows starting at 1, 5 and 10, levels 5 and 9 both take the second row, and level 12 matches
    // no pair and gets the last row after the loop.
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        if (level >= rows[i].level && level < rows[i + 1].level) return rows[i].value;
    }
    return rows.back().value;
}

float GeneralEconomyDataContainer::GetEnemyDefeatCurrencyAmountGem2() const {
    return BandValue(enemyDefeatCurrencyAmountGem2Data, engine::PlayerPrefs::GetInt(PrefKeys::kLevel, 1));
}

float GeneralEconomyDataContainer::GetGoldSpawnCount() const {
    return BandValue(goldSpawnMultiplierData, engine::PlayerPrefs::GetInt(PrefKeys::kLevel, 1));
}

// Overwrites the player's stored level and leaves it changed, so later reads of kLevel see the
// test value too.
float GeneralEconomyDataContainer::TestGold(int level) {
    engine::PlayerPrefs::SetInt(PrefKeys::kLevel, level);
    return GetGoldSpawnCount();
}

float GeneralEconomyDataContainer::TestEnemyDefeat(int level) {
    engine::PlayerPrefs::SetInt(PrefKeys::kLevel, level);
    return GetEnemyDefeatCurrencyAmountGem2();
}

LevelWithFloatValueData GeneralEconomyDataContainer::BandFromJson(const nlohmann::ordered_json& j) {
    LevelWithFloatValueData row;
    detail::Read(j, "level", row.level);
    detail::Read(j, "value", row.value);
    return row;
}

std::shared_ptr<GeneralEconomyDataContainer> GeneralEconomyDataContainer::FromJson(const nlohmann::ordered_json& j) {
    auto c = std::make_shared<GeneralEconomyDataContainer>();
    detail::Read(j, "winCurrencyAmountGem1", c->winCurrencyAmountGem1);
    detail::Read(j, "winCurrencyAmountGem2", c->winCurrencyAmountGem2);
    detail::Read(j, "loseCurrencyAmountGem1", c->loseCurrencyAmountGem1);
    detail::Read(j, "loseCurrencyAmountGem2", c->loseCurrencyAmountGem2);
    detail::Read(j, "enemyDefeatCurrencyAmountGem1", c->enemyDefeatCurrencyAmountGem1);
    detail::ReadRows(j, "enemyDefeatCurrencyAmountGem2Data", c->enemyDefeatCurrencyAmountGem2Data, BandFromJson);
    detail::Read(j, "gemDropSpawnWaitGoldCount", c->gemDropSpawnWaitGoldCount);
    detail::ReadRows(j, "goldSpawnMultiplierData", c->goldSpawnMultiplierData, BandFromJson);
    detail::Read(j, "goldDropValue", c->goldDropValue);
    detail::Read(j, "gem1DropValue", c->gem1DropValue);
    detail::Read(j, "gem2DropValue", c->gem2DropValue);
    detail::Read(j, "gem2DropChancePercent", c->gem2DropChancePercent);
    return c;
}
