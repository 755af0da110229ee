#pragma once
// Test support: the main menu's two-map theme table, "Quarry" then "Desert",
// each paying 120 green and 15 purple gems (raised by its place in the cycle).
#include <memory>

#include "game/framework/data/ThemeDataContainer.h"

namespace Game::Scripts::QuarryRaiders::UI::MainMenu::fixtures {

inline std::shared_ptr<ThemeDataContainer> TwoMaps() {
    auto table = std::make_shared<ThemeDataContainer>();
    ThemeData first;
    first.themeIndex = 0;
    first.themeName = "Quarry";
    first.rewardGem1 = 120;
    first.rewardGem2 = 15;
    ThemeData second = first;
    second.themeIndex = 1;
    second.themeName = "Desert";
    table->themes = {first, second};
    return table;
}

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu::fixtures
