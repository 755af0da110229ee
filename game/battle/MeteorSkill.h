#pragma once
// The pooled falling projectiles of the skills: the meteor and the rocket are
// the same component on two templates, told apart by their skill type. One
// falls from high above its target point (drifting up to 2 units sideways),
// strikes every red character around it and goes back to its pool shortly after.
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/framework/GameEnums.h"

class GameObjectPoolElement;
struct SkillData;

namespace Game::Scripts::QuarryRaiders::Skill {

class SkillBase : public engine::Component {
public:
    GameObjectPoolElement* poolElement = nullptr;
    bool initialized = false;

    // Hooks GoToPool to the pool's return on the first use.
    virtual void SkillUse(engine::Vector3 targetPosition, engine::Vector3 startPosition, float delay, float time);
    virtual void GoToPool() {}
};

class MeteorSkill : public SkillBase {
public:
    // Height above the target point a fall starts from.
    static constexpr float kFallHeight = 30;
    static constexpr float kDrift = 2;
    static constexpr float kCriticalChance = 50;

    MeteorSkill() = default;
    explicit MeteorSkill(FightSystem::SkillType type) : skillType(type) {}

    FightSystem::SkillType skillType = FightSystem::SkillType::MeteorSkill;
    engine::GameObject* skillImage = nullptr;  // the visible projectile
    engine::Tween moveTween;
    engine::TimerHandle waitDisposable;
    const SkillData* _skillData = nullptr;

    // Takes the skill's row by its type.
    void Awake() override;
    // Falls onto `targetPosition` in `time` seconds after `delay` seconds (the
    // start position is not used: the fall starts above the target).
    void SkillUse(engine::Vector3 targetPosition, engine::Vector3 startPosition, float delay, float time) override;
    void GoToPool() override;
    // The strike's damage on each red character, before critical hits.
    float StrikeDamage() const;

private:
    void TakeSkillData();
    void Impact(engine::Vector3 targetPosition, float time);
};

}  // namespace Game::Scripts::QuarryRaiders::Skill
