#pragma once
// Hands the waves' skill offers to the level's free skill buttons and fires the
// strikes: a meteor shower or a rocket salvo falling on the lane's target
// points one after another. The number of skill buttons caps the number of
// offers on screen at once; an offer with no free button is lost.
#include <vector>

#include "engine/Component.h"
#include "game/framework/GameEnums.h"
#include "game/framework/IInitializable.h"
#include "game/framework/PoolIds.h"

namespace Game::Scripts::QuarryRaiders {

// A skill button of the head-up display (game/ui), as the manager sees it.
class ISkillButton {
public:
    virtual ~ISkillButton() = default;
    virtual engine::GameObject* ButtonObject() const = 0;
    virtual void SkillButtonActive(FightSystem::SkillType skillType, int targetCurrency, float price, bool isFree,
                                   bool isRewarded) = 0;
};

class SkillManager : public engine::Component, public IInitializable {
public:
    // Meteor and rocket prices in purple gems, whatever the wave asked.
    static constexpr int kSkillCurrency = 2;
    static constexpr float kMeteorPrice = 15;
    static constexpr float kRocketPrice = 25;

    std::vector<engine::Transform*> targetPoints;  // where the strikes fall, in order
    // The skill area's buttons (the head-up display's), handed over by the scene.
    std::vector<ISkillButton*> skillAreaButtons;
    std::vector<ISkillButton*> waitingSkillButtons;  // free buttons, in order
    bool _skillButtonRewardedActive = true;

    void Initialize() override;
    void AddSkill(FightSystem::SkillType skillType, int targetCurrency, float purchasePrice, bool isFree,
                  bool isRewarded);
    void UseSkill(FightSystem::SkillType skillType);
    // A closed button (used or expired) is free again; it is never listed twice.
    void SkillButtonClosed(ISkillButton* skillButton);
    void UseMeteorSkill();
    void UseRocketSkill();

private:
    // One projectile from `pool` per target point, the i-th after i x `step` seconds.
    void Strike(GameObjectPoolID pool, float step, float time);
};

}  // namespace Game::Scripts::QuarryRaiders
