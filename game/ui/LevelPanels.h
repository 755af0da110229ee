#pragma once
// Parts of the level scene that later parts of the game fill in: the level's
// tutorials (none is ever due yet). The in-level offer controller is in
// game/ui/InGameOfferPanelController.h.
#include "engine/Component.h"
#include "game/battle/LevelViews.h"
#include "game/framework/GameEnums.h"
#include "game/ui/InGameOfferPanelController.h"

namespace Game::Scripts::QuarryRaiders::Tutorial {

// The level's tutorials are not in the game yet: none is ever due.
class InGameTutorialManager : public engine::Component, public IInGameTutorialManager {
public:
    bool CheckTutorial() override { return false; }
};

}  // namespace Game::Scripts::QuarryRaiders::Tutorial
