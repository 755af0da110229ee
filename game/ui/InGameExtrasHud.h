#pragma once
// The field extras' part of the head-up display: one stock button and one
// countdown per field booster, and the skill buttons of the skill area.
#include <vector>

#include "engine/GameObject.h"

namespace Game::Scripts::QuarryRaiders {
class BoosterButton;
class BoosterTimerArea;
}  // namespace Game::Scripts::QuarryRaiders

namespace Game::Scripts::QuarryRaiders::UI {

class InGamePanel;
class SkillButton;

struct InGameExtrasHud {
    std::vector<BoosterButton*> boosterButtons;  // turret, shield, miner speed
    BoosterTimerArea* boosterTimerArea = nullptr;
    std::vector<SkillButton*> skillButtons;      // hidden until offered
};

// Adds them under `panel` (its booster timer area and skill area included);
// nothing is started.
InGameExtrasHud BuildInGameExtrasHud(InGamePanel& panel, int skillButtons);

}  // namespace Game::Scripts::QuarryRaiders::UI
