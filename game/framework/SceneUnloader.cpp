#include "game/framework/SceneUnloader.h"

#include <string>
#include <vector>

#include "engine/SceneManager.h"
#include "game/framework/LevelLoader.h"
#include "game/framework/MainManager.h"

void SceneUnloader::Start() { StartCoroutine(Run()); }

engine::Routine SceneUnloader::Run() {
    bool managerLoaded = false;
    std::vector<std::string> others;
    for (const engine::Scene& scene : engine::SceneManager::GetLoadedScenes()) {
        const std::string name = scene.name();
        if (name == LevelManager::kManagerScene)
            managerLoaded = true;
        else if (name != LevelManager::kEmptyScene)
            others.push_back(name);
    }
    for (const std::string& name : others) {
        auto unload = engine::SceneManager::UnloadSceneAsync(name);
        co_await *unload;
    }
    if (!managerLoaded) {
        auto load = engine::SceneManager::LoadSceneAsync(LevelManager::kManagerScene, engine::LoadSceneMode::Additive);
        co_await *load;
    }
    // The registry starts itself when its scene is built; the call here only
    // covers a registry that has not, so the start-up never runs twice.
    if (MainManager::Instance && !MainManager::Instance->IsInitialized()) MainManager::Instance->Initialize();
    engine::SceneManager::UnloadSceneAsync(LevelManager::kEmptyScene);
}
