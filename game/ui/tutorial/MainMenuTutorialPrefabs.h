#pragma once
// The main menu's tutorials, built from the authored list into the holder that
// follows the overlay; the scene gives the panels' actions they press.
#include <memory>

#include "game/ui/tutorial/MainMenuTutorials.h"
#include "game/ui/tutorial/TutorialContent.h"
#include "game/ui/tutorial/TutorialPrefabs.h"

namespace Game::Scripts::QuarryRaiders::Tutorial {

// Every row of `content.mainMenu`, in order, as the overlay's tutorial list.
void BuildMainMenuTutorials(const TutorialOverlay<MainMenuTutorialManager>& overlay, const TutorialContent& content,
                            std::shared_ptr<const MainMenuTutorialActions> actions);

}  // namespace Game::Scripts::QuarryRaiders::Tutorial
