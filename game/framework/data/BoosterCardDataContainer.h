/*
 * Declares one booster card row and a container that keeps such rows in a list, creates itself
 * from JSON and finds a row by its card type.
 */
#pragma once
// Wave-end booster card rows. Minimal form for the data manager; the card code extends it.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/framework/GameEnums.h"

namespace FightSystem = Game::Scripts::QuarryRaiders::FightSystem;

struct BoosterCardData {
    // The braces set the enum to its zero value, so a row without a type is never left
    // uninitialized.
    FightSystem::BoosterCardType boosterCardType{};
    int percentage = 0;
    std::string cardSprite;
    std::string cardSpriteWithToken;
    std::string cardTitle;
    std::string cardDescription;
    std::string cardType;
    bool rewardedCard = false;
};

class BoosterCardDataContainer {
public:
    std::vector<BoosterCardData> boosterCardDataArray;

    // Hands out a pointer instead of a copy, so callers should not keep it beyond the container's
    // lifetime.
    const BoosterCardData* GetBoosterCardDataByType(FightSystem::BoosterCardType type) const;

    static std::shared_ptr<BoosterCardDataContainer> FromJson(const nlohmann::ordered_json& j);
};
