#pragma once
// One fighter on the lane: the hub of a pooled character object. Everything
// else on the object (health, animation, attack, AI) is reached through it, and
// other fighters see it through ITarget.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Prefetch.h"
#include "engine/tween/Tween.h"
#include "game/battle/Interfaces.h"
#include "game/battle/StateMachine.h"
#include "game/framework/GameEnums.h"
#include "game/framework/data/CharacterInformationDataContainer.h"
#include "game/framework/data/CharacterUpgradeDataContainer.h"

class GameObjectPoolElement;

namespace engine {
class Rigidbody;
class Collider;
class ParticleBurst;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders::FightSystem {

class Health;
class CharacterAnimationController;
class CharacterAttackSystem;
class CharacterStateManagerBase;
namespace Projectile {
class ProjectileBase;
}

bool IsBossType(CharacterType type);

// On a line boundary, so that what every physics step of the AI reads of a
// fighter and of its target (state, flags, target, health, body), and what the
// targeting pass reads besides (locks, look distance), share one line: those
// reads are the step's and the pass's cost.
class alignas(engine::kCacheLine) CharacterBase : public engine::Component, public Interface::ITarget {
public:
    GameObjectPoolElement* gameObjectPoolElement = nullptr;
    CharacterStates activeState = CharacterStates::Idle;
    bool active = false;
    bool die = false;
    bool stun = false;
    bool moveToTargetActive = true;
    engine::Ref<CharacterBase> Target;
    Health* health = nullptr;
    engine::Rigidbody* Rb = nullptr;
    int lockedCharacterCount = 0;
    float bestLookDistanceAddValue = 0;

private:
    friend class Health;
    // A health whose value is above zero and which belongs to this character
    // (see HealthAlive); kept by Health at every change of its value or owner.
    const Health* _aliveHealth = nullptr;

public:
    engine::Transform* goToOutSidePosition = nullptr;
    bool boss = false;
    bool jumpable = true;
    engine::Collider* Collider = nullptr;
    CharacterType characterType = CharacterType::None;
    CharacterAnimationController* characterAnimationController = nullptr;
    CharacterAttackSystem* characterAttackSystem = nullptr;
    std::vector<engine::Transform*> hitPoints;
    CharacterStateManagerBase* characterStateManager = nullptr;
    std::unique_ptr<StateMachine::StateMachineController> StateMachine;
    const CharacterInformation* characterInformation = nullptr;
    engine::Transform* deadParticlePosition = nullptr;
    engine::Transform* projectileSpawnPoint = nullptr;
    engine::Transform* projectileHitPointTransform = nullptr;
    engine::ParticleBurst* buffVfxParticleSystem = nullptr;
    engine::Tween spawnTween;
    engine::TimerHandle goToPoolDisposable;
    // A delayed call rather than a component timer: the death burst of an
    // escaped fighter must still play after its object went back to the pool.
    engine::Tween forceCloseWaitDisposable;
    bool lockState = false;
    bool _initializeCompleted = false;
    int pointCounter = 0;
    // Counts resets (every pool return runs one): a projectile remembers the
    // serial of its shooter at launch and deals no damage once it changed.
    std::uint64_t lifeSerial = 0;
    std::vector<engine::Ref<Projectile::ProjectileBase>> projectiles;
    const CharacterUpgradeData* characterUpgradeData = nullptr;

    // ITarget
    const std::vector<engine::Transform*>& GetHitPoints() const override { return hitPoints; }
    engine::Transform* GetNearestHitPoint(engine::Vector3 position) override;
    engine::Transform* GetProjectileHitPointTransform() const override { return projectileHitPointTransform; }
    const CharacterInformation* GetCharacterInfo() const override { return characterInformation; }
    CharacterBase* GetCharacterBase() override { return this; }
    Interface::IDamageable* GetIDamageable() override;
    void AddProjectile(Projectile::ProjectileBase* projectile) override;

    virtual void Initialize(CharacterType newCharacterType);
    virtual void GoToPoolOtherAction();
    virtual void StateAdded() = 0;
    virtual void SpawnedCompleted();
    virtual void ResetAction();
    virtual void SetTarget(Interface::ITarget* target);
    virtual void OnDie();
    virtual void CloseGameObject(float delay);
    virtual void GoToPool();
    virtual void OnStateChanged(CharacterStates) {}

    void SpawnAction(engine::Vector3 targetPosition);
    void CharacterManagerSystemJoin();
    // The same join for a living, active character; the game itself never calls it.
    void SpawnColliderContact();
    void BuffCheck();

    bool SetState(CharacterStates state, const std::any& data = {});
    void LockStateTo(CharacterStates state, const std::any& data = {});
    void UnlockStateTo(CharacterStates state, const std::any& data = {});
    void UnlockAndLockStateTo(CharacterStates state, const std::any& data = {});
    void UnlockState() { lockState = false; }

    void StunStartAction(float duration);
    void StunEndAction();
    void JumpToCharacter(engine::Vector3 jumpForce, float stunDuration);
    float GetCharacterDamage() const;
    // The same with the upgrade level already read (an attack reads it once per hit).
    float GetCharacterDamage(int upgradeLevel) const;
    // The stored upgrade level of this character's type, 0 without upgrade data.
    int UpgradeLevel() const;
    bool CheckActiveCharacter() const { return !die && active; }
    // Exactly `health && health->Alive()`. Asked of targets on every physics
    // step: while its health is the one known above zero, the answer is on this
    // line and the health object is not read.
    bool HealthAlive() const {
        if (!health) return false;
        if (health == _aliveHealth) return !die && active;
        return HealthAliveSlow();
    }
    const CharacterUpgradeData* GetCharacterUpgradeData() const { return characterUpgradeData; }
    Teams team() const;

    void ForceCloseCharacter();
    void ForceCloseCharacterByBlueTeam(float waitTime, int addGoldValue);

protected:
    void AddStandardStates(bool bossWalk);

private:
    bool HealthAliveSlow() const;
    void ReleaseProjectiles();
    void PlayDeathBurst();
    void ApplySkin();
    bool _loggedNoHitPoints = false;
};

// The concrete fighters differ only in the states they register.
#define QUARRY_STANDARD_CHARACTER(Name)                     \
    class Name : public CharacterBase {                     \
    public:                                                 \
        void StateAdded() override { AddStandardStates(false); } \
    };
QUARRY_STANDARD_CHARACTER(PlayerCharacterMelee)
QUARRY_STANDARD_CHARACTER(PlayerCharacterWarrior)
QUARRY_STANDARD_CHARACTER(PlayerCharacterArcher)
QUARRY_STANDARD_CHARACTER(PlayerCharacterTank)
QUARRY_STANDARD_CHARACTER(PlayerCharacterWizard)
QUARRY_STANDARD_CHARACTER(EnemyCharacterMelee)
QUARRY_STANDARD_CHARACTER(EnemyCharacterArcher)
#undef QUARRY_STANDARD_CHARACTER

class EnemyCharacterBoss1 : public CharacterBase {
public:
    void StateAdded() override { AddStandardStates(true); }
};



}  // namespace Game::Scripts::QuarryRaiders::FightSystem
