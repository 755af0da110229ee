/*
 * Shows the picture for an unlock type on a continue card, writes the localized name and starts a
 * short timer for the confetti, which _called limits to one play.
 */
#include "game/ui/mainmenu/MainMenuUnlockItemPanel.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/ParticleBurst.h"
#include "game/ui/PanelFaces.h"
#include "game/ui/mainmenu/MenuPanelSupport.h"

namespace Game::Scripts::QuarryRaiders::UI {

void MainMenuUnlockItemPanel::OpenUnlockCard(FightSystem::MainMenuUnlockObjectType objectType, const std::string& unlockName,
                                             std::function<void()> continueButtonClickAction) {
    for (auto* object : openObjects) Show(object, false);
    if (!openObjects.empty()) {
        const auto count = static_cast<int>(openObjects.size());
        // The second modulo folds negative values into range: with 3 pictures, 4 gives 1 and -1
        // gives (-1 + 3) % 3 = 2.
        const int index = ((static_cast<int>(objectType) % count) + count) % count;
        Show(openObjects[static_cast<std::size_t>(index)], true);
    }
    Open(std::move(continueButtonClickAction));
    // The card's own clock: menus may run with play's time stopped.
    StartTimer(kConfettiDelay, [this] { ConfettiPlay(); }, engine::Clock::Unscaled);
    UpdateText(unlockName);
}

void MainMenuUnlockItemPanel::UpdateText(const std::string& unlockName) { MainMenu::LocalizeInto(*this, unlockNameText, unlockName); }

void MainMenuUnlockItemPanel::ConfettiPlay() {
    // Nothing in these methods lowers the flag, so a later opening still starts the timer but
    // plays no confetti.
    if (_called) return;
    _called = true;
    if (confettiImage) confettiImage->Play();
}

}  // namespace Game::Scripts::QuarryRaiders::UI
