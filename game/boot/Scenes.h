#pragma once
// The game's scenes as builder functions. Each builder holds what exists of its
// scene; a part whose component belongs in a scene adds it in that builder
// (Scenes.cpp): managers of the manager scene as rows of the manager table,
// the manager scene's user interface below its menu object, a content scene's
// panels and controllers below the scene's root.
namespace engine {
class Scene;
}  // namespace engine

namespace Game::Scripts::Framework::Boot {

// Registers the manager, loader, main-menu and bootstrap scenes and one level
// scene per entry of the level order (GameAssets::Current().levelManager).
// Call after the assets are filled and before loading the manager scene.
void RegisterGameScenes();

void BuildManagerScene(engine::Scene scene);
void BuildLoaderScene(engine::Scene scene);
void BuildMainMenuScene(engine::Scene scene);
void BuildLevelScene(engine::Scene scene);
void BuildEmptyScene(engine::Scene scene);

}  // namespace Game::Scripts::Framework::Boot
