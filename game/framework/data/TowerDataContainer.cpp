/*
 * Turns the saved tower counters into the current tier, its upgrades and the tower's health. The
 * level picks a row of the table, the evolve counter starts again with every tier change, and the
 * total keeps growing and feeds health. Nothing is cached here, so each call sees the latest
 * preferences.
 */
#include "game/framework/data/TowerDataContainer.h"

#include "engine/Preferences.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/JsonRead.h"

using engine::PlayerPrefs;

// A negative index also lands on the last row. The pointer goes into towerDataArray, so changing
// that array can leave it dangling.
const TowerData* TowerDataContainer::GetTowerDataByIndex(int i) const {
    if (towerDataArray.empty()) return nullptr;
    if (i < 0 || static_cast<std::size_t>(i) >= towerDataArray.size()) return &towerDataArray.back();
    return &towerDataArray[static_cast<std::size_t>(i)];
}

const TowerData* TowerDataContainer::GetActiveTowerData() const { return GetTowerDataByIndex(GetActiveTowerLevel()); }
int TowerDataContainer::GetActiveTowerLevel() const { return PlayerPrefs::GetInt(PrefKeys::kTowerLevel, 0); }
int TowerDataContainer::GetTotalTowerLevel() const { return PlayerPrefs::GetInt(PrefKeys::kTotalTowerLevel, 0); }
int TowerDataContainer::GetTowerEvolveCounterLevel() const { return PlayerPrefs::GetInt(PrefKeys::kTowerEvolveCounterLevel, 0); }

void TowerDataContainer::UpgradeTower() const {
    const int level = GetActiveTowerLevel();
    // With 4 rows, level 2 moves to 3 and level 3 stays; the counter below is cleared in both
    // cases.
    if (level < static_cast<int>(towerDataArray.size()) - 1) PlayerPrefs::SetInt(PrefKeys::kTowerLevel, level + 1);
    PlayerPrefs::SetInt(PrefKeys::kTowerEvolveCounterLevel, 0);
}

// Raises both counters by one; UpgradeTower later clears just the evolve counter.
void TowerDataContainer::UpgradeTotalTowerLevel() const {
    PlayerPrefs::SetInt(PrefKeys::kTotalTowerLevel, GetTotalTowerLevel() + 1);
    UpgradeTowerEvolveCounterLevel();
}

void TowerDataContainer::UpgradeTowerEvolveCounterLevel() const {
    PlayerPrefs::SetInt(PrefKeys::kTowerEvolveCounterLevel, GetTowerEvolveCounterLevel() + 1);
}

// The cast comes before the subtraction, so an empty table gives -1 and counts as maxed instead of
// wrapping around.
bool TowerDataContainer::CheckMaxLevel() const {
    return GetActiveTowerLevel() >= static_cast<int>(towerDataArray.size()) - 1;
}

// One point per total level: base 3 with total 5 gives 8.
int TowerDataContainer::GetHealth() const { return baseHealth + GetTotalTowerLevel(); }

std::shared_ptr<TowerDataContainer> TowerDataContainer::FromJson(const nlohmann::ordered_json& j) {
    auto c = std::make_shared<TowerDataContainer>();
    detail::Read(j, "baseHealth", c->baseHealth);
    detail::Read(j, "upgradeOpenLevel", c->upgradeOpenLevel);
    detail::ReadRows(j, "towerDataArray", c->towerDataArray, [](const nlohmann::ordered_json& r) {
        TowerData row;
        detail::Read(r, "towerSprite", row.towerSprite);
        detail::Read(r, "towerCost", row.towerCost);
        detail::Read(r, "evolveLevel", row.evolveLevel);
        return row;
    });
    return c;
}
