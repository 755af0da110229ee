#pragma once
// Shows the backdrop of the active map theme and hides the others.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "game/framework/IInitializable.h"

class ThemeDataContainer;

namespace Game::Scripts::QuarryRaiders {

class ThemeActiveController : public engine::Component, public IInitializable {
public:
    int themeLevelCounter = 0;                // copy of the saved "ThemeLevelCounter"
    std::vector<engine::GameObject*> themes;  // one backdrop per theme index
    std::shared_ptr<ThemeDataContainer> _themeDataContainer;

    void Initialize() override { CheckTheme(); }
    void CheckTheme();
    // Advances the theme progress as a won level would and shows the result.
    void TestThemeLevel();
};

}  // namespace Game::Scripts::QuarryRaiders
