#pragma once
// The game's scenes as builder functions. Each builder holds what exists of
// its scene so far; the parts that add components to a scene add them in the
// builder's body (Scenes.cpp), below the marked places.
#include <string>

namespace engine {
class Engine;
class GameObject;
class Scene;
}  // namespace engine

namespace GameScenes {

inline constexpr char kManagerScene[] = "ManagerScene";
inline constexpr char kLoaderScene[] = "LevelLoaderScene";
inline constexpr char kMainMenuScene[] = "MainMenuScene";
inline constexpr char kEmptyScene[] = "EmptyScene";

// Registers the manager, loader, main-menu and bootstrap scenes and one level
// scene per entry of the level order (GameAssets::Current().levelManager).
// Call after the assets are filled and before loading "ManagerScene".
void RegisterGameScenes(engine::Engine& engine);

void BuildManagerScene(engine::Scene scene);
void BuildLoaderScene(engine::Scene scene);
void BuildMainMenuScene(engine::Scene scene);
void BuildLevelScene(engine::Scene scene);
void BuildEmptyScene(engine::Scene scene);

}  // namespace GameScenes
