#pragma once
// The tutorial overlay of a scene, shared by the level's and the main menu's
// managers: the speaker portrait, the tap hint and the text placed over the one
// control a stage highlights, and the scene's tutorials in priority order, of
// which at most one starts per scene.
#include <string>
#include <vector>

#include "base/Task.h"
#include "game/framework/PanelManager.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders::Tutorial {

class TutorialBase;
class TutorialStage;

class TutorialManagerBase : public PanelManager {
public:
    engine::Transform* speakerTransform = nullptr;
    engine::Transform* tapTapPosition = nullptr;
    engine::Text* tutorialText = nullptr;
    TutorialStage* testTutorialStage = nullptr;  // layout aid only
    std::vector<TutorialBase*> tutorials;        // priority order

    // Moves the portrait, the tap hint, the stage's mask and its button to the
    // stage's markers (the press lands under the hint) and sets the text.
    void SetTutorialStage(TutorialStage& stage);
    // Sets the overlay's text to the localized `tutorialT` when it arrives; a
    // lookup that never arrives leaves the previous text. Callers do not wait.
    base::Task<void> UpdateText(std::string tutorialT);
    void TestTutorialStage();

protected:
    // The first tutorial in list order at the saved level and not completed, or
    // null. The main menu lets each one update its target level first.
    TutorialBase* FirstDue(bool updateTargetLevels) const;
};

}  // namespace Game::Scripts::QuarryRaiders::Tutorial
