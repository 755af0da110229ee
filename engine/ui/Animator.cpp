/*
 * Keeps a named current state, typed parameters and pending triggers. A trigger with a declared
 * transition changes the state immediately, while one without waits in _pending until it is reset.
 * Play and transitions both go through Enter, so currentState and stateHistory change together.
 */
#include "engine/ui/Animator.h"

#include "base/History.h"

#include <algorithm>

namespace engine {

void Animator::SetTrigger(const std::string& name) {
    base::AppendBounded(triggerHistory, name);
    if (auto it = transitions.find(name); it != transitions.end()) {
        Enter(it->second);  // consumed at once
        return;
    }
    // A waiting trigger is held once however often it is set, so a single erase clears it;
    // triggerHistory still receives each call.
    if (std::find(_pending.begin(), _pending.end(), name) == _pending.end()) _pending.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) { std::erase(_pending, name); }

bool Animator::IsTriggerSet(const std::string& name) const {
    return std::find(_pending.begin(), _pending.end(), name) != _pending.end();
}

bool Animator::GetBool(const std::string& name) const {
    auto it = bools.find(name);
    return it != bools.end() && it->second;
}

int Animator::GetInteger(const std::string& name) const {
    auto it = integers.find(name);
    return it == integers.end() ? 0 : it->second;
}

float Animator::GetFloat(const std::string& name) const {
    auto it = floats.find(name);
    return it == floats.end() ? 0.0f : it->second;
}

void Animator::Play(const std::string& stateName) { Enter(stateName); }

void Animator::Enter(const std::string& state) {
    currentState = state;
    base::AppendBounded(stateHistory, state);
}

}  // namespace engine
