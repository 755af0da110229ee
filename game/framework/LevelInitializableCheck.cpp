#include "game/framework/LevelInitializableCheck.h"

#include <exception>

#include "base/Errors.h"
#include "base/Log.h"
#include "engine/GameObject.h"
#include "game/framework/IInitializable.h"

void LevelInitializableCheck::LevelInitialized() {
    for (IInitializable* component : gameObject()->GetComponentsInChildren<IInitializable>(true)) {
        // One component failing to start must not leave the rest of the scene unstarted.
        try {
            component->Initialize();
        } catch (...) {
            base::LogError("[LevelInitializableCheck] A component failed to initialize: " +
                           base::DescribeException(std::current_exception()));
        }
    }
}
