#pragma once
// Stops game time while an advertisement covers the screen.
// Starts with the registry; the service work joins it later.
#include "engine/Component.h"

class GameStateManager : public engine::Component {
public:
    void Initialize();
};
