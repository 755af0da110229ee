#pragma once
// Spawn-card rows of the blue characters. Minimal form for the data manager;
// the spawn-card code extends it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/framework/GameEnums.h"

namespace FightSystem = Game::Scripts::QuarryRaiders::FightSystem;

struct CharacterCardData {
    FightSystem::OnBoardingType onBoardingType{};
    FightSystem::CharacterType characterType{};
    std::string characterName;
    int chartBasePurchasePrice = 100;
    float cardReChargeTime = 0.5f;
    std::string characterSkinName;
    std::vector<std::string> characterSkins;

    int GetUnlockLevel() const;
};

class CharacterCardDataContainer {
public:
    std::vector<CharacterCardData> characterCardData;
    std::map<FightSystem::CharacterType, CharacterCardData> characterCards;

    // A repeated type keeps its first row and warns.
    void Initialize();
    // Logs an error and gives none for a type without a row.
    const CharacterCardData* GetCharacterCardData(FightSystem::CharacterType type) const;

    static std::shared_ptr<CharacterCardDataContainer> FromJson(const nlohmann::ordered_json& j);
};
