/*
 * Runs the free gift's claim and countdown, the opening and closing of the shop, and the test
 * behind the menu's dot. The next gift time is stored under one preference key: a claim writes it,
 * and the gift item and the dot both read it, so they follow the same timer. Refresh turns that
 * stored time into the item's look and its claimActive flag, and it runs on enable, after a claim
 * and when the countdown ends.
 */
#include "game/ui/ShopPanel.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/battle/RewardController.h"
#include "game/battle/BattleServices.h"
#include "game/framework/ButtonBinding.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/framework/PunchAnim.h"
#include "game/liveops/DailyTimerUtil.h"
#include "game/liveops/GameLocalizationManager.h"
#include "game/ui/InGameOfferPanelController.h"

namespace Game::Scripts::QuarryRaiders::UI {

using SDK::Localization::GameLocalizationManager;

void ShopDailyFreeItem::Awake() {
    BindClick<&ShopDailyFreeItem::ClaimButtonClicked>(claimButton, this);
    claimActive = false;
}

void ShopDailyFreeItem::Update() {
    // A ready gift has nothing to count down.
    if (claimActive) return;
    bool done = false;
    const auto left = DailyTimerUtil::GetRemainingHhMm(targetTime, done);
    if (timerText) timerText->text = left;
    // Refresh asks the stored timer again and sets claimActive, which also stops this countdown.
    if (done) Refresh();
}

bool ShopDailyFreeItem::CheckClaimable() const { return DailyTimerUtil::IsReady(PrefKeys::kShopDailyRewardTimer); }

void ShopDailyFreeItem::Refresh() {
    const bool due = CheckClaimable();
    if (bgImage) bgImage->sprite = due ? readySprite : notReadySprite;
    UpdateLevelWordAsync(due ? 1 : 2);
    if (claimText) claimText->gameObject()->SetActive(due);
    if (timerText) timerText->gameObject()->SetActive(!due);
    claimActive = due;
    // The stored time is copied once per refresh, so Update can count down each frame without
    // loading it again.
    if (!due) targetTime = DailyTimerUtil::LoadTargetEpoch(PrefKeys::kShopDailyRewardTimer, 0);
    detail::Raise(EventTypes::CheckMainMenuAlert);
}

void ShopDailyFreeItem::ClaimButtonClicked() {
    // After a claim Refresh clears this flag, so a second press before the next gift is due gives
    // nothing.
    if (!claimActive) return;
    if (punchAnim) punchAnim->Punch();
    auto* m = MainManager::Instance;
    if (m && m->rewardController)
        m->rewardController->GiveReward(RewardData({RewardItem(FightSystem::RewardItemType::GemPurple, kGiftGems)}), true);
    // The new time has to be stored before Refresh. The other way round, the old time would still
    // count as due and the gift would stay claimable.
    DailyTimerUtil::SaveTargetAfterMinutes(PrefKeys::kShopDailyRewardTimer, targetTimeInMinutes);
    Refresh();
    if (auto* analytics = detail::Analytics())
        analytics->SendEventDefault(FightSystem::FirebaseEventType::shop_panel_daily_reward_claimed);
    detail::Raise(EventTypes::UpdateMmIndicator);
}

void ShopDailyFreeItem::UpdateLevelWordAsync(int which) {
    GameLocalizationManager::Localize(*this, which == 1 ? "DailyGiftDesc1" : "DailyGiftDesc2",
                                      [self = engine::Ref<ShopDailyFreeItem>(this)](std::string text) {
                                          // The text may arrive after the item has been destroyed,
                                          // so the callback holds a checked reference instead of a
                                          // bare pointer.
                                          if (self && self->descriptionText) self->descriptionText->text = std::move(text);
                                      });
}

}  // namespace Game::Scripts::QuarryRaiders::UI

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

void ShopPanel::Initialize() {
    PanelManager::Initialize();
    BindClick<&ShopPanel::CloseButtonClicked>(closeButton, this);
    // Each copy looks up only the partner it needs for closing; the other pointer stays null.
    if (mainMenu)
        navBar = engine::FindObjectOfType<IMmNavBar>(true);
    else
        inGameOfferPanelController = engine::FindObjectOfType<InGameOfferPanelController>(true);
}

void ShopPanel::Appear(const EventArgsPtr& args) {
    PanelManager::Appear(args);
    if (auto* analytics = detail::Analytics()) analytics->SendEventDefault(FightSystem::FirebaseEventType::shop_panel_open);
}

void ShopPanel::OpenWithStopTime() {
    detail::Raise(EventTypes::OnPause);
    // Remembers that this opening raised the pause, so the close knows it has to lift it. A plain
    // Appear leaves the flag alone.
    stopTime = true;
    Appear(nullptr);
}

void ShopPanel::CloseButtonClicked() {
    if (stopTime) {
        // Cleared before the event goes out, so one pause is answered by one resume.
        stopTime = false;
        detail::Raise(EventTypes::OnResume);
    }
    detail::PlayAudio(AudioID::ButtonClick);
    if (mainMenu) {
        if (navBar) navBar->ActiveHomeButton();
        // Returns without calling Disappear, because hiding this copy is left to the navigation
        // bar.
        return;
    }
    Disappear();
    if (inGameOfferPanelController) inGameOfferPanelController->CloseOfferPanel();
}

bool ShopDailyIndicator::Waiting() const { return DailyTimerUtil::IsReady(PrefKeys::kShopDailyRewardTimer); }

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
