#pragma once
// Parts of the level scene that later parts of the game fill in: the in-level
// offer controller (it opens nothing yet) and the level's tutorials (none is
// ever due yet).
#include "engine/Component.h"
#include "game/battle/LevelViews.h"
#include "game/framework/GameEnums.h"

namespace Game::Scripts::QuarryRaiders::UI {

// Opens the in-level shop and skip-ticket offer; neither is in the game yet.
class InGameOfferPanelController : public engine::Component {
public:
    bool timePaused = false;
    bool blockInGameOfferPanel = false;

    void OpenOfferPanel(FightSystem::InGameOfferPanelType) {}
};

}  // namespace Game::Scripts::QuarryRaiders::UI
