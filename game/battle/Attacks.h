#pragma once
// Attack behaviours. While its character is in the Attack state an attack runs a
// timed cycle: wait, play the attack animation, and after the row's delay deal
// the hit (melee), launch a projectile (ranged) or hit hard (boss).
#include "engine/Component.h"
#include "game/framework/GameEnums.h"
#include "game/framework/PoolIds.h"

namespace Game::Scripts::QuarryRaiders::FightSystem {

class CharacterBase;

class AttackBase : public engine::Component {
public:
    CharacterBase* CharacterBase_ = nullptr;
    virtual void Initialize(CharacterBase* characterBase) { CharacterBase_ = characterBase; }
    bool attacking = false;
    engine::TimerHandle waitTimer, waitTimer2;

    virtual void AttackStart() = 0;
    // Ends the running cycle: nothing of it lands any more.
    virtual void AttackStop();
    virtual void ResetAction() { CancelCycle(); }

protected:
    void CancelCycle();

    // The attacker's critical chance: its row's base plus the luck of its upgrades.
    float CriticalChance() const;
    // The same with the upgrade level already read.
    float CriticalChance(int upgradeLevel) const;
};

class MeleeAttack : public AttackBase {
public:
    bool attackWaiting = true;

    void AttackStart() override;
    void ResetAction() override;

private:
    void WaitStep();
    void Hit();
};

class ProjectileAttack : public AttackBase {
public:
    GameObjectPoolID projectileType{};
    bool attackWaiting = false;

    void AttackStart() override;
    void ResetAction() override;

private:
    void WaitStep();
    void Shot();
};

class Boss1Attack : public AttackBase {
public:
    void AttackStart() override;

private:
    void Tick();
};

// Holds the character's one attack behaviour and forwards to it.
class CharacterAttackSystem : public engine::Component {
public:
    AttackBase* AttackBase_ = nullptr;
    void Initialize(CharacterBase* characterBase) {
        if (AttackBase_) AttackBase_->Initialize(characterBase);
    }
    void AttackStart() {
        if (AttackBase_) AttackBase_->AttackStart();
    }
    void AttackStop() {
        if (AttackBase_) AttackBase_->AttackStop();
    }
    void ResetAction() {
        if (AttackBase_) AttackBase_->ResetAction();
    }
};

}  // namespace Game::Scripts::QuarryRaiders::FightSystem
