/*
 * Switches the scene's theme objects so that the one whose position in the list equals the active
 * theme's index is on and the others are off; the test entry advances the theme level first and
 * then refreshes the same way.
 */
#include "game/battle/ThemeActiveController.h"

#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "game/battle/BattleServices.h"
#include "game/framework/DataManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/ThemeDataContainer.h"

namespace Game::Scripts::QuarryRaiders {

void ThemeActiveController::CheckTheme() {
    if (auto* data = detail::Data()) _themeDataContainer = data->themeDataContainer;
    themeLevelCounter = engine::PlayerPrefs::GetInt(PrefKeys::kThemeLevelCounter, 0);
    // Without theme data the objects keep their present state; only the counter has been
    // refreshed.
    if (!_themeDataContainer) return;
    const int active = _themeDataContainer->GetActiveTheme().themeIndex;
    // An index outside the list switches every object off. Empty slots are skipped but still count
    // as positions.
    for (std::size_t i = 0; i < themes.size(); ++i)
        if (themes[i]) themes[i]->SetActive(static_cast<int>(i) == active);
}

void ThemeActiveController::TestThemeLevel() {
    if (auto* data = detail::Data(); data && data->themeDataContainer) data->themeDataContainer->ThemeLevelAdd();
    CheckTheme();
}

}  // namespace Game::Scripts::QuarryRaiders
