/*
 * Starts the tutorial that FirstDue picks, if there is one, and tells the caller whether it did.
 */
#include "game/ui/tutorial/MainMenuTutorialManager.h"

#include "game/ui/tutorial/TutorialBase.h"

namespace Game::Scripts::QuarryRaiders::Tutorial {

bool MainMenuTutorialManager::CheckTutorial() {
    TutorialBase* tutorial = FirstDue(true);
    if (!tutorial) return false;
    tutorial->TutorialStart();
    return true;
}

}  // namespace Game::Scripts::QuarryRaiders::Tutorial
