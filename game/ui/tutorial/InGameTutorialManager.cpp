/*
 * Picks the tutorial that takes over the start of the level, if one is due, and switches the
 * settings button to match. A started tutorial gets the button hidden and shows it again itself.
 */
#include "game/ui/tutorial/InGameTutorialManager.h"

#include "engine/GameObject.h"
#include "game/ui/InGamePanel.h"
#include "game/ui/tutorial/TutorialBase.h"

namespace Game::Scripts::QuarryRaiders::Tutorial {

void InGameTutorialManager::Initialize() {
    PanelManager::Initialize();
    SetSettingsButtonActive(false);
}

bool InGameTutorialManager::CheckTutorial() {
    if (TutorialBase* tutorial = FirstDue(false)) {
        SetSettingsButtonActive(false);
        tutorial->TutorialStart();
        return true;
    }
    SetSettingsButtonActive(true);
    return false;
}

void InGameTutorialManager::SetSettingsButtonActive(bool active) const {
    if (inGamePanel && inGamePanel->settingsButton) inGamePanel->settingsButton->SetActive(active);
}

}  // namespace Game::Scripts::QuarryRaiders::Tutorial
