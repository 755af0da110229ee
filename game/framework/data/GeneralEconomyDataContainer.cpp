#include "game/framework/data/GeneralEconomyDataContainer.h"

#include "engine/Preferences.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/JsonRead.h"

float GeneralEconomyDataContainer::BandValue(const std::vector<LevelWithFloatValueData>& rows, int level) {
    if (rows.empty()) return 0.0f;
    if (rows.size() == 1) return rows[0].value;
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
    content::Read(j, "level", row.level);
    content::Read(j, "value", row.value);
    return row;
}

std::shared_ptr<GeneralEconomyDataContainer> GeneralEconomyDataContainer::FromJson(const nlohmann::ordered_json& j) {
    auto c = std::make_shared<GeneralEconomyDataContainer>();
    content::Read(j, "winCurrencyAmountGem1", c->winCurrencyAmountGem1);
    content::Read(j, "winCurrencyAmountGem2", c->winCurrencyAmountGem2);
    content::Read(j, "loseCurrencyAmountGem1", c->loseCurrencyAmountGem1);
    content::Read(j, "loseCurrencyAmountGem2", c->loseCurrencyAmountGem2);
    content::Read(j, "enemyDefeatCurrencyAmountGem1", c->enemyDefeatCurrencyAmountGem1);
    content::ReadRows(j, "enemyDefeatCurrencyAmountGem2Data", c->enemyDefeatCurrencyAmountGem2Data, BandFromJson);
    content::Read(j, "gemDropSpawnWaitGoldCount", c->gemDropSpawnWaitGoldCount);
    content::ReadRows(j, "goldSpawnMultiplierData", c->goldSpawnMultiplierData, BandFromJson);
    content::Read(j, "goldDropValue", c->goldDropValue);
    content::Read(j, "gem1DropValue", c->gem1DropValue);
    content::Read(j, "gem2DropValue", c->gem2DropValue);
    content::Read(j, "gem2DropChancePercent", c->gem2DropChancePercent);
    return c;
}
