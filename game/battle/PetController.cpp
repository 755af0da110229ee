/*
 * Flies a hatched pet in beside the player's side, lets it shoot the nearest enemy and sends it
 * off again. Initialize loads the pet's row and registers for level events; ActiveTurret plays the
 * flight in and then starts the shot timer, which leads through AttackCheck to a delayed Shot.
 * Update runs apart from this and turns body and head toward the nearest enemy. The active flag
 * guards both flights and the aiming, and DeActiveTurret ends the timer.
 */
#include "game/battle/PetController.h"

#include "base/Log.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/tween/TransformTweens.h"
#include "game/battle/BattleServices.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/CharacterManager.h"
#include "game/battle/Projectiles.h"
#include "game/battle/TeamBoosterManager.h"
#include "game/framework/DataManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/LookAt2D.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/PetDataContainer.h"

namespace Game::Scripts::QuarryRaiders::Pet {

using FightSystem::TeamBoosterManager;
using FightSystem::Teams;

namespace {
// Where the pet flies in from and out to, beside its hovering place.
const engine::Vector3 kEntryOffset{-6.5f, 0, 0};
// Both offsets are local positions with the hovering place at zero, so they are set directly and
// not added to the current position.
const engine::Vector3 kExitOffset{0, 20, 0};
}  // namespace

void PetController::Initialize() {
    if (!_characterManager) _characterManager = FightSystem::CharacterManager::Instance;
    if (auto* data = detail::Data(); data && data->petDataContainer) _petData = data->petDataContainer->GetPetData(petType);
    if (_petData) {
        damage = _petData->GetTotalDamage();
        shotWaitTime = _petData->attackWaitTime;
        radius = _petData->damageRadius;
        multiDamageType = _petData->multiDamageType;
    } else {
        base::LogError("[PetController] No pet row for " + base::EnumName(petType) + "; the scene's values are used.");
    }
    // A pet that has not hatched registers for no events and stays hidden, so a wave start cannot
    // bring it in; ForceOpen does both steps for it.
    const bool hatched = engine::PlayerPrefs::GetInt(PrefKeys::PetCrackCompleted(petType), 0) == 1;
    if (hatched) RegisterEvents();
    gameObject()->SetActive(hatched);
}

void PetController::RegisterEvents() {
    if (auto* bus = detail::Bus()) {
        bus->Register(EventTypes::WaveStarted, EventHandler::Of<&PetController::OnWaveStarted>(this), true);
        bus->Register(EventTypes::LevelFail, EventHandler::Of<&PetController::LevelFail>(this), true);
    }
}

void PetController::ForceOpen() {
    RegisterEvents();
    gameObject()->SetActive(true);
    ActiveTurret();
}

void PetController::ActiveTurret() {
    // A repeated call while the pet is out must not throw it back to the entry point.
    if (active) return;
    active = true;
    // The flight out takes 3 s and may still be running; left alive it would pull against the
    // flight in.
    moveTween.Kill();
    transform().localPosition(kEntryOffset);
    gameObject()->SetActive(true);
    engine::Ref<PetController> self(this);
    moveTween = engine::DOLocalMove(transform(), engine::Vector3::zero(), 1.0f)
                    .SetEase(engine::Ease::OutSine)
                    .OnComplete([self] {
                        if (!self) return;
                        // The timer starts when the flight in is complete, so the pet does not
                        // attack on the way. Any earlier timer is dropped first, to keep a single
                        // one running.
                        self->_shotTimer.Dispose();
                        self->_shotTimer = self->StartTimer(self->shotWaitTime, [self] {
                            if (self) self->AttackCheck();
                        }, engine::Clock::Game, true);
                    })
                    .SetLink(self);
}

void PetController::AttackCheck() {
    if (!_characterManager || _characterManager->activeEnemyCharacters.empty()) return;
    engine::Ref<PetController> self(this);
    PlayAnimation(kHitAnimation, false, [self] {
        if (self) self->PlayAnimation(kIdleAnimation, true);
    });
    // The shot waits kShotDelay after the hit clip begins. Dropping a shot that is still waiting
    // keeps at most one pending.
    animWaitTween.Kill();
    animWaitTween = engine::Tweens::DelayedCall(kShotDelay, [self] {
        if (self) self->Shot();
    }, engine::Clock::Unscaled);
}

// The add value joins before the multiplier: damage 10, add value 5 and multiplier 1.2 give 18.
float PetController::ShotDamage() const {
    const auto& blue = TeamBoosterManager::DataFor(Teams::Blue);
    return blue.damageMultiplier * static_cast<float>(damage + blue.damageAddValue);
}

void PetController::Shot() {
    // Checked again because the last enemy may have gone during the delay; the target is also
    // chosen now, not when the animation began.
    if (!_characterManager || _characterManager->activeEnemyCharacters.empty()) return;
    auto* target = _characterManager->GetNearestEnemy(transform().position());
    if (!target || !projectileAttackNoPlayer) return;
    const auto from = shotPoint ? shotPoint->position() : transform().position();
    const auto to = target->projectileHitPointTransform ? target->projectileHitPointTransform->position()
                                                        : target->transform().position();
    projectileAttackNoPlayer->ShotDirect(from, to, multiDamageType, ShotDamage(), radius, Teams::Blue);
}

void PetController::Update() {
    if (!active) return;
    _targetCheckTime += engine::Time::deltaTime();
    if (_targetCheckTime >= kTargetCheckInterval) {
        // The nearest enemy is searched once per interval, while the look targets below are set
        // every frame from the stored result.
        _targetCheckTime = 0;
        auto* nearest = _characterManager ? _characterManager->GetNearestEnemy(transform().position()) : nullptr;
        _lookTargetTransform = nearest ? nearest->deadParticlePosition : nullptr;
    }
    auto* look = _lookTargetTransform.Get();
    // With no enemy to look at, body and head each return to their own default target.
    if (lookAt2DBody) lookAt2DBody->target = look ? look : defaultLookTargetBody;
    if (lookAt2DHead) lookAt2DHead->target = look ? look : defaultLookTargetHead;
}

void PetController::DeActiveTurret() {
    if (!active) return;
    active = false;
    // A flight in that is cut short here must not go on to start the shot timer.
    moveTween.Kill();
    _shotTimer.Dispose();
    moveTween = engine::DOLocalMove(transform(), kExitOffset, 3.0f).SetEase(engine::Ease::InOutSine).SetLink(
        engine::Ref<PetController>(this));
}

void PetController::PlayAnimation(const std::string& animationName, bool loop, std::function<void()> callback) {
    // The track takes over the callback, which is how AttackCheck gets from the hit clip back to
    // idle.
    _track.Play(skeletonAnimation, animationName, loop, std::move(callback), "PetController");
}

}  // namespace Game::Scripts::QuarryRaiders::Pet
