#pragma once
// Wraps the localization package: starts it, restores the player's language and
// looks texts up by key.
#include <string>

#include "base/Task.h"
#include "engine/Component.h"

namespace Game::Scripts::SDK::Localization {

class GameLocalizationManager : public engine::Component {
public:
    // The manager that initialised first; cleared when it is destroyed.
    static GameLocalizationManager* Instance;

    // Asynchronous: the package starts in the background; the start-up sequence awaits it.
    base::Task<void> Initialize();
    // The text of `key` in the selected language (the key itself until a table serves it).
    base::Task<std::string> GetStringAsync(const std::string& key);

    void OnDestroy() override;
};

}  // namespace Game::Scripts::SDK::Localization
