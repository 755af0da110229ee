/*
 * Creates the main menu's tutorials from their authored rows and appends them to the overlay
 * manager's list in row order. Make builds the object and connects it to the manager and the panel
 * actions; the switch only chooses the type. The overlay's manager must be set, as it is used
 * without a null check.
 */
#include "game/ui/tutorial/MainMenuTutorialPrefabs.h"

#include "base/Log.h"
#include "engine/GameObject.h"
#include "game/ui/tutorial/MainMenuTutorialManager.h"

namespace Game::Scripts::QuarryRaiders::Tutorial {

namespace {

// The tutorials share one actions object, and each keeps a shared_ptr to it, so it outlives this
// call.
template <typename T>
T* Make(const TutorialOverlay<MainMenuTutorialManager>& overlay, const TutorialRow& row,
        const std::shared_ptr<const MainMenuTutorialActions>& actions) {
    auto* tutorial = BuildTutorial<T>(overlay.tutorials, row);
    tutorial->mainMenuTutorialManager = overlay.manager;
    tutorial->actions = actions;
    return tutorial;
}

}  // namespace

void BuildMainMenuTutorials(const TutorialOverlay<MainMenuTutorialManager>& overlay, const TutorialContent& content,
                            std::shared_ptr<const MainMenuTutorialActions> actions) {
    for (const auto& row : content.mainMenu) {
        TutorialBase* made = nullptr;
        switch (row.kind) {
        case TutorialKind::MainMenuLevel1Tutorial: made = Make<MainMenuLevel1Tutorial>(overlay, row, actions); break;
        case TutorialKind::MainMenuLevel4UpgradeTutorial: {
            auto* t = Make<MainMenuLevel4UpgradeTutorial>(overlay, row, actions);
            // Copied per row, because it decides whether this tutorial waits for a lost level or
            // uses the base class's check.
            t->checkLose = row.checkLose;
            made = t;
            break;
        }
        case TutorialKind::MainMenuPetTutorial: made = Make<MainMenuPetTutorial>(overlay, row, actions); break;
        case TutorialKind::MainMenuShopTutorial: made = Make<MainMenuShopTutorial>(overlay, row, actions); break;
        case TutorialKind::MainMenuStatsTutorial: made = Make<MainMenuStatsTutorial>(overlay, row, actions); break;
        case TutorialKind::MainMenuDailyTutorial: made = Make<MainMenuDailyTutorial>(overlay, row, actions); break;
        default:
            base::LogError("[MainMenuTutorials] " + row.tutorialName + " is a level tutorial; not built in the main menu.");
            break;
        }
        // Rows of a level kind are logged and leave made null, so nothing is added for them.
        if (made) overlay.manager->tutorials.push_back(made);
    }
}

}  // namespace Game::Scripts::QuarryRaiders::Tutorial
