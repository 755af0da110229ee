#pragma once
// The backend client as live operations reach it: the composition root answers
// their IBackendClient over the client core's facade, and gives the client core
// the game's attribution manager (device identifiers, attribution, vendor id).
#include <string>

namespace engine {
class GameObject;
class Component;
}  // namespace engine

namespace Game::Scripts::Framework::Boot {

// Installs both in the current world: from now on live operations' reports go
// to the facade and the client core's login asks the registry's attribution
// manager for the device identifiers.
void UseBackendClient();

// The manager scene's runner component, with the game id of the run settings.
engine::Component* MakeTavroApiRunner(engine::GameObject& object);

}  // namespace Game::Scripts::Framework::Boot
