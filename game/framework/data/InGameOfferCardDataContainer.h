/*
 * Holds the chest offer rows as loaded and finds one by offer type; there is no separate index, so
 * a lookup works as soon as FromJson returns.
 */
#pragma once
// Chest offer card rows. Minimal form for the data manager; the chest offer code extends it.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/framework/GameEnums.h"

namespace FightSystem = Game::Scripts::QuarryRaiders::FightSystem;

struct InGameOfferCardData {
    FightSystem::InGameOfferCardType inGameOfferCardType{};
    FightSystem::PurchaseType purchaseType{};
    int percentage = 0;
    std::string cardSprite;
    int purchaseValue = 0;
    float addValue = 0.0f;
    std::string description;
    std::string infoDescription;
};

class InGameOfferCardDataContainer {
public:
    std::vector<InGameOfferCardData> inGameOfferCardData;

    // Null when the type has no row; otherwise a pointer into inGameOfferCardData, valid while
    // that vector is unchanged.
    const InGameOfferCardData* GetInGameOfferCardDataByType(FightSystem::InGameOfferCardType type) const;

    static std::shared_ptr<InGameOfferCardDataContainer> FromJson(const nlohmann::ordered_json& j);
};
