#pragma once
// A tutorial: a scripted walk through stages, tied to one onboarding step whose
// row gives the saved level it belongs to. Each stage is a scene object with the
// text, the highlight mask and the markers of the one button the player must
// press to go on; a tutorial's manager (the scene's overlay) places its speaker
// portrait and tap hint over that button.
//
// Every concrete tutorial follows one protocol, and the helpers below are it:
// OpenStage shows a stage with the overlay and listens on its button; the press
// handler first calls CloseStage, then does the stage's effect on the game and
// either opens the next stage (After a short delay) or finishes with
// SetCompleted. Pending steps are dropped with the tutorial's object, never
// with a mere deactivation (main-menu tutorials hide themselves between stages).
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Time.h"
#include "engine/tween/Tween.h"
#include "game/framework/GameEnums.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders::Tutorial {

class TutorialManagerBase;

// One stage: inactive until its stage runs.
class TutorialStage : public engine::Component {
public:
    std::string tutorialText;  // localization key
    engine::Button* completedButton = nullptr;
    engine::Transform* maskTransform = nullptr;
    engine::Transform* speakerTransformRef = nullptr;
    engine::Transform* tapTapPositionRef = nullptr;
    engine::Transform* maskPositionRef = nullptr;
};

class TutorialBase : public engine::Component {
public:
    FightSystem::OnBoardingType onBoardingType{};
    std::vector<TutorialStage*> tutorialStages;  // index = stage number
    std::string tutorialName;
    // Runs again whenever its level and its own condition match, completed or not.
    bool reUseAble = false;

    virtual void TutorialStart() {}
    // Called by the main-menu manager just before the target level is read.
    virtual void UpdateTargetLevel() {}
    // An extra reason to treat the tutorial as done for now.
    virtual bool CheckOtherCompleted() { return false; }

    // The onboarding row's target level; -1 (never due, logged) without a row.
    int GetTargetLevel() const;
    bool CompletedCheck();
    void SetCompleted();

protected:
    // The stage at `index`, or null (logged: the tutorial was authored with too few stages).
    TutorialStage* Stage(int index) const;
    void DeactivateStages();
    // Activates this object and the stage, places the overlay over it, fades the
    // overlay in and makes `press` the listener of the stage's button.
    void OpenStage(TutorialManagerBase& manager, int index, std::function<void()> press);
    // The first half of every press: the button's listeners removed, the overlay
    // faded out, the stage hidden (and, with `hideTutorial`, this object too).
    void CloseStage(TutorialManagerBase& manager, int index, bool hideTutorial = false);
    // Runs `step` after `seconds` on `clock`; dropped once this object is destroyed.
    engine::Tween After(float seconds, std::function<void()> step, engine::Clock clock = engine::Clock::Game);
    // Sets a balance outright and announces it (CurrencyUpdate with change 0), so
    // that the purchase the stage leads to succeeds as authored.
    static void SetBalance(int currencyId, int value);
};

}  // namespace Game::Scripts::QuarryRaiders::Tutorial
