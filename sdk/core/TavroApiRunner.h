#pragma once
// The scene component that holds the game id and starts the backend facade
// when the game's attribution manager asks it to.
#include <string>

#include "engine/GameObject.h"

namespace Tavro::Api::Bootstrap {

class TavroApiRunner : public engine::Component {
public:
    // The runner's setting; the scene builder fills it (from the run settings).
    std::string gameId;

    // Starts the facade with the game's attribution manager as the device-id
    // source; fails with a missing-object error when the game has none.
    void InitTavroApi();
};

}  // namespace Tavro::Api::Bootstrap
