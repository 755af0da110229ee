#pragma once
// A small string-keyed state machine: one state object per behaviour, entered
// and left by name. The first registration of a name wins, so a pooled
// character that registers its states again on reuse keeps its first objects.
#include <any>
#include <map>
#include <memory>
#include <string>

namespace Game::Scripts::QuarryRaiders::FightSystem {
class CharacterBase;
}

namespace Game::Scripts::QuarryRaiders::FightSystem::StateMachine {

class StateMachineController;

class StateController {
public:
    StateController(CharacterBase* character, StateMachineController* machine, bool canExit)
        : StateMachineController_(machine), CanExit(canExit), CharacterBase_(character) {}
    virtual ~StateController() = default;

    virtual void Enter(const std::any& data) = 0;
    // A state overrides the steps it acts in; the others do nothing.
    virtual void HandleInput() {}
    virtual void LogicUpdate() {}
    virtual void PhysicsUpdate() {}
    virtual void Exit() {}

    StateMachineController* StateMachineController_;
    bool CanExit;
    CharacterBase* CharacterBase_;
};

class StateMachineController {
public:
    StateController* CurrentStateController = nullptr;
    std::map<std::string, std::unique_ptr<StateController>> states;

    void AddState(const std::string& name, std::unique_ptr<StateController> state);
    void Initialize(const std::string& startingState);
    bool TryChangeState(const std::string& key, const std::any& data);
    StateController* GetState(const std::string& name) const;
};

}  // namespace Game::Scripts::QuarryRaiders::FightSystem::StateMachine
