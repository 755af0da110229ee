/*
 * Turns taps on the in-level panels into the game's next step: closing the panel, calling the flow
 * manager or raising an event. The wave, chest and result panels run PanelManager's Initialize
 * before they attach their button; the unlock panel attaches in Awake. An unassigned button or
 * flow manager is skipped, so the rest of the handler still runs.
 */
#include "game/ui/LevelPanels.h"

#include "engine/ui/Button.h"
#include "game/battle/BattleServices.h"
#include "game/battle/GameFlowManager.h"
#include "game/framework/AudioManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"
#include "game/liveops/AdsManager.h"
#include "game/liveops/InterstitialAdsController.h"

namespace Game::Scripts::QuarryRaiders::UI {

namespace {

// The method is a template argument, so the handler stores nothing but a ref to the panel. A click
// that comes after the panel was destroyed finds the ref empty and does nothing.
template <typename Panel, void (Panel::*Method)()>
void Bind(engine::Button* button, Panel* panel) {
    if (!button) return;
    button->onClick.Connect([self = engine::Ref<Panel>(panel)] {
        if (self) (self.Get()->*Method)();
    });
}

}  // namespace

void WaveCompletedPanel::Initialize() {
    PanelManager::Initialize();
    Bind<WaveCompletedPanel, &WaveCompletedPanel::NextWaveButtonClicked>(nextWaveButton, this);
}

void WaveCompletedPanel::NextWaveButtonClicked() {
    Disappear();
    if (_gameFlowManager) _gameFlowManager->GetNextWaveAction();
}

void InGameChestOfferPanel::Initialize() {
    PanelManager::Initialize();
    Bind<InGameChestOfferPanel, &InGameChestOfferPanel::OnNoThanksButtonClick>(continueButton, this);
}

void InGameChestOfferPanel::OpenInGameChestOfferPanel() { Appear(); }

void InGameChestOfferPanel::OnNoThanksButtonClick() {
    // The next wave action runs before the panel closes, the reverse of WaveCompletedPanel.
    if (_gameFlowManager) _gameFlowManager->GetNextWaveAction();
    Disappear();
}

void InGameAdsBreakPanel::OpenAdsBreakPanel() {
    // Raised before the ad managers are looked up, so a missing one costs the interstitial and not
    // the wave.
    detail::Raise(EventTypes::NextWave);
    auto* m = MainManager::Instance;
    if (m && m->adsManager && m->adsManager->interstitialAdsController)
        m->adsManager->interstitialAdsController->ShowInterstitial("wave_end");
}

void InGameResultPanel::Initialize() {
    PanelManager::Initialize();
    Bind<InGameResultPanel, &InGameResultPanel::ContinueButtonClicked>(continueButton, this);
}

void InGameResultPanel::ContinueButtonClicked() {
    // The button takes no second press.
    if (continueButton) continueButton->interactable = false;
    detail::PlayAudio(AudioID::ButtonClick);
    detail::Raise(EventTypes::GoToMainMenu);
}

void InGameUnlockItemPanel::Awake() {
    Bind<InGameUnlockItemPanel, &InGameUnlockItemPanel::OnContinueButtonClick>(continueButton, this);
}

void InGameUnlockItemPanel::OpenUnlockCard(const CharacterCardData&) { Appear(); }

void InGameUnlockItemPanel::OnContinueButtonClick() {
    if (continueButtonClicked) return;
    // Set before the level is started, so a second click cannot start it again.
    continueButtonClicked = true;
    if (gameFlowManager) gameFlowManager->LevelStartCall();
    Disappear();
}

}  // namespace Game::Scripts::QuarryRaiders::UI
