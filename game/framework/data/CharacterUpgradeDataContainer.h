#pragma once
// Upgrade rows of the blue character types (and one shared row for every other
// type). The number of upgrades bought is kept per type in the preferences and
// read at call time, so every query reflects the latest purchase.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/framework/GameEnums.h"

struct CharacterUpgradeData {
    Game::Scripts::QuarryRaiders::FightSystem::CharacterType characterType{};
    std::string description;
    int healthAddAmount = 5;
    float damageAddAmount = 1;
    int armorAddAmount = 2;
    float luckyAddAmount = 0.25f;
    std::vector<int> purchaseValues;
    int evolvePurchaseValue = 25;
    int evolveLevel = 10;
    int totalEvolveLevel = 3;

    int GetUpgradeLevel() const;
    void Upgrade() const;
    // Price of the next upgrade; past the list the last price holds, and an empty
    // list (an authoring error, logged once per row) costs 0.
    int GetPurchaseValues() const;
    float GetTotalAddDamage() const;
    int GetTotalAddHealth() const;
    int GetTotalAddArmor() const;
    float GetTotalAddLucky() const;
    float GetCriticalAddValue(float baseValue) const;
    int GetEvolveLevel() const;
    float GetEvolveProgress() const;
    bool WillEvolveNextUpgrade() const;

    static CharacterUpgradeData FromJson(const nlohmann::ordered_json& row);

private:
    mutable bool _reportedNoPrices = false;  // the menu asks for prices every refresh
};

class CharacterUpgradeDataContainer {
public:
    std::vector<std::string> characterEvolveSprites;  // sprite names, one per evolve stage
    CharacterUpgradeData baseUpgradeDataForEnemy;
    std::vector<CharacterUpgradeData> characterUpgradeData;

    // The first row of the type, else the shared enemy row.
    const CharacterUpgradeData& GetCharacterUpgradeData(
        Game::Scripts::QuarryRaiders::FightSystem::CharacterType type) const;
    // Any stage outside the list gives the last sprite; without sprites (an
    // authoring error, logged once) the empty text.
    std::string GetCharacterEvolveSprite(int stage) const;

    static std::shared_ptr<CharacterUpgradeDataContainer> FromJson(const nlohmann::ordered_json& doc);

private:
    mutable bool _reportedNoSprites = false;
};
