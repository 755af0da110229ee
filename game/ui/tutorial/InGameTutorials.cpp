/*
 * Runs the level's scripted openings, from setting gold to raising LevelStart. The stage-based
 * tutorials open a stage, stop time while it waits for a press, and let the press restore time and
 * perform the action. The pet's story instead chains Step1 to Step3 through callbacks of the egg
 * and the story pages, and LevelWon follows after the victory. Waits go through After, and
 * ForceMinerAdd comes before LevelStart in each tutorial.
 */
#include "game/ui/tutorial/InGameTutorials.h"

#include <memory>

#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/tween/TransformTweens.h"
#include "game/battle/BattleServices.h"
#include "game/battle/GameFlowManager.h"
#include "game/battle/PetController.h"
#include "game/battle/PlayerCardController.h"
#include "game/battle/PlayerMinersManager.h"
#include "game/battle/TeamBoosterManager.h"
#include "game/battle/TowerController.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/CharacterCardDataContainer.h"
#include "game/ui/InGamePanel.h"
#include "game/ui/tutorial/InGameTutorialManager.h"
#include "game/ui/tutorial/PetTutorialObjectController.h"
#include "game/ui/tutorial/TutorialPopups.h"

namespace Game::Scripts::QuarryRaiders::Tutorial {

using detail::Raise;

void InGameTutorial::ForceMinerAdd(bool withMusic) const {
    if (playerMinersManager) playerMinersManager->ForceMinerAdd(withMusic);
}

void InGameTutorial::ShowSettingsButton() const {
    if (inGamePanel && inGamePanel->settingsButton) inGamePanel->settingsButton->SetActive(true);
}

void InGameTutorial::SetTimeScale(float scale) { engine::Time::timeScale(scale); }

void InGameTutorial::BuyCard(FightSystem::PlayerCardController* card, int stage) {
    // Card stages open with the time scale at 0, so it has to return to 1 here or the battle would
    // stay frozen after the press.
    SetTimeScale(1.0f);
    if (card) card->PurchaseClick();
    CloseStage(*inGameTutorialManager, stage);
    ShowSettingsButton();
}

// --- First level --------------------------------------------------------------

void InGameLevel0Tutorial::TutorialStart() {
    DeactivateStages();
    SetGold(kStartGold);
    OpenStage(*inGameTutorialManager, 0, [this] { Stage0ButtonClick(); });
    gameObject()->SetActive(true);
}

void InGameLevel0Tutorial::Stage0ButtonClick() {
    // Gold is written, not subtracted: the balance goes from 130 to 30, a drop of 100, whatever
    // ForceMinerAdd itself does afterwards.
    SetGold(kGoldAfterMiner);
    ForceMinerAdd(true);
    CloseStage(*inGameTutorialManager, 0);
    Raise(EventTypes::LevelStart);
    After(kCardStageDelay, [this] { Stage1Open(); });
}

void InGameLevel0Tutorial::Stage1Open() {
    // Play has been running since LevelStart, so the balance is fixed again at 40 whatever was
    // earned or spent during the 1.1 second wait.
    SetGold(kCardStageGold);
    if (auto* stage0 = Stage(0)) stage0->gameObject()->SetActive(false);
    OpenStage(*inGameTutorialManager, 1, [this] { Stage1ButtonClick(); });
    // Stops the battle behind the open stage; BuyCard is what starts it again.
    SetTimeScale(0.0f);
}

void InGameLevel0Tutorial::Stage1ButtonClick() { BuyCard(playerCardController, 1); }

// --- Booster ------------------------------------------------------------------

void InGameLevel1Tutorial::TutorialStart() {
    DeactivateStages();
    SetGold(kStartGold);
    const auto stockKey = PrefKeys::BoosterAmount(targetBoosterType);
    // A stock of 0 or 1 becomes 2, while a stock of 5 stays 5. The write comes before
    // BoosterValueUpdate, so a listener that reads the preference finds the new amount.
    if (engine::PlayerPrefs::GetInt(stockKey, 0) <= 1) engine::PlayerPrefs::SetInt(stockKey, kBoosterStock);
    Raise(EventTypes::BoosterValueUpdate, std::make_shared<BoosterArgs>(targetBoosterType, false));
    if (teamBoosterManager) teamBoosterManager->boosterAvailable = false;
    ForceMinerAdd(false);
    Raise(EventTypes::LevelStart);
    // Dropped with this object when the player leaves the level during the wait.
    After(kStageDelay, [this] { Stage0Open(); });
}

void InGameLevel1Tutorial::Stage0Open() {
    OpenStage(*inGameTutorialManager, 0, [this] { Stage0ButtonClick(); });
    SetTimeScale(0.0f);
}

void InGameLevel1Tutorial::Stage0ButtonClick() {
    // Boosters have been off since TutorialStart, so they are enabled before the request is
    // raised.
    if (teamBoosterManager) teamBoosterManager->boosterAvailable = true;
    Raise(EventTypes::BoosterUseRequest, std::make_shared<BoosterArgs>(targetBoosterType, false));
    SetTimeScale(1.0f);
    CloseStage(*inGameTutorialManager, 0, true);
    ShowSettingsButton();
    SetCompleted();
}

// --- A newly unlocked fighter ---------------------------------------------------

void InGameUseCharacterTutorial::TutorialStart() {
    DeactivateStages();
    ForceMinerAdd(false);
    After(kStageDelay, [this] { Stage0Open(); });
    Raise(EventTypes::LevelStart);
}

void InGameUseCharacterTutorial::Stage0Open() {
    int price = 0;
    // With a base price of 80 the gold becomes 200, which leaves 120 after a purchase at that
    // price. Without a card or its info the price counts as 0 and the gold is 120.
    if (playerCardController && playerCardController->cardInfo)
        price = playerCardController->cardInfo->chartBasePurchasePrice;
    SetGold(price + kGoldLeft);
    OpenStage(*inGameTutorialManager, 0, [this] { Stage0ButtonClick(); });
    SetTimeScale(0.0f);
}

void InGameUseCharacterTutorial::Stage0ButtonClick() {
    BuyCard(playerCardController, 0);
    SetCompleted();
}

// --- The pet's story ------------------------------------------------------------

void InGamePetTutorial::TutorialStart() {
    if (inGamePanel && inGamePanel->settingsButton) inGamePanel->settingsButton->SetActive(false);
    // The callbacks are handed to other objects and may run after this tutorial is gone, so they
    // hold a Ref and test it first.
    auto self = engine::Ref<InGamePetTutorial>(this);
    if (petTutorialObjectController)
        petTutorialObjectController->Stage0Action([self] {
            if (self) self->Step1();
        });
    else
        Step1();
    // Registered at the start, before the story has played, so the last page is already arranged
    // when the level is won.
    if (_gameFlowManager)
        _gameFlowManager->SetLevelCompletedAction([self] {
            if (self) self->LevelWon();
        });
}

void InGamePetTutorial::Step1() {
    if (storyUI) storyUI->OpenAction([this] { Step2(); }, 0);
}

void InGamePetTutorial::Step2() {
    if (_towerController) {
        auto& tower = _towerController->transform();
        auto target = tower.position();
        // The shift is relative to where the tower stands: from x = 5 it ends at x = -15, with y
        // and z unchanged. The link ties the tween to this tutorial's lifetime.
        target.x += kTowerShift;
        _towerTween = engine::DOMove(tower, target, kTowerMoveSeconds)
                          .SetEase(engine::Ease::InOutSine)
                          .SetLink(engine::Ref<InGamePetTutorial>(this));
    }
    if (petTutorialObjectController) petTutorialObjectController->Stage1Action();
    if (petController) petController->ForceOpen();
    // Counted on the unscaled clock, so a changed time scale doesn't delay the page. At normal
    // speed it opens halfway through the tower's 3 second move.
    After(kSecondPageDelay, [this] {
        if (storyUI) storyUI->OpenAction([this] { Step3(); }, 1);
    }, engine::Clock::Unscaled);
}

// Reached when the second page is done; up to here neither the miner nor LevelStart has been
// triggered by this tutorial.
void InGamePetTutorial::Step3() {
    ForceMinerAdd(false);
    Raise(EventTypes::LevelStart);
    ShowSettingsButton();
}

void InGamePetTutorial::LevelWon() {
    auto flow = engine::Ref<GameFlowManager>(_gameFlowManager);
    // Captures only the flow, not the tutorial, so the win panel can still open if the tutorial is
    // gone when the page closes. With no story UI it opens at once.
    auto openWin = [flow] {
        if (flow) flow->OpenWinPanel();
    };
    if (storyUI)
        storyUI->OpenAction(openWin, 2);
    else
        openWin();
}

}  // namespace Game::Scripts::QuarryRaiders::Tutorial
