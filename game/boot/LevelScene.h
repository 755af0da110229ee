#pragma once
// The content of a level scene: the lane with its battle managers, the user
// interface, the level's own managers (level choice, waves, flow, skills, the
// falling chest) and the references between them. The scene's root starts
// every component through IInitializable in hierarchy order: the lane first,
// then the display and the panels, the level managers last, so that the wave
// manager's first gold update reaches the spawn cards.
namespace engine {
class GameObject;
}

namespace Game::Scripts::Framework::Boot {

void BuildLevel(engine::GameObject& root);

}  // namespace Game::Scripts::Framework::Boot
