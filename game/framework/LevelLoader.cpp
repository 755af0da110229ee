/*
 * Picks the next content scene, swaps it for the previous one and retires the loader scene.
 * Control enters at LevelLoader::Awake, passes through LevelManager::Initialize to LoadLevel, and
 * splits there into two coroutines that do not wait for each other: LoadRoutine, which ends by
 * raising LevelLoaded, and UnloadRoutine, which ends by raising LoadSceneFinish. The choice rests
 * on the stored level preference and the requested scene type. The registry's last scene path must
 * name the content scene now in place, because the next switch unloads whatever it names.
 */
#include "game/framework/LevelLoader.h"

#include <memory>

#include "base/Log.h"
#include "engine/Preferences.h"
#include "game/framework/EventManager.h"
#include "game/framework/GameManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/SceneLoadCheck.h"
#include "game/framework/data/JsonRead.h"

namespace {

// The persistent component that owns the content-load wait.
engine::Component* LoadHost(LevelLoader* fallback) {
    // The loader's own scene goes away while a content load may still be running, so the game
    // manager is preferred as host. The result is null when there is neither a game manager nor a
    // fallback.
    if (MainManager::Instance && MainManager::Instance->gameManager) return MainManager::Instance->gameManager.Get();
    return fallback;
}

void RaiseLevelLoaded(LoadSceneType type, std::int32_t sceneCount, bool useManagerLighting) {
    // Checked when the load completes, not when it starts, since the registry may have gone in
    // between; the event is then dropped silently.
    if (!MainManager::Instance || !MainManager::Instance->eventManager) return;
    MainManager::Instance->eventManager->InvokeEvent(
        EventTypes::LevelLoaded, std::make_shared<LevelLoadedArgs>(type, 0, sceneCount, false, true, useManagerLighting));
}

}  // namespace

void LevelManager::Initialize() {
    levelId = engine::PlayerPrefs::HasKey(PrefKeys::kLevel) ? engine::PlayerPrefs::GetInt(PrefKeys::kLevel, 0) : 0;
    LoadLevel();
}

void LevelManager::LoadLevel() {
    auto loaders = engine::FindObjectsOfType<LevelLoader>(true);
    // With no loader found, the reference that Awake set stays in place.
    if (!loaders.empty()) levelLoader = engine::Ref<LevelLoader>(loaders.front());
    LevelLoader* loader = levelLoader.Get();

    if (levelType == LevelTypes::Scene && !MainManager::Instance) {
        base::LogError("[LevelManager] No registry is loaded; the loader scene cannot choose a content scene.");
    } else if (levelType == LevelTypes::Scene) {
        MainManager& registry = *MainManager::Instance;
        // Empty on the first switch, when there is no content scene to unload.
        if (!registry.LastLoadedScene().empty()) engine::SceneManager::UnloadSceneAsync(registry.LastLoadedScene());

        const std::int32_t storedLevel = engine::PlayerPrefs::GetInt(PrefKeys::kLevel, 0);
        const bool mainMenuRequested =
            registry.sceneLoadCheck && registry.sceneLoadCheck->NextLoadSceneType == LoadSceneType::MainMenuScene;
        const auto sceneCount = static_cast<std::int32_t>(scenes.size());
        const bool useLighting = useManagerSceneLightingSettings;

        SceneReference next;
        LoadSceneType nextType = LoadSceneType::MainMenuScene;
        // A main menu request counts only from stored level 1 upwards; at 0 or below a level scene
        // is loaded even then.
        if (!mainMenuRequested || storedLevel < 1) {
            // Has to come before the modulo below, which would divide by zero on an empty list.
            if (scenes.empty()) {
                base::LogError("[LevelManager] No level scenes are listed; loading the main menu instead.");
                next = MainMenuScene;
            } else {
                // A negative stored level (a bad debug write) must not index before the list.
                const std::int32_t index = ((storedLevel % sceneCount) + sceneCount) % sceneCount;
                // With 3 scenes, stored level 7 gives index 1 and -1 gives 2, so levels past the
                // end start over.
                next = scenes[static_cast<std::size_t>(index)];
                nextType = LoadSceneType::LevelScene;
            }
        } else {
            next = MainMenuScene;
        }

        registry.LastLoadedScene(next.scenePath);
        // Captures values only, because it runs after LoadLevel has returned.
        auto completion = [nextType, sceneCount, useLighting] { RaiseLevelLoaded(nextType, sceneCount, useLighting); };
        if (engine::Component* host = LoadHost(loader))
            host->StartCoroutine(LevelLoader::LoadRoutine(next, engine::LoadSceneMode::Additive, completion));
        else
            base::LogError("[LevelManager] Neither a game manager nor a loader is there to wait for " + next.scenePath);
    }
    // Reached on the error paths too, so the loader scene does not stay behind when no content
    // scene could be chosen.
    if (loader) loader->StartCoroutine(loader->UnloadRoutine());
}

std::shared_ptr<LevelManager> LevelManager::FromJson(const nlohmann::ordered_json& j) {
    auto m = std::make_shared<LevelManager>();
    detail::ReadEnum(j, "levelType", m->levelType);
    // An absent key leaves the default; a present value that is not a string throws.
    if (j.contains("MainMenuScene")) m->MainMenuScene.scenePath = j.at("MainMenuScene").get<std::string>();
    if (j.contains("managerScene")) m->managerScene.scenePath = j.at("managerScene").get<std::string>();
    detail::ReadRows(j, "scenes", m->scenes,
                      [](const nlohmann::ordered_json& s) { return SceneReference{s.get<std::string>()}; });
    detail::Read(j, "useManagerSceneLightingSettings", m->useManagerSceneLightingSettings);
    return m;
}

void LevelLoader::Awake() {
    if (!levelManager) return;
    // The loader being created is the one to use, even before its scene is listed as loaded.
    levelManager->levelLoader = engine::Ref<LevelLoader>(this);
    levelManager->Initialize();
}

void LevelLoader::LoadLevel(const SceneReference& scene, engine::LoadSceneMode mode, std::function<void()> completion) {
    LoadHost(this)->StartCoroutine(LoadRoutine(scene, mode, std::move(completion)));
}

void LevelLoader::UnloadLevel() { StartCoroutine(UnloadRoutine()); }

// The arguments are taken by value so that they live in the coroutine frame; the caller's locals
// are gone before the load ends.
engine::Routine LevelLoader::LoadRoutine(SceneReference scene, engine::LoadSceneMode mode,
                                         std::function<void()> completion) {
    auto operation = engine::SceneManager::LoadSceneAsync(scene.scenePath, mode);
    while (!operation->isDone()) co_await engine::NextFrame();
    if (completion) completion();
}

engine::Routine LevelLoader::UnloadRoutine() {
    co_await engine::Delay(LevelManager::kLoaderUnloadDelay);
    engine::SceneManager::UnloadSceneAsync(LevelManager::kLoaderScene);
    // Comes after the fixed delay, whether or not the content scene has finished loading by then.
    if (MainManager::Instance && MainManager::Instance->eventManager) EventRunner::LoadSceneFinish();
}
