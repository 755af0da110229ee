#pragma once
// The per-character AI: on every physics step it decides whether to attack the
// current target, walk to it, walk off the lane or stand idle, and it moves the
// body. Targets are proposed from outside; TargetSet decides whether to switch.
#include <any>

#include "engine/Component.h"
#include "engine/Math.h"
#include "game/battle/StateMachine.h"

namespace Game::Scripts::QuarryRaiders::FightSystem {

class CharacterBase;
namespace Interface {
class ITarget;
}

class CharacterStateManagerBase : public engine::Component {
public:
    CharacterBase* CharacterBase_ = nullptr;
    virtual void Initialize(CharacterBase* characterBase) { CharacterBase_ = characterBase; }
    virtual void CharacterActive() {}
    virtual void StunAction() {}
    virtual void TargetSet(Interface::ITarget*) {}
    virtual void SpawnedCharacter() {}
    virtual void ResetAction() {}
    virtual void DieAction() {}
};

class StandardCharacterStateManager : public CharacterStateManagerBase {
public:
    bool updateActive = true;
    float distanceToTarget = 0;
    float attackRange = 0;
    float moveSpeed = 0;
    engine::Vector3 direction{};
    engine::Transform* targetMovePoint = nullptr;
    bool lockedEnemy = false;
    float _speedModifier = 1;
    float outSideLimitDistance = 2;

    void Initialize(CharacterBase* characterBase) override;
    void CharacterActive() override { _speedModifier = 1; }
    void StunAction() override;
    void TargetSet(Interface::ITarget* target) override;
    void SpawnedCharacter() override;
    void ResetAction() override;
    void DieAction() override;

    // One physics step of the AI (run from FixedUpdate while subscribed).
    void UpdateAction();
    void FixedUpdate() override;

private:
    void MoveToTarget(engine::Transform* point);
    void CheckOutSideDistance();
    bool _subscribed = false;  // the physics-step subscription really runs
};

namespace StateMachine::CharacterState {

class StandardIdleStateController : public StateController {
public:
    using StateController::StateController;
    engine::TimerHandle waitDisposable;
    void Enter(const std::any& data) override;
    void Exit() override { waitDisposable.Dispose(); }
};

class StandardGoToTargetStateController : public StateController {
public:
    using StateController::StateController;
    void Enter(const std::any& data) override;
};

class BossGoToTargetStateController : public StateController {
public:
    using StateController::StateController;
    engine::TimerHandle waitDisposable;
    void Enter(const std::any& data) override;
    void Exit() override { waitDisposable.Dispose(); }
};

class StandardAttackStateController : public StateController {
public:
    using StateController::StateController;
    void Enter(const std::any& data) override;
    void Exit() override;
};

class StandardStunStateController : public StateController {
public:
    using StateController::StateController;
    engine::TimerHandle waitDisposable;
    void Enter(const std::any& data) override;
    void Exit() override;
};

class StandardDieStateController : public StateController {
public:
    using StateController::StateController;
    void Enter(const std::any& data) override;
};

}  // namespace StateMachine::CharacterState
}  // namespace Game::Scripts::QuarryRaiders::FightSystem
