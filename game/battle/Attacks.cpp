/*
 * Runs the timed attack cycles of fighters. Melee and ranged attacks loop through WaitStep():
 * wait, play the attack animation, wait for its moment of impact, then strike in Hit() or Shot(),
 * which calls WaitStep() again. The boss is driven by one timer and Tick() instead. attackWaiting
 * carries state between the steps and shortens the next wait when set. AttackStart() checks the
 * character and its information once; the later steps rely on both staying set while the cycle
 * runs.
 */
#include "game/battle/Attacks.h"

#include "engine/Random.h"
#include "game/battle/BattleServices.h"
#include "game/battle/CharacterAnimationController.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/Health.h"
#include "game/battle/MultiDamageManager.h"
#include "game/battle/Projectiles.h"

namespace Game::Scripts::QuarryRaiders::FightSystem {

namespace {
void PlayOnce(CharacterBase* c, const std::string& name) {
    if (c && c->characterAnimationController) c->characterAnimationController->PlayAnimation(name, false);
}
// Dereferences without a check, so call it only behind the guard in AttackStart().
const CharacterInformation& Info(const CharacterBase* c) { return *c->characterInformation; }
}  // namespace

void AttackBase::AttackStop() {
    if (!attacking) return;
    CancelCycle();
}

// Either timer may be the one running, so both are disposed; otherwise a strike could still land
// after the stop. attackWaiting is left alone: a melee or ranged attack stopped between animation
// and strike resumes after the short wait, not a full one.
void AttackBase::CancelCycle() {
    attacking = false;
    waitTimer.Dispose();
    waitTimer2.Dispose();
}

float AttackBase::CriticalChance() const {
    if (!CharacterBase_ || !CharacterBase_->characterInformation) return 0;
    return CriticalChance(CharacterBase_->UpgradeLevel());
}

// Takes the level as an argument so that a caller needing it for damage too can read it once. For
// example, a base of 10 with 0.5 per level at level 4 gives 12. No upper limit is applied here.
float AttackBase::CriticalChance(int upgradeLevel) const {
    if (!CharacterBase_ || !CharacterBase_->characterInformation) return 0;
    float chance = CharacterBase_->characterInformation->baseCriticalPercent;
    if (const auto* u = CharacterBase_->characterUpgradeData) chance += u->luckyAddAmount * static_cast<float>(upgradeLevel);
    return chance;
}

// --- Melee -------------------------------------------------------------

void MeleeAttack::AttackStart() {
    // A second start during a running cycle is ignored, so repeated calls cannot push back the
    // next strike.
    if (attacking || !CharacterBase_ || !CharacterBase_->characterInformation) return;
    attacking = true;
    waitTimer.Dispose();
    waitTimer2.Dispose();
    // The idle animation is skipped when the short wait is due, since the attack animation follows
    // almost at once.
    if (!attackWaiting) PlayOnce(CharacterBase_, Info(CharacterBase_).idleAnimation);
    WaitStep();
}

void MeleeAttack::WaitStep() {
    waitTimer.Dispose();
    // The flag must be read before it is cleared below. It buys a single short wait of 0.05 in
    // place of attackSpeed.
    float wait = attackWaiting ? 0.05f : Info(CharacterBase_).attackSpeed;
    attackWaiting = false;
    waitTimer = StartTimer(wait, [this] {
        attackWaiting = true;
        PlayOnce(CharacterBase_, Info(CharacterBase_).attackAnimation);
        waitTimer2.Dispose();
        waitTimer2 = StartTimer(Info(CharacterBase_).attackAnimationWaitTime, [this] { Hit(); });
    });
}

void MeleeAttack::Hit() {
    const auto& info = Info(CharacterBase_);
    detail::PlayAudio(info.attackAudio);
    // Nothing between the chance and the damage writes preferences: one read serves both.
    const int level = CharacterBase_->UpgradeLevel();
    float chance = CriticalChance(level);
    // Area damage is centred on the attacker and needs no target. A single hit goes to whoever is
    // the target now, which may differ from the one at the start of the swing. With no target the
    // strike is empty, but the cycle goes on.
    if (info.multiDamage) {
        if (auto* area = MultiDamageManager::Instance)
            area->MultiDamageAction(info.multiDamageType, transform().position(), info.radiusDamage,
                                    CharacterBase_->GetCharacterDamage(level), CharacterBase_->team(), chance);
    } else if (auto* target = CharacterBase_->Target.Get()) {
        if (auto* damageable = target->GetIDamageable())
            damageable->TakeDamage(CharacterBase_->GetCharacterDamage(level), chance);
        if (info.hitToJump) target->JumpToCharacter(info.jumpForce, info.jumpStunTime);
    }
    if (info.punchCamera) detail::Raise(EventTypes::PunchCamera);
    // Must come before WaitStep(); left set, it would make the next wait 0.05 and the attacks
    // would follow almost without pause.
    attackWaiting = false;
    WaitStep();
}

void MeleeAttack::ResetAction() {
    CancelCycle();
    // Set, so that the first swing after a reset comes after the short wait. The ranged attack
    // clears it instead and begins with a full wait.
    attackWaiting = true;
}

// --- Ranged ------------------------------------------------------------

void ProjectileAttack::AttackStart() {
    if (attacking || !CharacterBase_ || !CharacterBase_->characterInformation) return;
    attacking = true;
    waitTimer.Dispose();
    waitTimer2.Dispose();
    if (!attackWaiting) PlayOnce(CharacterBase_, Info(CharacterBase_).idleAnimation);
    WaitStep();
}

void ProjectileAttack::WaitStep() {
    waitTimer.Dispose();
    // The random part keeps shooters that start together from firing in step. An attackSpeed of 1
    // waits between 1 and 1.075, and the short wait lies between 0.05 and 0.125.
    float wait = (attackWaiting ? 0.05f : Info(CharacterBase_).attackSpeed) + engine::Random::Range(0.0f, 0.075f);
    attackWaiting = false;
    waitTimer = StartTimer(wait, [this] {
        attackWaiting = true;
        PlayOnce(CharacterBase_, Info(CharacterBase_).attackAnimation);
        waitTimer2.Dispose();
        waitTimer2 = StartTimer(Info(CharacterBase_).attackAnimationWaitTime, [this] { Shot(); });
    });
}

void ProjectileAttack::Shot() {
    auto* shooter = CharacterBase_;
    const auto& info = Info(shooter);
    auto* target = shooter->Target.Get();
    Projectile::ProjectileBase* projectile = nullptr;
    // The target is checked first so that no projectile is requested for a missing or dead one.
    if (target && target->HealthAlive() && ProjectileManager::Instance)
        projectile = ProjectileManager::Instance->GetNextProjectile(projectileType);
    if (projectile) {
        detail::PlayAudio(info.attackAudio);
        // Fixed at launch for both kinds of shot. The damage of a single-target shot, by contrast,
        // is worked out at landing.
        float chance = CriticalChance();
        auto start = shooter->projectileSpawnPoint ? shooter->projectileSpawnPoint->position()
                                                   : shooter->transform().position();
        auto* hitPoint = target->GetProjectileHitPointTransform();
        if (info.multiDamage) {
            // The blast is fixed at launch (where, how hard, for which side), so it
            // lands even when its shooter died and went back to its pool in flight.
            auto landing = hitPoint ? hitPoint->position() : target->transform().position();
            auto type = info.multiDamageType;
            auto radius = info.radiusDamage;
            auto damage = shooter->GetCharacterDamage();
            auto team = shooter->team();
            projectile->ShotToTarget(start, landing, [type, landing, radius, damage, team, chance] {
                if (auto* area = MultiDamageManager::Instance)
                    area->MultiDamageAction(type, landing, radius, damage, team, chance);
            });
        } else {
            // The hit goes to the shooter's target at landing: nothing once the
            // shooter went back to its pool, where its target is no longer its own.
            engine::Ref<CharacterBase> self(shooter);
            auto serial = shooter->lifeSerial;
            projectile->ShotToTarget(start, hitPoint ? hitPoint : &target->transform(), [self, serial, chance] {
                // The weak reference covers a destroyed shooter. The serial covers one that still
                // exists but has begun another life since the launch.
                if (!self || self->lifeSerial != serial) return;
                if (auto* current = self->Target.Get())
                    if (auto* damageable = current->GetIDamageable())
                        damageable->TakeDamage(self->GetCharacterDamage(), chance);
            });
            // Only the single-target shot is handed to the target; a blast flies to a fixed point
            // and is not tied to it.
            target->AddProjectile(projectile);
        }
        attackWaiting = false;
    }
    // Reached without a shot too. attackWaiting is then still set, so the next try comes after the
    // short wait, with the attack animation played again.
    WaitStep();
}

void ProjectileAttack::ResetAction() {
    CancelCycle();
    attackWaiting = false;
}

// --- Boss ----------------------------------------------------------------

void Boss1Attack::AttackStart() {
    if (attacking || !CharacterBase_ || !CharacterBase_->characterInformation) return;
    attacking = true;
    waitTimer.Dispose();
    waitTimer2.Dispose();
    PlayOnce(CharacterBase_, Info(CharacterBase_).idleAnimation);
    // Tick() does not start this timer again, so the cycle relies on it to keep firing by itself.
    waitTimer = StartTimer(Info(CharacterBase_).attackSpeed, [this] { Tick(); }, engine::Clock::Game, true);
}

void Boss1Attack::Tick() {
    const auto& info = Info(CharacterBase_);
    PlayOnce(CharacterBase_, info.attackAnimation);
    // A strike still pending from the previous tick is dropped here, so attackAnimationWaitTime
    // must be shorter than attackSpeed. With a speed of 1 and a wait of 1.2, each new tick would
    // cancel the strike before it landed.
    waitTimer2.Dispose();
    waitTimer2 = StartTimer(info.attackAnimationWaitTime, [this] {
        const auto& i = Info(CharacterBase_);
        if (auto* target = CharacterBase_->Target.Get()) {
            if (auto* damageable = target->GetIDamageable())
                damageable->TakeDamage(CharacterBase_->GetCharacterDamage(), 20);
            if (i.hitToJump) target->JumpToCharacter(i.jumpForce, i.jumpStunTime);
        }
    });
}


}  // namespace Game::Scripts::QuarryRaiders::FightSystem
