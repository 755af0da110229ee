/*
 * Switches between named states by leaving the current one, storing the new one and then entering
 * it. The map owns the states, and the current state is a plain pointer into it, so a state in use
 * must not be removed from the map.
 */
#include "game/battle/StateMachine.h"

namespace Game::Scripts::QuarryRaiders::FightSystem::StateMachine {

void StateMachineController::AddState(const std::string& name, std::unique_ptr<StateController> state) {
    states.try_emplace(name, std::move(state));
}

// Unlike TryChangeState this ignores CanExit, so it can force a restart out of a locked state.
// Enter receives an empty value, which a starting state must accept.
void StateMachineController::Initialize(const std::string& startingState) {
    auto* next = GetState(startingState);
    if (!next) return;
    if (CurrentStateController) CurrentStateController->Exit();
    CurrentStateController = next;
    CurrentStateController->Enter(std::any{});
}

bool StateMachineController::TryChangeState(const std::string& key, const std::any& data) {
    // Both refusals come before Exit, so a failed change leaves the current state running
    // untouched. Naming the current state is allowed and makes it exit and enter again.
    auto* next = GetState(key);
    if (!next) return false;
    if (CurrentStateController && !CurrentStateController->CanExit) return false;
    if (CurrentStateController) CurrentStateController->Exit();
    CurrentStateController = next;
    CurrentStateController->Enter(data);
    return true;
}

StateController* StateMachineController::GetState(const std::string& name) const {
    auto it = states.find(name);
    return it == states.end() ? nullptr : it->second.get();
}

}  // namespace Game::Scripts::QuarryRaiders::FightSystem::StateMachine
