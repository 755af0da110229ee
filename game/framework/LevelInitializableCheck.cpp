#include "game/framework/LevelInitializableCheck.h"

#include "engine/GameObject.h"
#include "game/framework/IInitializable.h"

void LevelInitializableCheck::LevelInitialized() {
    for (IInitializable* component : gameObject()->GetComponentsInChildren<IInitializable>(true)) component->Initialize();
}
