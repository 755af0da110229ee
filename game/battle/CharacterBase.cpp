/*
 * Carries a fighter through its life as a pooled object. Initialize binds it to its data rows and
 * parts, SpawnAction places it, and SpawnedCompleted makes it active; a blue fighter then joins
 * the battle at once, a red one through SpawnColliderContact. OnDie or one of the delayed
 * force-close calls ends that life, and ResetAction clears what it left behind. State changes go
 * through SetState, whose lock keeps a stunned fighter from being moved to another state by
 * ordinary requests.
 */
#include "game/battle/CharacterBase.h"

#include <cmath>

#include "base/Log.h"
#include "engine/Random.h"
#include "engine/physics/Physics.h"
#include "engine/ui/ParticleBurst.h"
#include "game/battle/Attacks.h"
#include "game/battle/BattleServices.h"
#include "game/battle/CharacterAnimationController.h"
#include "game/battle/CharacterManager.h"
#include "game/battle/CharacterStateManager.h"
#include "game/battle/Health.h"
#include "game/battle/Projectiles.h"
#include "game/battle/TeamBoosterManager.h"
#include "game/framework/DataManager.h"
#include "game/framework/GameObjectPoolingManager.h"
#include "game/framework/data/CharacterCardDataContainer.h"

namespace Game::Scripts::QuarryRaiders::FightSystem {

using namespace StateMachine::CharacterState;

bool IsBossType(CharacterType type) {
    return type == CharacterType::RedBoss1 || type == CharacterType::RedBoss2 || type == CharacterType::RedBoss3 ||
           type == CharacterType::RedBoss4;
}

// Before Initialize there is no data row, so the fighter belongs to neither team and the team
// checks below do not match it.
Teams CharacterBase::team() const { return characterInformation ? characterInformation->team : Teams::NoTeam; }

// Hands out the hit points in turn, without looking at the position passed in, so successive
// callers are spread over them. From a counter of 0 with three points, the next calls return
// indices 1, 2 and 0.
engine::Transform* CharacterBase::GetNearestHitPoint(engine::Vector3) {
    if (hitPoints.empty()) {
        // An object template without hit points is an authoring error; its own
        // position is the only sensible place to walk to.
        if (!_loggedNoHitPoints) {
            // Logged once per object, since callers may ask again and again.
            _loggedNoHitPoints = true;
            base::LogError("[CharacterBase] " + gameObject()->name + " has no hit points; its own position is used.");
        }
        return &transform();
    }
    ++pointCounter;
    return hitPoints[static_cast<std::size_t>(pointCounter) % hitPoints.size()];
}

Interface::IDamageable* CharacterBase::GetIDamageable() { return health; }

// Needs a health component; unlike most other uses of `health` here, this one does not test for
// null.
bool CharacterBase::HealthAliveSlow() const { return health->Alive(); }

void CharacterBase::AddProjectile(Projectile::ProjectileBase* projectile) { projectiles.emplace_back(projectile); }

// Runs again when a pooled object is reused. Passing None keeps the type already set on the
// object.
void CharacterBase::Initialize(CharacterType newCharacterType) {
    if (newCharacterType != CharacterType::None) characterType = newCharacterType;
    // One-time wiring: connecting the pool signal again on each reuse would make a single return
    // to the pool run the reset several times.
    if (!_initializeCompleted) {
        _initializeCompleted = true;
        if (health) health->OnDie = [this] { OnDie(); };
        StateMachine = std::make_unique<StateMachine::StateMachineController>();
        if (gameObjectPoolElement) gameObjectPoolElement->onGoBackToPoolAction.Connect([this] { GoToPoolOtherAction(); });
    }
    auto* data = detail::Data();
    // This points into the container's row and is not a copy, so the table has to stay in place
    // while the fighter uses it.
    characterInformation = &data->characterInformationDataContainer->GetCharacterInformation(characterType);
    if (!characterInformation->meleeCharacter) {
        if (auto* ranged = GetComponent<ProjectileAttack>()) ranged->projectileType = characterInformation->projectileType;
    }
    characterUpgradeData = &data->characterUpgradeDataContainer->GetCharacterUpgradeData(characterType);
    if (characterAttackSystem) characterAttackSystem->Initialize(this);
    if (health) health->Initialize(this);
    if (characterStateManager) characterStateManager->Initialize(this);
    if (characterAnimationController) characterAnimationController->Initialize(this);
    // Comes after the parts have been given their owner: the animation controller, for one, needs
    // it to choose a theme skin during the reset.
    ResetAction();
    StateAdded();
    ApplySkin();
}

void CharacterBase::ApplySkin() {
    if (team() != Teams::Blue || !characterAnimationController) return;
    auto* data = detail::Data();
    if (!data || !data->characterCardDataContainer) return;
    const auto* card = data->characterCardDataContainer->GetCharacterCardData(characterType);
    if (!card) return;
    std::string skin = card->characterSkinName;
    if (!card->characterSkins.empty()) {
        int stage = characterUpgradeData ? characterUpgradeData->GetEvolveLevel() : 0;
        // Clamped at both ends: with three skins, stage 9 gives index 2 and stage -1 gives index
        // 0. The check for an empty list above keeps size() - 1 from wrapping around.
        std::size_t i = std::min(static_cast<std::size_t>(std::max(stage, 0)), card->characterSkins.size() - 1);
        skin = card->characterSkins[i];
    }
    characterAnimationController->SetSkin(skin);
}

// States are registered under their enum names, the same keys SetState looks up. The boss variant
// differs in the walking state alone.
void CharacterBase::AddStandardStates(bool bossWalk) {
    auto* m = StateMachine.get();
    using base::EnumName;
    m->AddState(EnumName(CharacterStates::Idle), std::make_unique<StandardIdleStateController>(this, m, true));
    if (bossWalk)
        m->AddState(EnumName(CharacterStates::GoToTarget), std::make_unique<BossGoToTargetStateController>(this, m, true));
    else
        m->AddState(EnumName(CharacterStates::GoToTarget), std::make_unique<StandardGoToTargetStateController>(this, m, true));
    m->AddState(EnumName(CharacterStates::Attack), std::make_unique<StandardAttackStateController>(this, m, true));
    m->AddState(EnumName(CharacterStates::Stun), std::make_unique<StandardStunStateController>(this, m, true));
    m->AddState(EnumName(CharacterStates::Die), std::make_unique<StandardDieStateController>(this, m, true));
    // Idle has to be registered before the machine is started in it.
    m->Initialize(EnumName(CharacterStates::Idle));
}

void CharacterBase::SpawnAction(engine::Vector3 targetPosition) {
    // Stops a rise left from an earlier spawn, which would otherwise keep writing the height.
    if (spawnTween) spawnTween.Kill();
    if (characterInformation && characterInformation->spawnAnimationActive) {
        // The fighter starts 2 below the target and rises to 0.5 above it in half a second: for a
        // target height of 1, from -1 to 1.5. SpawnedCompleted waits for the end, so the fighter
        // is not yet active on the way up.
        transform().position(targetPosition - engine::Vector3(0, 2, 0));
        if (characterAnimationController)
            characterAnimationController->PlayAnimation(characterInformation->spawnAnimation, false);
        auto* t = &transform();
        engine::Ref<CharacterBase> self(this);
        spawnTween = engine::Tweens::To([t] { return t->position().y; },
                                        [t](float y) {
                                            auto p = t->position();
                                            p.y = y;
                                            t->position(p);
                                        },
                                        targetPosition.y + 0.5f, 0.5f)
                         .SetEase(engine::Ease::OutCubic)
                         .SetLink(self)
                         .OnComplete([self] {
                             if (self) self->SpawnedCompleted();
                         });
        return;
    }
    transform().position(targetPosition + engine::Vector3(0, 2, 0));
    SpawnedCompleted();
    if (team() == Teams::Red && Rb) {
        // The push is given after SpawnedCompleted has made the body non-kinematic, so that
        // physics can act on it.
        Rb->velocity(characterInformation->characterType == CharacterType::RedBoss1 ? engine::Vector3(-3, 1, 0)
                                                                                     : engine::Vector3(-1.25f, 0, 0));
    }
}

void CharacterBase::SpawnedCompleted() {
    if (auto* manager = CharacterManager::Instance)
        goToOutSidePosition = team() == Teams::Blue ? manager->blueTeamOutSidePoint : manager->redTeamOutSidePoint;
    if (Rb) Rb->isKinematic = false;
    active = true;
    die = false;
    if (characterStateManager) characterStateManager->SpawnedCharacter();
    if (team() == Teams::Blue) {
        // A red fighter is not announced here; its join comes with SpawnColliderContact.
        CharacterManagerSystemJoin();
        if (health) health->ShieldActiveChange(TeamBoosterManager::DataFor(Teams::Blue).shieldBoosterActive);
    }
    BuffCheck();
}

void CharacterBase::CharacterManagerSystemJoin() {
    if (team() == Teams::Red) {
        gameObject()->layer = engine::LayerMask::NameToLayer("RedTeam");
        if (characterStateManager) characterStateManager->CharacterActive();
    } else {
        gameObject()->layer = engine::LayerMask::NameToLayer("BlueTeam");
    }
    // Raised after the layer is set, so listeners already find the fighter on its team's layer.
    detail::Raise(EventTypes::CharacterSpawn, std::make_shared<CharacterBaseArgs>(this));
}

void CharacterBase::SpawnColliderContact() {
    // A contact before the spawn has completed or after death is ignored.
    if (!die && active) CharacterManagerSystemJoin();
}

void CharacterBase::BuffCheck() {
    if (team() != Teams::Blue || !buffVfxParticleSystem) return;
    // Read afresh at each spawn, so a fighter that arrives while the buff runs shows the effect
    // too.
    bool on = TeamBoosterManager::Instance && TeamBoosterManager::Instance->blueTeamBoosterData.buffActive;
    auto* vfx = buffVfxParticleSystem->gameObject();
    if (on) {
        vfx->SetActive(true);
        buffVfxParticleSystem->Play();
    } else {
        buffVfxParticleSystem->Stop();
        vfx->SetActive(false);
    }
}

// Returns false and changes nothing when the state is already active, the lock is on, there is no
// machine, or the machine refuses. `activeState` is updated after the machine has agreed, so it
// still holds the old state while the change runs.
bool CharacterBase::SetState(CharacterStates state, const std::any& data) {
    if (state == activeState || lockState || !StateMachine) return false;
    if (!StateMachine->TryChangeState(base::EnumName(state), data)) return false;
    activeState = state;
    OnStateChanged(state);
    return true;
}

void CharacterBase::LockStateTo(CharacterStates state, const std::any& data) {
    SetState(state, data);
    // The lock is set even if the change was refused, for instance because the fighter was in that
    // state already.
    lockState = true;
}

void CharacterBase::UnlockStateTo(CharacterStates state, const std::any& data) {
    lockState = false;
    SetState(state, data);
}

void CharacterBase::UnlockAndLockStateTo(CharacterStates state, const std::any& data) {
    // Opens the lock for this one change and closes it again, so a fighter locked in one state can
    // be moved to another.
    lockState = false;
    SetState(state, data);
    lockState = true;
}

void CharacterBase::StunStartAction(float duration) {
    // The target is dropped before the state changes, so the stun does not begin with an old one.
    Target.Reset();
    if (characterStateManager) characterStateManager->StunAction();
    UnlockAndLockStateTo(CharacterStates::Stun, duration);
}

void CharacterBase::StunEndAction() { UnlockStateTo(CharacterStates::Idle); }

void CharacterBase::JumpToCharacter(engine::Vector3 jumpForce, float) {
    if (!jumpable || die || !active || !Rb) return;
    // The sign of the given x is discarded: blue fighters go towards negative x and the others
    // towards positive. An x of 2 or -2 sends a blue one off at -2.
    float x = std::fabs(jumpForce.x);
    Rb->velocity(engine::Vector3(team() == Teams::Blue ? -x : x, jumpForce.y, jumpForce.z));
}

float CharacterBase::GetCharacterDamage() const {
    if (!characterInformation) return 0;
    return GetCharacterDamage(UpgradeLevel());
}

// Upgrades and the flat bonus are added before the multiplier applies. Attack 10, 2 per upgrade at
// level 3, a bonus of 4 and a multiplier of 1.5 give 1.5 * (10 + 6 + 4) = 30.
float CharacterBase::GetCharacterDamage(int upgradeLevel) const {
    if (!characterInformation) return 0;
    // A fighter that is not blue, even one without a team, takes the red team's values.
    const auto& d = TeamBoosterManager::DataFor(team() == Teams::Blue ? Teams::Blue : Teams::Red);
    float upgrade = characterUpgradeData ? characterUpgradeData->damageAddAmount * static_cast<float>(upgradeLevel) : 0.0f;
    return d.damageMultiplier * (characterInformation->attackDamage + upgrade + static_cast<float>(d.damageAddValue));
}

// A look-up of a built key in the stored preferences: an attack asks it once per hit.
int CharacterBase::UpgradeLevel() const { return characterUpgradeData ? characterUpgradeData->GetUpgradeLevel() : 0; }

void CharacterBase::ReleaseProjectiles() {
    // The list is moved out first, so a release that touches `projectiles` cannot disturb the
    // loop. The clear() guarantees an empty list, since a moved-from vector may hold anything.
    auto flying = std::move(projectiles);
    projectiles.clear();
    for (auto& p : flying)
        if (p) p->ReleaseProjectile();
}

void CharacterBase::ResetAction() {
    // Goes up with each reset and is not cleared here, so a remembered value can tell a reused
    // object from its earlier life.
    ++lifeSerial;
    lockedCharacterCount = 0;
    if (characterAttackSystem) characterAttackSystem->ResetAction();
    if (characterStateManager) characterStateManager->ResetAction();
    if (characterAnimationController) characterAnimationController->ResetAction();
    if (health) health->ResetAction();
    if (spawnTween) spawnTween.Kill();
    goToPoolDisposable.Dispose();
    // A reset also cancels a pending force close, so that it does not strike the next fighter to
    // use this object.
    if (forceCloseWaitDisposable) forceCloseWaitDisposable.Kill();
    stun = false;
    // `die` is left as it is; SpawnedCompleted clears it for the next life.
    active = false;
    if (Collider) Collider->enabled(true);
    if (Rb) {
        // Motion is cleared along with physics, so the next spawn does not inherit the old
        // velocity when the body becomes non-kinematic again.
        Rb->velocity(engine::Vector3::zero());
        Rb->isKinematic = true;
    }
    Target.Reset();
    ReleaseProjectiles();
    gameObject()->layer = engine::LayerMask::NameToLayer("Default");
    if (buffVfxParticleSystem) buffVfxParticleSystem->gameObject()->SetActive(false);
}

void CharacterBase::GoToPoolOtherAction() { ResetAction(); }

void CharacterBase::SetTarget(Interface::ITarget* target) {
    // A null target and a target without a character both count as no character, so either is
    // ignored while there is no current target. Otherwise the state manager is told; this method
    // does not write `Target` itself.
    CharacterBase* proposed = target ? target->GetCharacterBase() : nullptr;
    if (proposed == Target.Get()) return;
    if (characterStateManager) characterStateManager->TargetSet(target);
}

void CharacterBase::OnDie() {
    if (die) return;
    // Set before anything else, so a second report of the same death, even one raised by the steps
    // below, returns at once.
    die = true;
    if (Rb) {
        Rb->velocity(engine::Vector3::zero());
        Rb->isKinematic = true;
    }
    // A dead body must not take part in further contacts; ResetAction turns the collider on again.
    if (Collider) Collider->enabled(false);
    ReleaseProjectiles();
    if (characterStateManager) characterStateManager->DieAction();
    detail::Raise(EventTypes::CharacterDie, std::make_shared<CharacterBaseArgs>(this));
    CloseGameObject(0.15f);
}

// Deactivates at once whatever delay is passed, and does not hand the object back; GoToPool does
// that.
void CharacterBase::CloseGameObject(float) { gameObject()->SetActive(false); }

void CharacterBase::GoToPool() {
    if (gameObjectPoolElement) gameObjectPoolElement->GoBackToPool(0);
}

void CharacterBase::PlayDeathBurst() {
    if (!characterInformation) return;
    auto where = deadParticlePosition ? deadParticlePosition->position() : transform().position();
    detail::PlayParticle(characterInformation->dieParticlePoolID, where, characterInformation->dieParticleScale);
}

void CharacterBase::ForceCloseCharacter() {
    // Both force-close methods share this handle, so the latest request replaces a pending one.
    if (forceCloseWaitDisposable) forceCloseWaitDisposable.Kill();
    // Gives 0.75 to 0.9 s, so fighters closed together burst at slightly different moments.
    float wait = 0.75f + engine::Random::Range(0.0f, 0.15f);
    engine::Ref<CharacterBase> self(this);
    forceCloseWaitDisposable = engine::Tweens::DelayedCall(wait, [self] {
                                   if (!self) return;
                                   // The burst needs the fighter's position and data row, so it
                                   // plays before the object is reset and given back.
                                   self->PlayDeathBurst();
                                   self->ResetAction();
                                   self->GoToPool();
                               }).SetLink(self);
}

void CharacterBase::ForceCloseCharacterByBlueTeam(float waitTime, int addGoldValue) {
    if (forceCloseWaitDisposable) forceCloseWaitDisposable.Kill();
    engine::Ref<CharacterBase> self(this);
    // The gold is raised when the wait ends, not when the call is made: if a reset cancels the
    // wait, neither the gold nor the burst happens.
    forceCloseWaitDisposable = engine::Tweens::DelayedCall(waitTime, [self, addGoldValue] {
                                   if (!self) return;
                                   auto* c = self.Get();
                                   auto where = c->deadParticlePosition ? c->deadParticlePosition->position()
                                                                        : c->transform().position();
                                   detail::PlayParticle(ParticlePoolID::GoldParticle, where, 0.6f);
                                   c->PlayDeathBurst();
                                   detail::Raise(EventTypes::CurrencyEarned, std::make_shared<CurrencyArgs>(0, addGoldValue));
                                   c->ResetAction();
                                   c->GoToPool();
                               }).SetLink(self);
}


}  // namespace Game::Scripts::QuarryRaiders::FightSystem
