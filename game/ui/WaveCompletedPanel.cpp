#include "game/ui/WaveCompletedPanel.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/battle/BattleServices.h"
#include "game/battle/GameFlowManager.h"
#include "game/battle/TeamBoosterManager.h"
#include "game/framework/ButtonBinding.h"
#include "game/framework/CurrencyManager.h"
#include "game/framework/DataManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"
#include "game/liveops/AdsManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/RcGameConfigManager.h"
#include "game/liveops/RewardedAdsController.h"
#include "game/ui/WaveCardController.h"
#include "game/ui/PanelFaces.h"

namespace Game::Scripts::QuarryRaiders::UI {

using FightSystem::BoosterCardType;

namespace {

RewardedAdsController* Rewarded() {
    auto* m = MainManager::Instance;
    return m && m->adsManager ? m->adsManager->rewardedAdsController.Get() : nullptr;
}


}  // namespace

void WaveCompletedPanel::Initialize() {
    PanelManager::Initialize();
    selectedCardTypes.clear();
    for (auto* button : reRollRewardedButton) BindClick<&WaveCompletedPanel::ReRollButtonClick>(button, this);
    engine::Ref<WaveCompletedPanel> self(this);
    for (int i = 0; i < static_cast<int>(cardButtons.size()); ++i)
        if (cardButtons[i])
            cardButtons[i]->onClick.Connect([self, i] {
                if (self) self->CardSelectionButtonClicked(i);
            });
    if (auto* data = detail::Data()) boosterCardDataContainer = data->boosterCardDataContainer;
    auto* rc = RcGameConfigManager::Instance;
    _reRollButtonActive = rc && rc->RewardedValues ? rc->RewardedValues->reroll_button_rewarded_button_enabled
                                                   : RewardedValuesConfig{}.reroll_button_rewarded_button_enabled;
    if (auto* bus = detail::Bus())
        bus->Register(EventTypes::RewardedTicketUpdate, EventHandler::Of<&WaveCompletedPanel::RewardedTicketUpdate>(this),
                      true);
    RewardedTicketUpdate(nullptr);
}

void WaveCompletedPanel::RewardedTicketUpdate(const EventArgsPtr&) {
    ShowRewardedFace(rerollRewardedVisual, rerollRewardedTicketVisual);
}

void WaveCompletedPanel::Appear(const EventArgsPtr& eventArgs) {
    detail::PlayAudio(AudioID::WaveClear);
    Show(previewCardParent, !selectedCardTypes.empty());
    for (auto* group : reRollButtonCanvasGroup) {
        if (!group) continue;
        group->alpha(_reRollButtonActive ? 1.0f : 0.0f);
        group->interactable = _reRollButtonActive;
    }
    Deal();
    PanelManager::Appear(eventArgs);
    Trigger("Open");
}

void WaveCompletedPanel::Deal() {
    cardWaitTimerDisposable.Dispose();
    if (nextWaveButton) nextWaveButton->gameObject()->SetActive(false);
    cardSelectionActive = false;
    tapToContinueActive = false;
    cardWaitTimerDisposable = StartTimer(kArmSeconds, [this] { cardSelectionActive = true; });
    SetCards();
}

void WaveCompletedPanel::SetCards() {
    auto* boosters = teamBoosterManager ? teamBoosterManager : FightSystem::TeamBoosterManager::Instance;
    cardTypes = boosters ? boosters->GetBoosterCardTypes() : std::vector<BoosterCardType>{};
    for (std::size_t i = 0; i < cardTypes.size() && i < waveCardControllers.size(); ++i)
        if (waveCardControllers[i]) waveCardControllers[i]->SetCard(cardTypes[i]);
}

void WaveCompletedPanel::CardSelectionButtonClicked(int index) {
    if (!cardSelectionActive) return;
    if (index < 0 || index >= static_cast<int>(waveCardControllers.size()) || !waveCardControllers[index]) return;
    const auto& data = waveCardControllers[index]->myBoosterCardData;
    if (!data || !data->rewardedCard) {
        CardSelectAction(index);
        return;
    }
    // No readiness check: without an advertisement (and no ticket) nothing happens and the cards stay open.
    if (auto* rewarded = Rewarded())
        rewarded->ShowRewardedAd(
            [self = engine::Ref<WaveCompletedPanel>(this), index] {
                if (self) self->CardSelectAction(index);
            },
            kRewardedCardPlacement);
}

void WaveCompletedPanel::CardSelectAction(int index) {
    if (!cardSelectionActive) return;
    if (index < 0 || index >= static_cast<int>(waveCardControllers.size()) || !waveCardControllers[index]) return;
    cardSelectionActive = false;
    Trigger(("Card" + std::to_string(index)).c_str());
    cardWaitTimerDisposable.Dispose();
    cardWaitTimerDisposable = StartTimer(kContinueSeconds, [this] { NextWaveButtonClicked(); });
    const BoosterCardType type = waveCardControllers[index]->myBoosterCardType;
    if (auto* m = MainManager::Instance; m && m->analyticsManager) m->analyticsManager->BoosterCardSelected(type);
    detail::Raise(EventTypes::BoosterCardAdd, std::make_shared<BoosterCardArgs>(type, FightSystem::Teams::Blue));
    detail::PlayAudio(AudioID::ButtonClick);
    selectedCardTypes.push_back(type);
    for (auto* preview : previewCardImage)
        if (preview && preview->boosterCardType == type) {
            preview->SelectedCard();
            break;
        }
}

void WaveCompletedPanel::ReRollButtonClick() {
    if (!cardSelectionActive) return;
    if (auto* rewarded = Rewarded())
        rewarded->ShowRewardedAd(
            [self = engine::Ref<WaveCompletedPanel>(this)] {
                if (self) self->RefreshAction();
            },
            kRerollPlacement);
}

void WaveCompletedPanel::RefreshAction() {
    Deal();
    Trigger("Open");
}

void WaveCompletedPanel::NextWaveButtonClicked() {
    tapToContinueActive = false;
    if (_gameFlowManager) _gameFlowManager->GetNextWaveAction();
    Disappear();
}

void WaveCompletedPanel::Trigger(const char* name) {
    if (selectCardAnimator) selectCardAnimator->SetTrigger(name);
}

void WaveCompletedPanel::OpenTest() { Trigger("Open"); }
void WaveCompletedPanel::Test1() { Trigger("Card0"); }
void WaveCompletedPanel::Test2() { Trigger("Card1"); }
void WaveCompletedPanel::Test3() { Trigger("Card2"); }

}  // namespace Game::Scripts::QuarryRaiders::UI
