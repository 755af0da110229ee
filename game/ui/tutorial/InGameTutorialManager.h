#pragma once
// The level's tutorial overlay. The level's flow asks it once, before play
// starts, whether a tutorial takes over the start of play; while one runs the
// display's settings button stays hidden.
#include "game/battle/LevelViews.h"
#include "game/framework/IInitializable.h"
#include "game/ui/tutorial/TutorialManagerBase.h"

namespace Game::Scripts::QuarryRaiders::UI {
class InGamePanel;
}

namespace Game::Scripts::QuarryRaiders::Tutorial {

class InGameTutorialManager : public TutorialManagerBase, public IInitializable, public IInGameTutorialManager {
public:
    UI::InGamePanel* inGamePanel = nullptr;

    // Hides the settings button until CheckTutorial decides.
    void Initialize() override;
    // True when a due tutorial started: it then puts the first miner to work and
    // raises LevelStart itself. False shows the settings button again.
    bool CheckTutorial() override;

private:
    void SetSettingsButtonActive(bool active) const;
};

}  // namespace Game::Scripts::QuarryRaiders::Tutorial
