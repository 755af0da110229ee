#pragma once
// Wraps the localization package: starts it, restores the player's language and
// looks texts up by key.
#include "base/Task.h"
#include "engine/Component.h"

namespace Game::Scripts::SDK::Localization {

class GameLocalizationManager : public engine::Component {
public:
    // Asynchronous: the package starts in the background; the start-up sequence awaits it.
    base::Task<void> Initialize();
};

}  // namespace Game::Scripts::SDK::Localization
