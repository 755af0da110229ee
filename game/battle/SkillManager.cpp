/*
 * Keeps a first-in, first-out queue of free skill buttons and turns a used skill into projectiles
 * over the target points. Initialize fills the queue, AddSkill takes the front button out, and
 * SkillButtonClosed puts it back at the end, so a button that is not reported closed stays out of
 * circulation. UseSkill picks the strike by type, and both strikes share one routine that differs
 * in pool and timing.
 */
#include "game/battle/SkillManager.h"

#include <algorithm>

#include "base/Log.h"
#include "game/battle/BattleServices.h"
#include "game/battle/MeteorSkill.h"
#include "game/framework/MainManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/RcGameConfigManager.h"

namespace Game::Scripts::QuarryRaiders {

using FightSystem::SkillType;

// Appends to the queue without clearing it, so it is meant to run once; a second run would list
// the buttons twice. Null buttons are left out, which lets AddSkill use the front one unchecked.
void SkillManager::Initialize() {
    for (auto* button : skillAreaButtons)
        if (button) waitingSkillButtons.push_back(button);
    if (auto* rc = RcGameConfigManager::Instance; rc && rc->RewardedValues)
        _skillButtonRewardedActive = rc->RewardedValues->skill_button_rewarded_button_enabled;
    else
        _skillButtonRewardedActive = RewardedValuesConfig{}.skill_button_rewarded_button_enabled;
}

void SkillManager::AddSkill(SkillType skillType, int, float purchasePrice, bool isFree, bool isRewarded) {
    if (waitingSkillButtons.empty()) {
        base::LogInfo("No Skill Button Available");
        return;
    }
    auto* button = waitingSkillButtons.front();
    waitingSkillButtons.erase(waitingSkillButtons.begin());
    if (auto* object = button->ButtonObject()) object->SetActive(true);
    // Both known skills replace the price passed in, so a meteor offered at 100 costs 15. The
    // caller's price survives only for another type, and the caller's currency is ignored.
    float price = purchasePrice;
    if (skillType == SkillType::MeteorSkill) price = kMeteorPrice;
    if (skillType == SkillType::RocketBooster) price = kRocketPrice;
    // The reward option needs both the offer's wish and the manager's switch; either one being
    // false turns it off.
    button->SkillButtonActive(skillType, kSkillCurrency, price, isFree, isRewarded && _skillButtonRewardedActive);
}

void SkillManager::UseSkill(SkillType skillType) {
    if (auto* analytics = detail::Analytics()) analytics->SkillUsed(skillType);
    switch (skillType) {
        case SkillType::RocketBooster: UseRocketSkill(); return;
        case SkillType::MeteorSkill: UseMeteorSkill(); return;
    }
    base::LogError("Skill Type Not Found");
}

void SkillManager::SkillButtonClosed(ISkillButton* skillButton) {
    if (std::find(waitingSkillButtons.begin(), waitingSkillButtons.end(), skillButton) == waitingSkillButtons.end())
        waitingSkillButtons.push_back(skillButton);
}

void SkillManager::UseMeteorSkill() { Strike(GameObjectPoolID::MeteorSkill, 0.35f, 0.65f); }

void SkillManager::UseRocketSkill() { Strike(GameObjectPoolID::RocketBooster, 0.5f, 1.0f); }

// A projectile's landing time is its delay plus its fall time. Rockets with step 0.5 and time 1
// land after 1, 1.5 and 2 seconds; meteors with 0.35 and 0.65 land after 0.65, 1 and 1.35.
void SkillManager::Strike(GameObjectPoolID pool, float step, float time) {
    for (std::size_t i = 0; i < targetPoints.size(); ++i) {
        auto* point = targetPoints[i];
        // A skipped point still uses up its index, so the later projectiles keep their delays and
        // a gap stays in the rhythm.
        if (!point) continue;
        auto* object = detail::TakeFromPool(pool);
        auto* skill = object ? object->GetComponent<Skill::SkillBase>() : nullptr;
        if (!skill) {
            base::LogWarning("[SkillManager] No " + base::EnumName(pool) + " to strike with; the strike is skipped.");
            continue;
        }
        const auto target = point->position();
        // The projectile is placed 30 units above its point before SkillUse is told where and when
        // to strike.
        object->transform().position(target + engine::Vector3(0, 30, 0));
        skill->SkillUse(target, target, step * static_cast<float>(i), time);
    }
}

}  // namespace Game::Scripts::QuarryRaiders
