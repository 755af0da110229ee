#pragma once
// Scene switching. The manager scene stays loaded; exactly one content scene
// (the main menu or a level scene) sits beside it. A switch loads the small
// loader scene, whose LevelLoader asks the LevelManager asset which content
// scene comes next, unloads the previous one, loads the next one and unloads
// the loader scene again 0.2 s later.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/EnumNames.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"

enum class LevelTypes : std::int32_t { None = 0, Scene = 1, Prefab = 2 };

constexpr auto EnumNames(LevelTypes) { return base::SequentialNames<LevelTypes>("None", "Scene", "Prefab"); }

struct SceneReference {
    std::string scenePath;  // the registered scene name
};

class LevelLoader;

// The authored level-order asset; one per run.
class LevelManager {
public:
    // The scenes every run has besides the authored content scenes.
    static constexpr char kManagerScene[] = "ManagerScene";
    static constexpr char kLoaderScene[] = "LevelLoaderScene";
    static constexpr char kEmptyScene[] = "EmptyScene";  // the bootstrap scene
    // The main menu's name when the asset names none.
    static constexpr char kMainMenuScene[] = "MainMenuScene";
    static constexpr float kLoaderUnloadDelay = 0.2f;

    LevelTypes levelType = LevelTypes::Scene;
    SceneReference MainMenuScene;
    SceneReference managerScene;
    std::vector<SceneReference> scenes;
    bool useManagerSceneLightingSettings = false;
    std::int32_t levelId = 0;
    engine::Ref<LevelLoader> levelLoader;

    void Initialize();
    void LoadLevel();
    std::int32_t LevelId() const { return levelId; }
    LevelTypes LevelType() const { return levelType; }

    static std::shared_ptr<LevelManager> FromJson(const nlohmann::ordered_json& j);
};

// Component of the loader scene. Created once per switch.
class LevelLoader : public engine::Component {
public:
    std::shared_ptr<LevelManager> levelManager;

    void Awake() override;

    // Entry points kept for scene wiring; the level manager starts the routines itself.
    void LoadLevel(const SceneReference& scene, engine::LoadSceneMode mode, std::function<void()> completion);
    void UnloadLevel();

    // Runs on a manager-scene component when there is one, so that a content scene
    // slower to load than the loader scene lives still reports its completion.
    static engine::Routine LoadRoutine(SceneReference scene, engine::LoadSceneMode mode, std::function<void()> completion);
    engine::Routine UnloadRoutine();
};
