#pragma once
// Hands skill offers of the waves to the level's free skill buttons. The skill
// buttons and strikes are not in the game yet, so no button is ever free and
// every offer is logged and dropped.
#include "engine/Component.h"
#include "game/framework/GameEnums.h"

namespace Game::Scripts::QuarryRaiders {

class SkillManager : public engine::Component {
public:
    void AddSkill(FightSystem::SkillType skillType, int targetCurrency, float purchasePrice, bool isFree, bool isRewarded);
};

}  // namespace Game::Scripts::QuarryRaiders
