#pragma once
// Test support: answers whatever the main menu shows before play, as a player
// in a hurry would - closes the queued popup (claiming a map or daily reward), and goes
// home when the queue opened another panel. Call it while waiting for play.
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "game/ui/mainmenu/MainMenuDailyPanel.h"
#include "game/ui/mainmenu/MainMenuMainPanel.h"
#include "game/ui/mainmenu/MmNavBar.h"
#include "game/ui/mainmenu/MmRateUsPanel.h"
#include "game/ui/mainmenu/SpecialOffers.h"

namespace Game::Scripts::QuarryRaiders::UI::MainMenu::fixtures {

inline bool TapIfShown(engine::Button* button) { return button && button->CanTap() && button->Tap(); }

template <typename Panel>
bool ClosePopup() {
    auto* panel = engine::FindObjectOfType<Panel>(false);
    return panel && panel->canvasGroup && panel->canvasGroup->alpha() == 1.0f && TapIfShown(panel->closeButton);
}

// One press per call; false when there was nothing to answer.
inline bool AnswerMenu() {
    if (auto* map = engine::FindObjectOfType<MainMenuMapUnlocked>(false); map && TapIfShown(map->claimButton)) return true;
    // A due daily reward offers only its claim.
    if (auto* daily = engine::FindObjectOfType<MainMenuDailyPanel>(false);
        daily && daily->canvasGroup && daily->canvasGroup->alpha() == 1.0f && TapIfShown(daily->claimButton))
        return true;
    if (ClosePopup<MmRateUsPanel>() || ClosePopup<MainMenuDailyPanel>() || ClosePopup<SpecialOffer1Dragon>() ||
        ClosePopup<SpecialOffer2Ghost>() || ClosePopup<SpecialOffer3SkipIt>())
        return true;
    auto* home = engine::FindObjectOfType<MainMenuMainPanel>(true);
    auto* bar = engine::FindObjectOfType<MmNavBar>(false);
    if (home && bar && !home->gameObject()->activeSelf()) return TapIfShown(bar->homeButtonController->button);
    return false;
}

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu::fixtures
