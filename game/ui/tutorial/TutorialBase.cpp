/*
 * Decides whether a tutorial is due, from the onboarding table and a stored completion flag, and
 * opens and closes its stages together with the manager's overlay. Stages are reached by index
 * through Stage, so a short list ends in a log entry and a null that callers must check.
 * Completion lives in the preferences; an open stage exists only as active objects and a listener
 * on its button.
 */
#include "game/ui/tutorial/TutorialBase.h"

#include <utility>

#include "base/EnumNames.h"
#include "base/Log.h"
#include "engine/Preferences.h"
#include "engine/ui/Button.h"
#include "game/framework/DataManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/OnBoardingDataContainer.h"
#include "game/ui/tutorial/TutorialManagerBase.h"

namespace Game::Scripts::QuarryRaiders::Tutorial {

// A missing manager, table or row all end in the same log entry and -1, which no saved level from
// 0 up can equal.
int TutorialBase::GetTargetLevel() const {
    const DataManager* data = MainManager::Instance ? MainManager::Instance->dataManager.Get() : nullptr;
    const OnBoardingData* row =
        data && data->onBoardingDataContainer ? data->onBoardingDataContainer->GetOnBoardingData(onBoardingType) : nullptr;
    if (!row) {
        base::LogError("[TutorialBase] No onboarding row for " + base::EnumName(onBoardingType) + "; " + tutorialName +
                       " never starts.");
        return -1;
    }
    return row->targetLevel;
}

bool TutorialBase::CompletedCheck() {
    // reUseAble bypasses the stored flag alone; CheckOtherCompleted can still hold the tutorial
    // back.
    if (engine::PlayerPrefs::GetInt(PrefKeys::TutorialCompleted(tutorialName), 0) == 1 && !reUseAble) return true;
    return CheckOtherCompleted();
}

void TutorialBase::SetCompleted() { engine::PlayerPrefs::SetInt(PrefKeys::TutorialCompleted(tutorialName), 1); }

TutorialStage* TutorialBase::Stage(int index) const {
    if (index < 0 || index >= static_cast<int>(tutorialStages.size()) || !tutorialStages[static_cast<std::size_t>(index)]) {
        base::LogError("[TutorialBase] " + tutorialName + " has no stage " + std::to_string(index) + ".");
        return nullptr;
    }
    return tutorialStages[static_cast<std::size_t>(index)];
}

void TutorialBase::DeactivateStages() {
    for (auto* stage : tutorialStages)
        if (stage) stage->gameObject()->SetActive(false);
}

void TutorialBase::OpenStage(TutorialManagerBase& manager, int index, std::function<void()> press) {
    TutorialStage* stage = Stage(index);
    if (!stage) return;
    // The object comes first because a child of an inactive parent stays inactive, and an earlier
    // CloseStage may have hidden it.
    gameObject()->SetActive(true);
    stage->gameObject()->SetActive(true);
    manager.SetTutorialStage(*stage);
    manager.Appear(nullptr);
    // Connect adds a listener, so a stage has to be closed before it is opened again or one tap
    // would run both presses.
    if (stage->completedButton)
        stage->completedButton->onClick.Connect([self = engine::Ref<TutorialBase>(this), press = std::move(press)] {
            if (self) press();
        });
}

void TutorialBase::CloseStage(TutorialManagerBase& manager, int index, bool hideTutorial) {
    TutorialStage* stage = Stage(index);
    // Clear drops every listener of this button, including any connected outside the tutorial.
    if (stage && stage->completedButton) stage->completedButton->onClick.Clear();
    manager.Disappear();
    if (stage) stage->gameObject()->SetActive(false);
    if (hideTutorial) gameObject()->SetActive(false);
}

engine::Tween TutorialBase::After(float seconds, std::function<void()> step, engine::Clock clock) {
    return engine::Tweens::DelayedCall(seconds, std::move(step), clock).SetLink(engine::Ref<TutorialBase>(this));
}

void TutorialBase::SetBalance(int currencyId, int value) {
    // Stored before the event is raised, so a listener that reads the balance finds the new value.
    engine::PlayerPrefs::SetInt(PrefKeys::Currency(currencyId), value);
    MainManager::Instance->eventManager->InvokeEvent(EventTypes::CurrencyUpdate,
                                                     std::make_shared<CurrencyArgs>(currencyId, 0));
}

}  // namespace Game::Scripts::QuarryRaiders::Tutorial
