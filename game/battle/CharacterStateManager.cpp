/*
 * Picks one action per physics step for a fighter and carries out what entering or leaving each
 * state means. UpdateAction compares the distance to targetMovePoint with the attack range and
 * asks the character for a state; the state controllers further down turn that into animations,
 * attacks and timers. TargetSet writes Target and targetMovePoint together, and the steps rely on
 * the pair matching. The lockedEnemy flag links the parts: starting an attack sets it, while
 * walking, a new target, a stun or a reset clears it. Initialize has to run first, since it
 * supplies the character, range and speed.
 */
#include "game/battle/CharacterStateManager.h"

#include <cmath>

#include "engine/physics/Physics.h"
#include "game/battle/Attacks.h"
#include "game/battle/BattleServices.h"
#include "game/battle/CharacterAnimationController.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/CharacterManager.h"
#include "game/battle/Health.h"

namespace Game::Scripts::QuarryRaiders::FightSystem {

namespace {
// Compared with the body's world y, not with its height above the ground beneath it.
constexpr float kAirborneHeight = 2.75f;
constexpr float kLockedExtraRange = 0.75f;
constexpr float kClearlyCloser = 1.5f;

float Distance(engine::Vector3 a, engine::Vector3 b) { return (a - b).magnitude(); }
}  // namespace

// A null character or one without its information row keeps the previous range and speed. The move
// point and the lock are not touched either.
void StandardCharacterStateManager::Initialize(CharacterBase* characterBase) {
    CharacterStateManagerBase::Initialize(characterBase);
    if (characterBase && characterBase->characterInformation) {
        attackRange = characterBase->characterInformation->attackRange;
        moveSpeed = characterBase->characterInformation->moveSpeed;
    }
}

void StandardCharacterStateManager::SpawnedCharacter() {
    // Makes repeated calls harmless. Since updateActive starts out true, a stun, reset or death
    // must have cleared it before this call subscribes.
    if (updateActive) return;
    updateActive = true;
    _subscribed = true;
}

void StandardCharacterStateManager::StunAction() {
    _subscribed = false;
    updateActive = false;
    lockedEnemy = false;
}

void StandardCharacterStateManager::ResetAction() {
    _subscribed = false;
    updateActive = false;
    if (CharacterBase_) {
        CharacterBase_->UnlockStateTo(CharacterStates::Idle);
        // A red fighter that has been reset walks at three times its speed until CharacterActive
        // sets the modifier back to 1.
        if (CharacterBase_->team() == Teams::Red) _speedModifier = 3;
    }
    lockedEnemy = false;
}

void StandardCharacterStateManager::DieAction() {
    // Stepping stops before the state changes, so no later physics step can ask for another state
    // over Die.
    _subscribed = false;
    updateActive = false;
    if (CharacterBase_) CharacterBase_->UnlockAndLockStateTo(CharacterStates::Die);
}

void StandardCharacterStateManager::FixedUpdate() {
    if (_subscribed) UpdateAction();
}

void StandardCharacterStateManager::UpdateAction() {
    auto* c = CharacterBase_;
    if (!c || c->stun) return;
    auto* target = c->Target.Get();
    if (target && c->active && target->HealthAlive()) {
        // With a live target but no point to walk to, the fighter keeps its present state instead
        // of falling through to idle.
        if (!targetMovePoint) return;
        distanceToTarget = Distance(c->transform().position(), targetMovePoint->position());
        // The wider range for a locked fighter stops it from flickering between attack and walk
        // when the target shifts slightly at the edge.
        if (distanceToTarget < attackRange || (lockedEnemy && distanceToTarget < attackRange + kLockedExtraRange)) {
            // Asks only on a change, so an attack under way is not requested again on every step.
            if (c->activeState != CharacterStates::Attack) {
                lockedEnemy = true;
                c->SetState(CharacterStates::Attack);
            }
        } else {
            MoveToTarget(targetMovePoint);
        }
        return;
    }
    // An inactive fighter comes here too, so one leaving the lane keeps walking after
    // CheckOutSideDistance has cleared active.
    if (c->moveToTargetActive) {
        MoveToTarget(c->goToOutSidePosition);
        CheckOutSideDistance();
    } else if (c->activeState != CharacterStates::Idle) {
        lockedEnemy = false;
        c->SetState(CharacterStates::Idle);
    }
}

void StandardCharacterStateManager::MoveToTarget(engine::Transform* point) {
    auto* c = CharacterBase_;
    if (!point) return;
    if (c->activeState != CharacterStates::GoToTarget) {
        lockedEnemy = false;
        c->SetState(CharacterStates::GoToTarget);
    }
    if (!c->Rb) return;
    auto position = c->Rb->position();
    if (position.y >= kAirborneHeight) return;
    auto delta = point->position() - position;
    float length = delta.magnitude();
    // Practically on the point, the direction becomes zero, which avoids dividing by a length near
    // zero.
    direction = length <= 1e-5f ? engine::Vector3::zero() : delta / length;
    // The step is not shortened near the point. With modifier 3, speed 1 and a step of 0.02
    // seconds the body moves 0.06.
    c->Rb->MovePosition(position + direction * (_speedModifier * moveSpeed * engine::Time::fixedDeltaTime()));
}

void StandardCharacterStateManager::CheckOutSideDistance() {
    auto* c = CharacterBase_;
    if (!c->active || !c->goToOutSidePosition) return;
    // Only x is compared, so depth and height do not matter. With the limit of 2 and an outside
    // point at x = 10, a fighter at 8.5 counts as out.
    if (std::fabs(c->transform().position().x - c->goToOutSidePosition->position().x) < outSideLimitDistance) {
        // Clearing active makes the guard above return on later steps, so the fighter is handed to
        // the manager once.
        c->active = false;
        if (auto* manager = CharacterManager::Instance) manager->WaitingDisableCharacterAdd(c);
    }
}

void StandardCharacterStateManager::TargetSet(Interface::ITarget* target) {
    auto* c = CharacterBase_;
    if (!target || !c || c->die || !c->active) return;
    auto* proposed = target->GetCharacterBase();
    auto* current = c->Target.Get();
    auto position = c->transform().position();
    if (current && current != proposed) {
        // Hit points are handed out in turn, so merely comparing the two candidates uses up a turn
        // on each, even if the proposal is then refused.
        auto* currentPoint = current->GetNearestHitPoint(position);
        auto* proposedPoint = target->GetNearestHitPoint(position);
        float currentDistance = Distance(position, currentPoint->position());
        float proposedDistance = Distance(position, proposedPoint->position());
        bool clearlyCloser = proposedDistance + kClearlyCloser < currentDistance;
        if (current->HealthAlive() && !clearlyCloser) {
            // The proposal is refused, but a locked fighter close to its point moves on to another
            // hit point of the same target.
            if (lockedEnemy && targetMovePoint && Distance(position, targetMovePoint->position()) < attackRange + 1)
                targetMovePoint = current->GetNearestHitPoint(position);
            return;
        }
    }
    c->Target = proposed;
    lockedEnemy = false;
    targetMovePoint = target->GetNearestHitPoint(position);
}

// --- States -----------------------------------------------------------------

namespace StateMachine::CharacterState {

namespace {
CharacterAnimationController* Anim(CharacterBase* c) { return c ? c->characterAnimationController : nullptr; }
}  // namespace

void StandardIdleStateController::Enter(const std::any&) {
    // Restarts the wait on re-entry. Since Exit disposes the timer as well, a fighter that idles
    // for less than half a second never shows the idle animation.
    waitDisposable.Dispose();
    auto* c = CharacterBase_;
    waitDisposable = c->StartTimer(0.5f, [c] {
        if (auto* a = Anim(c)) a->PlayAnimation(c->characterInformation->idleAnimation, true);
    });
}

void StandardGoToTargetStateController::Enter(const std::any&) {
    auto* c = CharacterBase_;
    if (auto* a = Anim(c)) a->PlayAnimation(c->characterInformation->walkAnimation, true);
}

// Only the animation waits: the AI already moves the body during this second.
void BossGoToTargetStateController::Enter(const std::any&) {
    waitDisposable.Dispose();
    auto* c = CharacterBase_;
    waitDisposable = c->StartTimer(1.0f, [c] {
        if (auto* a = Anim(c)) a->PlayAnimation(c->characterInformation->walkAnimation, true);
    });
}

void StandardAttackStateController::Enter(const std::any&) {
    auto* c = CharacterBase_;
    if (auto* a = Anim(c)) a->SetTimeScale(c->characterInformation->attackAnimationTimeScale);
    if (c->characterAttackSystem) c->characterAttackSystem->AttackStart();
}

void StandardAttackStateController::Exit() {
    auto* c = CharacterBase_;
    // The controller also plays the other states' animations, so the attack's time scale must not
    // outlast the attack.
    if (auto* a = Anim(c)) a->SetTimeScale(1);
    if (c->characterAttackSystem) c->characterAttackSystem->AttackStop();
}

void StandardStunStateController::Enter(const std::any& data) {
    auto* c = CharacterBase_;
    float duration = 0;
    // The cast needs exactly a float. Empty data, or a double, leaves the duration at 0.
    if (auto* f = std::any_cast<float>(&data)) duration = *f;
    waitDisposable.Dispose();
    c->stun = true;
    if (auto* a = Anim(c)) a->PlayAnimation(c->characterInformation->idleAnimation, true);
    waitDisposable = c->StartTimer(duration, [c] { c->StunEndAction(); });
}

void StandardStunStateController::Exit() {
    waitDisposable.Dispose();
    // Cleared on any way out, because UpdateAction does nothing while the flag is set.
    CharacterBase_->stun = false;
}

void StandardDieStateController::Enter(const std::any&) {
    auto* c = CharacterBase_;
    const auto& info = *c->characterInformation;
    auto where = c->deadParticlePosition ? c->deadParticlePosition->position() : c->transform().position();
    detail::PlayParticle(info.dieParticlePoolID, where, info.dieParticleScale);
    if (auto* a = Anim(c)) a->PlayAnimation(info.dieAnimation, false);
}

}  // namespace StateMachine::CharacterState
}  // namespace Game::Scripts::QuarryRaiders::FightSystem
