#pragma once
// Economy numbers of a level: win and lose rewards, drop values and the
// level bands that scale gold spawns and purple-gem kill rewards.
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

struct LevelWithFloatValueData {
    int level = 0;
    float value = 0.0f;
};

class GeneralEconomyDataContainer {
public:
    int winCurrencyAmountGem1 = 100;
    int winCurrencyAmountGem2 = 5;
    int loseCurrencyAmountGem1 = 50;
    int loseCurrencyAmountGem2 = 0;
    int enemyDefeatCurrencyAmountGem1 = 1;
    std::vector<LevelWithFloatValueData> enemyDefeatCurrencyAmountGem2Data;
    int gemDropSpawnWaitGoldCount = 3;
    std::vector<LevelWithFloatValueData> goldSpawnMultiplierData;
    int goldDropValue = 5;
    int gem1DropValue = 2;
    int gem2DropValue = 1;
    int gem2DropChancePercent = 10;

    // Both read the stored "Level" with default 1.
    float GetEnemyDefeatCurrencyAmountGem2() const;
    float GetGoldSpawnCount() const;
    // Developer hooks: store "Level" = level and answer the lookup.
    float TestGold(int level);
    float TestEnemyDefeat(int level);

    // The band whose [level, next level) range holds `level`; below the first
    // band or past the last one the last band answers.
    static float BandValue(const std::vector<LevelWithFloatValueData>& rows, int level);
    // One band row: {"level": 5, "value": 2.5}.
    static LevelWithFloatValueData BandFromJson(const nlohmann::ordered_json& j);

    static std::shared_ptr<GeneralEconomyDataContainer> FromJson(const nlohmann::ordered_json& j);
};
