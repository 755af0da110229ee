#pragma once
// The level scene's tutorials, built from the authored list into the holder
// that follows the overlay, with what each one presses or moves in the level.
#include <vector>

#include "game/ui/tutorial/InGameTutorials.h"
#include "game/ui/tutorial/TutorialContent.h"

namespace Game::Scripts::QuarryRaiders::Tutorial {

struct InGameTutorialScene {
    InGameTutorialManager* manager = nullptr;
    engine::Transform* tutorials = nullptr;  // the holder after the overlay
    Level::PlayerMinersManager* minersManager = nullptr;
    UI::InGamePanel* inGamePanel = nullptr;
    std::vector<FightSystem::PlayerCardController*> cards;
    FightSystem::TeamBoosterManager* teamBoosterManager = nullptr;
    TowerController* tower = nullptr;
    GameFlowManager* gameFlow = nullptr;
    Pet::PetController* pet = nullptr;
};

// Every row of `content.inGame`, in order, as the manager's tutorial list. A
// row naming a card the level has none of presses nothing (logged).
void BuildInGameTutorials(const InGameTutorialScene& scene, const TutorialContent& content);

}  // namespace Game::Scripts::QuarryRaiders::Tutorial
