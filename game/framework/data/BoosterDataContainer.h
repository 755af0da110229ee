#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/framework/GameEnums.h"

namespace FightSystem = Game::Scripts::QuarryRaiders::FightSystem;
class OnBoardingDataContainer;

struct BoosterData {
    FightSystem::OnBoardingType onBoardingType{};
    FightSystem::BoosterType boosterType{};
    bool showBoosterReUseTime = true;
    float boosterTime = 30.0f;
    int purchaseValue = 300;
    std::string boosterIcon;
    std::string boosterName;         // localization key
    std::string boosterDescription;  // localization key

    // Target level of the booster's onboarding row in the shipped table.
    int GetUnlockLevel() const;
    int GetUnlockLevel(const OnBoardingDataContainer& onBoarding) const;
};

class BoosterDataContainer {
public:
    std::vector<BoosterData> boosterData;

    void Initialize();  // builds the map; a repeated type fails
    const BoosterData& GetBoosterData(FightSystem::BoosterType type) const;

    static std::shared_ptr<BoosterDataContainer> FromJson(const nlohmann::ordered_json& j);

private:
    std::map<FightSystem::BoosterType, BoosterData> _boosterData;
};
