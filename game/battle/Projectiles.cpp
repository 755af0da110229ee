/*
 * Flies pooled projectiles to a point or a moving target and settles the hit in a callback at
 * landing. A shooter draws a projectile through the manager, and Launch parents it to a landing
 * anchor and shrinks its local offset to zero with a tween. The end of the tween calls Landed,
 * which runs the callback, detaches the transforms and returns the object to the pool. The
 * callbacks work on values captured at launch, so a shot no longer needs its shooter. ResetAction
 * clears the former flight before a reuse.
 */
#include "game/battle/Projectiles.h"

#include "base/Log.h"
#include "engine/ui/ParticleBurst.h"
#include "game/battle/BattleServices.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/Health.h"
#include "game/battle/MultiDamageManager.h"
#include "game/framework/GameObjectPoolingManager.h"

namespace Game::Scripts::QuarryRaiders::FightSystem {

namespace Projectile {

void ProjectileBase::ShotToTarget(engine::Vector3 startPosition, engine::Transform* targetTransform,
                                  std::function<void()> completedAction) {
    // A null target falls back to the start position, so the projectile arcs in place and the
    // callback still runs.
    Launch(startPosition, targetTransform, targetTransform ? targetTransform->position() : startPosition, Flight::Follow,
           std::move(completedAction));
}

void ProjectileBase::ShotToTarget(engine::Vector3 startPosition, engine::Vector3 targetPosition,
                                  std::function<void()> completedAction) {
    Launch(startPosition, nullptr, targetPosition, Flight::Arc, std::move(completedAction));
}

void ProjectileBase::ShotToTargetDirect(engine::Vector3 startPosition, engine::Vector3 targetPosition,
                                        std::function<void()> completedAction) {
    Launch(startPosition, nullptr, targetPosition, Flight::Direct, std::move(completedAction));
}

void ProjectileBase::ShotToTargetTest() {
    if (startTest && targetTest) ShotToTarget(startTest->position(), targetTest->position(), nullptr);
}

void ProjectileBase::Launch(engine::Vector3 startPosition, engine::Transform* targetTransform,
                            engine::Vector3 targetPosition, Flight flight, std::function<void()> completedAction) {
    // The object is reused, so the pool handler is connected just once; one connection per launch
    // would run ResetAction several times on a single return.
    if (!initialized) {
        initialized = true;
        if (poolElement) poolElement->onGoBackToPoolAction.Connect([this] { ResetAction(); });
    }
    if (!jumpTargetTransform) {
        // A template without its landing anchor cannot fly: it lands at once and
        // goes back, so the pool does not lose it.
        base::LogError("[ProjectileBase] " + gameObject()->name + " has no landing anchor.");
        _completedAction = std::move(completedAction);
        // The callback runs here, before the shot call has returned to its caller, and no tween is
        // started.
        Landed();
        return;
    }
    // Must come before the placement: an active projectile leaves its old anchor first, so that
    // parent has no say in the position set next.
    ResetAction();
    transform().position(startPosition);
    auto* anchor = jumpTargetTransform;
    if (flight == Flight::Follow && targetTransform) {
        // At local zero under the target the anchor moves with it, and the projectile, parented to
        // the anchor below, follows without a new path.
        anchor->SetParent(targetTransform, false);
        anchor->localPosition(engine::Vector3::zero());
    } else {
        anchor->SetParent(nullptr, true);
        anchor->position(targetPosition);
    }
    if (_particleSystem) {
        _particleSystem->gameObject()->SetActive(true);
        _particleSystem->Play();
    }
    engine::Quaternion fromRotation{}, toRotation{};
    if (projectileTransform && startRotationTransform && endRotationTransform) {
        // Equal x counts as right. From x 5 to x 0 the difference is 5, so the shot goes left:
        // mirrored, and turning from the end rotation to the start one.
        bool right = startPosition.x - targetPosition.x <= 0;
        projectileTransform->localScale(right ? engine::Vector3(1, 1, 1) : engine::Vector3(-1, 1, 1));
        fromRotation = right ? startRotationTransform->localRotation() : endRotationTransform->localRotation();
        toRotation = right ? endRotationTransform->localRotation() : startRotationTransform->localRotation();
        projectileTransform->localRotation(fromRotation);
    }
    _completedAction = std::move(completedAction);
    gameObject()->SetActive(true);
    // Keeping the world position makes the local position the offset from the anchor, which the
    // tween takes as its start. So the anchor must be placed before this, and the offset read
    // after it.
    transform().SetParent(anchor, true);
    _inFlight = true;

    auto* t = &transform();
    auto* body = projectileTransform;
    bool rotate = body && startRotationTransform && endRotationTransform;
    engine::Vector3 from = t->localPosition();
    // The factor 4k(1 - k) is 0 at both ends and 1 halfway. With target y 0 and heightAddValue 2,
    // an offset of (-4, 1, 0) becomes (-2, 2.5, 0) at k = 0.5 and zero at k = 1.
    float lift = flight == Flight::Direct ? 0.0f : targetPosition.y + heightAddValue;
    engine::Ref<ProjectileBase> self(this);
    _projectileMoveTween = engine::Tweens::Virtual(0, 1, duration,
                                                   [t, body, rotate, from, lift, fromRotation, toRotation](float k) {
                                                       auto p = from * (1 - k);
                                                       p.y += lift * 4 * k * (1 - k);
                                                       t->localPosition(p);
                                                       if (rotate)
                                                           body->localRotation(
                                                               engine::Quaternion::Slerp(fromRotation, toRotation, k));
                                                   })
                               .SetEase(engine::Ease::Linear)
                               .SetLink(self)
                               .OnComplete([self] {
                                   if (self) self->Landed();
                               });
    _projectileRotationTween = _projectileMoveTween;
}

void ProjectileBase::Landed() {
    _inFlight = false;
    // The member is emptied before the call, so a ReleaseProjectile from inside the callback does
    // not destroy the function being run.
    auto action = std::move(_completedAction);
    _completedAction = nullptr;
    if (action) action();
    if (gameObject()->activeSelf()) {
        transform().SetParent(nullptr, true);
        if (jumpTargetTransform) jumpTargetTransform->SetParent(nullptr, true);
    }
    if (poolElement)
        poolElement->GoBackToPool(goToPoolDelay);
    else
        gameObject()->SetActive(false);
}

// Makes a flying shot harmless without stopping it: the tween goes on to where the anchor was
// left, and Landed finds no callback but still pools the projectile.
void ProjectileBase::ReleaseProjectile() {
    _completedAction = nullptr;
    if (jumpTargetTransform) jumpTargetTransform->SetParent(nullptr, true);
}

void ProjectileBase::ResetAction() {
    if (_particleSystem) _particleSystem->gameObject()->SetActive(false);
    if (_projectileMoveTween) _projectileMoveTween.Kill();
    if (_projectileRotationTween) _projectileRotationTween.Kill();
    _inFlight = false;
    if (gameObject()->activeSelf()) {
        transform().SetParent(nullptr, true);
        if (jumpTargetTransform) jumpTargetTransform->SetParent(&transform(), true);
    }
}

// The stored callback is neither run nor cleared here; the next Launch replaces it.
void ProjectileBase::OnDisable() {
    if (_projectileMoveTween) _projectileMoveTween.Kill();
    _inFlight = false;
}

}  // namespace Projectile

ProjectileManager* ProjectileManager::Instance = nullptr;

ProjectileManager::~ProjectileManager() {
    // A destroyed duplicate must not unregister the manager in use.
    if (Instance == this) Instance = nullptr;
}

void ProjectileManager::InitTest() {
    // The first living manager wins and a later one destroys its own object; a repeated call on
    // the registered one changes nothing.
    if (Instance && Instance != this && Instance->IsAlive()) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
}

Projectile::ProjectileBase* ProjectileManager::GetNextProjectile(GameObjectPoolID id) const {
    auto* go = detail::TakeFromPool(id);
    return go ? go->GetComponent<Projectile::ProjectileBase>() : nullptr;
}

namespace {
Projectile::ProjectileBase* TakeShot(GameObjectPoolID id) {
    auto* p = ProjectileManager::Instance ? ProjectileManager::Instance->GetNextProjectile(id) : nullptr;
    if (!p) base::LogWarning("[ProjectileAttackNoPlayer] No projectile of " + std::string(base::EnumName(id)) +
                             " to shoot; the shot is skipped.");
    return p;
}
}  // namespace

void ProjectileAttackNoPlayer::Shot(engine::Vector3 spawnPoint, engine::Vector3 targetPosition,
                                    MultiDamageType multiDamageType, float damage, float radius, Teams team) {
    auto* p = TakeShot(projectileType);
    if (!p) return;
    detail::PlayAudio(shotAudio);
    // Copied to a local so that the callback captures values and not this component, which may be
    // gone at landing.
    float chance = criticalPercent;
    p->ShotToTarget(spawnPoint, targetPosition, [=] {
        if (auto* area = MultiDamageManager::Instance)
            area->MultiDamageAction(multiDamageType, targetPosition, radius, damage, team, chance);
    });
}

void ProjectileAttackNoPlayer::ShotDirect(engine::Vector3 spawnPoint, engine::Vector3 targetPosition,
                                          MultiDamageType multiDamageType, float damage, float radius, Teams team) {
    auto* p = TakeShot(projectileType);
    if (!p) return;
    detail::PlayAudio(shotAudio);
    float chance = criticalPercent;
    p->ShotToTargetDirect(spawnPoint, targetPosition, [=] {
        if (auto* area = MultiDamageManager::Instance)
            area->MultiDamageAction(multiDamageType, targetPosition, radius, damage, team, chance);
    });
}

void ProjectileAttackNoPlayer::ShotForEnemy(engine::Vector3 spawnPoint, Interface::ITarget* target, float damage) {
    if (!target) return;
    auto* p = TakeShot(projectileType);
    if (!p) return;
    detail::PlayAudio(shotAudio);
    float chance = criticalPercent;
    // Held as a Ref because the fighter may be gone before the landing; the callback tests it,
    // then its health.
    engine::Ref<CharacterBase> victim(target->GetCharacterBase());
    auto* hitPoint = target->GetProjectileHitPointTransform();
    p->ShotToTarget(spawnPoint, hitPoint ? hitPoint : &victim->transform(), [victim, damage, chance] {
        if (victim && victim->health) victim->health->TakeDamage(damage, chance);
    });
    target->AddProjectile(p);
}

}  // namespace Game::Scripts::QuarryRaiders::FightSystem
