/*
 * Lets a component that is no character fire pooled projectiles. The shooter asks the registered
 * manager for a projectile, launches it and passes a callback that deals the damage on landing. A
 * projectile holds the state of one flight at a time, so a new launch replaces the former flight
 * and its callback. The manager has to register itself through InitTest or Inject before a shooter
 * can get anything from it.
 */
#pragma once
// Pooled projectiles, their manager, and the shooter the turret and the pet use.
#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/SceneManager.h"
#include "engine/tween/Tween.h"
#include "game/framework/AudioManager.h"
#include "game/framework/GameEnums.h"
#include "game/framework/PoolIds.h"

class GameObjectPoolElement;
namespace engine {
class ParticleBurst;
}

namespace Game::Scripts::QuarryRaiders::FightSystem {

namespace Interface {
class ITarget;
}

namespace Projectile {

class ProjectileBase : public engine::Component {
public:
    // Added to the target's y to give the height of the arc; a direct flight ignores it.
    float heightAddValue = 2;
    float duration = 0.75f;
    float goToPoolDelay = 0;
    GameObjectPoolElement* poolElement = nullptr;
    engine::Transform* startTest = nullptr;
    engine::Transform* targetTest = nullptr;
    engine::Transform* projectileTransform = nullptr;
    // A shot to the right turns from start to end, one to the left from end to start; without both
    // of these and projectileTransform there is no turn.
    engine::Transform* startRotationTransform = nullptr;
    engine::Transform* endRotationTransform = nullptr;
    // The point flown to, parented to the target while following; without it a shot lands at once.
    engine::Transform* jumpTargetTransform = nullptr;
    engine::ParticleBurst* _particleSystem = nullptr;
    engine::Tween _projectileMoveTween, _projectileRotationTween;
    // Runs at most once per launch, on landing; ReleaseProjectile empties it.
    std::function<void()> _completedAction;
    bool initialized = false;

    void ShotToTarget(engine::Vector3 startPosition, engine::Transform* targetTransform,
                      std::function<void()> completedAction);
    void ShotToTarget(engine::Vector3 startPosition, engine::Vector3 targetPosition,
                      std::function<void()> completedAction);
    void ShotToTargetDirect(engine::Vector3 startPosition, engine::Vector3 targetPosition,
                            std::function<void()> completedAction);
    void ReleaseProjectile();
    void ResetAction();
    // A test hook: shoots from startTest to targetTest without a callback.
    void ShotToTargetTest();
    void OnDisable() override;

    bool InFlight() const { return _inFlight; }

private:
    // Follow tracks a moving transform, while Arc and Direct aim at a fixed point; Direct has no
    // lift.
    enum class Flight { Follow, Arc, Direct };
    void Launch(engine::Vector3 startPosition, engine::Transform* targetTransform, engine::Vector3 targetPosition,
                Flight flight, std::function<void()> completedAction);
    void Landed();
    bool _inFlight = false;
};

}  // namespace Projectile

class ProjectileManager : public engine::Component, public engine::IInjectable {
public:
    static ProjectileManager* Instance;
    ~ProjectileManager() override;
    void InitTest();
    // The scene container's injection hook: the same registration as InitTest.
    void Inject(engine::SceneRegistry&) override { InitTest(); }
    // Null when the pool cannot serve one (no pool manager or no such pool).
    Projectile::ProjectileBase* GetNextProjectile(GameObjectPoolID id) const;
};

class ProjectileAttackNoPlayer : public engine::Component {
public:
    // In percent, read when the shot is fired, so a later change does not touch projectiles in
    // flight.
    float criticalPercent = 5;
    AudioID shotAudio = AudioID::TurretHit;
    GameObjectPoolID projectileType{};

    void Shot(engine::Vector3 spawnPoint, engine::Vector3 targetPosition, MultiDamageType multiDamageType,
              float damage, float radius, Teams team);
    void ShotDirect(engine::Vector3 spawnPoint, engine::Vector3 targetPosition, MultiDamageType multiDamageType,
                    float damage, float radius, Teams team);
    void ShotForEnemy(engine::Vector3 spawnPoint, Interface::ITarget* target, float damage);
};

}  // namespace Game::Scripts::QuarryRaiders::FightSystem
