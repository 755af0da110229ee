#pragma once
// Pet rows. Minimal form for the data manager; the pet code extends it.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/framework/GameEnums.h"

namespace FightSystem = Game::Scripts::QuarryRaiders::FightSystem;

struct PetData {
    FightSystem::OnBoardingType onBoardingType{};
    FightSystem::PetType petType{};
    std::vector<std::string> petEggIcons;
    std::string petName = "Pet Name";
    std::string petNameShort = "Pet Name";
    std::string petNamePanel = "Pet Name";
    std::string petDescription = "Pet Description";
    int totalCrackCount = 10;
    int crackPurchaseCostGem2 = 50;
    int eggPurchaseCost = 0;
    FightSystem::MultiDamageType multiDamageType = FightSystem::MultiDamageType::PetExplosion1;
    float baseDamage = 50.0f;
    float attackWaitTime = 1.0f;
    float damageRadius = 0.5f;
    std::vector<int> upgradeCosts;
    int upgradeDamageAddValue = 5;

    int GetPetLevel() const;  // preference pet name + "Level"
    int GetTotalDamage() const;
    // Past the list the last cost holds; an empty list (an authoring error,
    // logged once per row) costs 0.
    int GetUpgradeCost() const;
    // Past the list the last picture holds; without pictures (an authoring
    // error, logged once per row) the empty text.
    std::string GetPetEggIcon(int getIndex) const;

private:
    mutable bool _reportedNoCosts = false;  // the pet panel asks on every refresh
    mutable bool _reportedNoIcons = false;
};

class PetDataContainer {
public:
    std::vector<PetData> petData;

    const PetData* GetPetData(FightSystem::PetType petType) const;

    static std::shared_ptr<PetDataContainer> FromJson(const nlohmann::ordered_json& j);
};
