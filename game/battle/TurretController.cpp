/*
 * Drops a turret onto the lane, deals area damage where it lands and then fires volleys until it
 * is sent away. A timer starts the firing clip, and the clip's hit events launch the shells, so
 * shots stay in step with the animation. One shot counter picks both target and muzzle and
 * restarts with each volley. Initialize has to run before the first activation, because it
 * connects the clip's events to the shots.
 */
#include "game/battle/TurretController.h"

#include "base/Log.h"
#include "engine/tween/TransformTweens.h"
#include "game/battle/BattleServices.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/CharacterManager.h"
#include "game/battle/MultiDamageManager.h"
#include "game/battle/Projectiles.h"

namespace Game::Scripts::QuarryRaiders {

using FightSystem::Teams;

namespace {

// Wraps the count round a list, so 4 in a list of 3 gives 1. The size must not be 0; callers check
// for empty lists first.
std::size_t Turn(int count, std::size_t size) { return static_cast<std::size_t>(count) % size; }

}  // namespace

void TurretController::Initialize() {
    // References that are already set are kept; the scene-wide instances only fill the gaps.
    if (!_characterManager) _characterManager = FightSystem::CharacterManager::Instance;
    if (!_multiDamageManager) _multiDamageManager = MultiDamageManager::Instance;
    _animationEvents.Listen(skeletonAnimation, [this](const engine::AnimationEvent& e) {
        if (e.name == kHitEvent) ShotEnemy();
    });
}

void TurretController::ActiveTurret() {
    if (active) return;
    active = true;
    // A departure may still be running, and its last step would switch the turret off again.
    moveTween.Kill();
    auto& t = transform();
    auto p = t.position();
    t.position({p.x, kDropHeight, p.z});
    t.localScale(engine::Vector3::zero());
    gameObject()->SetActive(true);
    engine::Ref<TurretController> self(this);
    moveTween = engine::Tweens::CreateSequence()
                    .Append(engine::DOScale(t, 1.0f, 0.25f).SetEase(engine::Ease::OutSine))
                    .Append(engine::DOMoveY(t, kGroundHeight, 0.25f).SetEase(engine::Ease::InBack))
                    .OnComplete([self] {
                        if (self) self->Landed();
                    })
                    .SetLink(self);
}

// Runs when the drop ends, 0.5 s after activation. The first volley starts at once; the timer
// paces the later ones.
void TurretController::Landed() {
    if (_multiDamageManager)
        _multiDamageManager->MultiDamageAction(FightSystem::MultiDamageType::NoParticle, transform().position(),
                                               kLandingRadius, kLandingDamage, Teams::Blue, kCriticalChance);
    detail::Raise(EventTypes::PunchCameraBig);
    CheckEnemy();
    _shotTimer.Dispose();
    _shotTimer = StartTimer(shotWaitTime, [self = engine::Ref<TurretController>(this)] {
        if (self) self->CheckEnemy();
    }, engine::Clock::Game, true);
}

void TurretController::CheckEnemy() {
    // Restarting the count makes the volley begin with the first enemy and the first muzzle. With
    // no enemy the clip isn't started.
    _shotCount = 0;
    if (_characterManager && !_characterManager->activeEnemyCharacters.empty()) PlayAnimation(kHitAnimation, false);
}

engine::Vector3 TurretController::Muzzle() const {
    if (shotPoints.empty()) {
        if (!_reportedNoMuzzles) {
            _reportedNoMuzzles = true;
            base::LogError("[TurretController] No muzzles authored; shells leave from the turret itself.");
        }
        return transform().position();
    }
    auto* muzzle = shotPoints[Turn(_shotCount, shotPoints.size())];
    return muzzle ? muzzle->position() : transform().position();
}

void TurretController::ShotEnemy() {
    // The list is checked again here because enemies can be gone by the time the clip reaches its
    // hit event.
    if (!_characterManager || _characterManager->activeEnemyCharacters.empty()) return;
    const auto& enemies = _characterManager->activeEnemyCharacters;
    // With 2 enemies and 3 muzzles, counts 0, 1, 2 aim at enemies 0, 1, 0 from muzzles 0, 1, 2.
    auto* target = enemies[Turn(_shotCount, enemies.size())];
    const auto aim = target->deadParticlePosition ? target->deadParticlePosition->position() : target->transform().position();
    if (projectileAttackNoPlayer)
        projectileAttackNoPlayer->Shot(Muzzle(), aim, FightSystem::MultiDamageType::TurretExplosion,
                                       static_cast<float>(damage), kShellRadius, Teams::Blue);
    ++_shotCount;
}

void TurretController::DeActiveTurret() {
    active = false;
    moveTween.Kill();
    _shotTimer.Dispose();
    auto& t = transform();
    engine::Ref<TurretController> self(this);
    moveTween = engine::Tweens::CreateSequence()
                    .Append(engine::DOMoveY(t, kLeaveHeight, 0.25f).SetEase(engine::Ease::OutSine))
                    .Append(engine::DOScale(t, 0.0f, 0.1f).SetEase(engine::Ease::InSine))
                    .OnComplete([self] {
                        // The object stays active through the 0.25 s rise and the 0.1 s shrink, so
                        // that the departure can be seen.
                        if (self) self->gameObject()->SetActive(false);
                    })
                    .SetLink(self);
}

void TurretController::PlayAnimation(const std::string& animationName, bool loop, std::function<void()> callback) {
    _track.Play(skeletonAnimation, animationName, loop, std::move(callback), "TurretController");
}

}  // namespace Game::Scripts::QuarryRaiders
