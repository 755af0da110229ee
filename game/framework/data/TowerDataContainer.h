#pragma once
// The player's tower: its evolutions and its upgrade progress, kept in the
// preferences "TowerLevel", "TotalTowerLevel" and "TowerEvolveCounterLevel".
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct TowerData {
    // The tier's pictures: intact, damaged, destroyed.
    std::vector<std::string> towerSprite;
    int towerCost = 200;
    int evolveLevel = 3;
};

class TowerDataContainer {
public:
    int baseHealth = 3;
    int upgradeOpenLevel = 8;
    std::vector<TowerData> towerDataArray;

    // The row at i, the last row for an index out of range; none without rows.
    const TowerData* GetTowerDataByIndex(int i) const;
    const TowerData* GetActiveTowerData() const;
    void UpgradeTower() const;
    int GetActiveTowerLevel() const;
    int GetTotalTowerLevel() const;
    void UpgradeTotalTowerLevel() const;
    void UpgradeTowerEvolveCounterLevel() const;
    int GetTowerEvolveCounterLevel() const;
    bool CheckMaxLevel() const;
    int GetHealth() const;

    static std::shared_ptr<TowerDataContainer> FromJson(const nlohmann::ordered_json& j);
};
