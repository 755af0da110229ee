#pragma once
// The main menu's frame as the scene is built with it. Every button a player
// presses is an engine::Button below the returned roots.
#include "engine/GameObject.h"

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

class MmNavBar;

// The bar with its five buttons, each with its active, inactive and locked
// looks and an unlock-level text; the buttons know the bar, their panel slots
// are empty, and the home button starts active. The scene fills the slots.
MmNavBar* BuildMmNavBar(engine::Transform* parent);

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
