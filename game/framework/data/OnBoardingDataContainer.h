/*
 * Holds onboarding rows by value and finds them by type.
 */
#pragma once
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/framework/GameEnums.h"

namespace FightSystem = Game::Scripts::QuarryRaiders::FightSystem;

struct OnBoardingData {
    int targetLevel = 0;
    FightSystem::OnBoardingType onBoardingType{};
};

class OnBoardingDataContainer {
public:
    std::vector<OnBoardingData> onBoardingData;

    /* Null when no row matches; the pointer is valid until the vector is changed or destroyed. */
    const OnBoardingData* GetOnBoardingData(FightSystem::OnBoardingType type) const;

    static std::shared_ptr<OnBoardingDataContainer> FromJson(const nlohmann::ordered_json& j);
};
