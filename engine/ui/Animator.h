#pragma once
// A state-machine animator, headless: it records the triggers and parameters
// it is given and keeps a named current state. Transitions can be declared
// (trigger -> state) so a test sees the state a trigger leads to.
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {

class Animator : public Component {
public:
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    // A trigger set and not yet consumed by a transition or reset.
    bool IsTriggerSet(const std::string& name) const;
    void SetBool(const std::string& name, bool value) { bools[name] = value; }
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value) { integers[name] = value; }
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { floats[name] = value; }
    float GetFloat(const std::string& name) const;
    void Play(const std::string& stateName);

    void AddTransition(const std::string& trigger, const std::string& toState) { transitions[trigger] = toState; }

    std::string currentState;
    float speed = 1.0f;
    std::vector<std::string> triggerHistory;  // every SetTrigger, in order (the recent ones: base/History.h)
    std::vector<std::string> stateHistory;    // every state entered, in order
    std::map<std::string, bool> bools;
    std::map<std::string, int> integers;
    std::map<std::string, float> floats;
    std::map<std::string, std::string> transitions;

private:
    void Enter(const std::string& state);
    std::vector<std::string> _pending;
};

}  // namespace engine
