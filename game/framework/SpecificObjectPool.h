#pragma once
// Registered for LevelLoadCall like the other pools; holds nothing itself.
#include "engine/Component.h"
#include "game/framework/EventArgs.h"

class SpecificObjectPool : public engine::Component {
public:
    void Initialize();
    void ResetPool(const EventArgsPtr&) {}
};
