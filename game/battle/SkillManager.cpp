#include "game/battle/SkillManager.h"

#include "base/Log.h"

namespace Game::Scripts::QuarryRaiders {

void SkillManager::AddSkill(FightSystem::SkillType, int, float, bool, bool) {
    base::LogInfo("No Skill Button Available");
}

}  // namespace Game::Scripts::QuarryRaiders
