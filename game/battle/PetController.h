#pragma once
// The hatched pet in a level: it flies in at the first wave, hovers beside the
// tower with head and body turned toward the nearest enemy, and spits a shot at
// the nearest enemy at a fixed rhythm; its damage grows with its upgrade level.
// Without a hatched egg it takes no part in the level.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/tween/Tween.h"
#include "game/battle/SkeletonTrack.h"
#include "game/framework/EventArgs.h"
#include "game/framework/GameEnums.h"
#include "game/framework/IInitializable.h"

class LookAt2D;
struct PetData;

namespace Game::Scripts::QuarryRaiders {
namespace FightSystem {
class CharacterManager;
class ProjectileAttackNoPlayer;
}  // namespace FightSystem
class MultiDamageManager;
}  // namespace Game::Scripts::QuarryRaiders

namespace Game::Scripts::QuarryRaiders::Pet {

class PetController : public engine::Component, public IInitializable {
public:
    static constexpr const char* kHitAnimation = "HIT";
    static constexpr const char* kIdleAnimation = "IDLE";
    // The shot leaves this long after the attack clip starts (unscaled time).
    static constexpr float kShotDelay = 0.25f;
    static constexpr float kTargetCheckInterval = 0.1f;

    FightSystem::PetType petType = FightSystem::PetType::Pet1;
    int damage = 100;
    FightSystem::MultiDamageType multiDamageType = FightSystem::MultiDamageType::PetExplosion1;
    float shotWaitTime = 1.2f;
    float radius = 1.2f;
    engine::SkeletonAnimation* skeletonAnimation = nullptr;
    FightSystem::ProjectileAttackNoPlayer* projectileAttackNoPlayer = nullptr;
    engine::Transform* shotPoint = nullptr;
    engine::Transform* defaultLookTargetBody = nullptr;
    engine::Transform* defaultLookTargetHead = nullptr;
    LookAt2D* lookAt2DBody = nullptr;
    LookAt2D* lookAt2DHead = nullptr;
    FightSystem::CharacterManager* _characterManager = nullptr;
    MultiDamageManager* _multiDamageManager = nullptr;  // not used by the pet
    engine::TimerHandle _shotTimer;
    engine::Tween moveTween, animWaitTween;
    bool active = false;
    float _targetCheckTime = 0;
    engine::Ref<engine::Transform> _lookTargetTransform;
    const PetData* _petData = nullptr;

    void Initialize() override;
    // The pet tutorial brings the pet in at once, hatched or not.
    void ForceOpen();
    void ActiveTurret();
    void DeActiveTurret();
    int GetDamage() const { return damage; }
    void PlayAnimation(const std::string& animationName, bool loop, std::function<void()> callback = {});
    void OnWaveStarted(const EventArgsPtr&) { ActiveTurret(); }
    void LevelFail(const EventArgsPtr&) { DeActiveTurret(); }

    void Update() override;
    // The damage of one shot before critical hits.
    float ShotDamage() const;

private:
    void RegisterEvents();
    void AttackCheck();
    void Shot();

    SkeletonTrack _track;
};

}  // namespace Game::Scripts::QuarryRaiders::Pet
