#pragma once
// The main menu's tutorial overlay. The popup queue asks it once per visit,
// before any popup, whether a tutorial starts.
#include "game/framework/IInitializable.h"
#include "game/ui/tutorial/TutorialManagerBase.h"

namespace Game::Scripts::QuarryRaiders::Tutorial {

class MainMenuTutorialManager : public TutorialManagerBase, public IInitializable {
public:
    void Initialize() override { PanelManager::Initialize(); }
    // True when a due tutorial started.
    bool CheckTutorial();
};

}  // namespace Game::Scripts::QuarryRaiders::Tutorial
