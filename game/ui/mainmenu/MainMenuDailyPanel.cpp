#include "game/ui/mainmenu/MainMenuDailyPanel.h"

#include <algorithm>
#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "engine/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/battle/BattleServices.h"
#include "game/battle/RewardController.h"
#include "game/framework/ButtonBinding.h"
#include "game/framework/DataManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/PunchAnim.h"
#include "game/framework/data/DailyRewardDataContainer.h"
#include "game/framework/data/SpriteDataContainer.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/DailyTimerUtil.h"
#include "game/liveops/NotificationManager.h"
#include "game/ui/PanelFaces.h"
#include "game/ui/RewardItemUI.h"
#include "game/ui/mainmenu/MenuPanelSupport.h"

namespace Game::Scripts::QuarryRaiders::UI {

namespace {

std::string DailyTimerKey() {
    auto* data = detail::Data();
    return data ? data->dataKeyDailyRewardTimer : std::string(PrefKeys::kDailyRewardTimer);
}

}  // namespace

namespace Daily {

void DailyRewardSlotView::Setup(const RewardData* row, SlotState state, int index) {
    for (auto* view : itemViews) Show(view, false);
    if (!row) {
        base::LogWarning("[DailyRewardSlotView] RewardData is null.");
        _state = SlotState::Locked;
        return;
    }
    UpdateDayWordAsync(index);
    if (!row->rewardList.empty() && !itemViews.empty()) {
        auto* data = MainManager::Instance ? MainManager::Instance->dataManager.Get() : nullptr;
        if (!data) base::LogWarning("[DailyRewardSlotView] MainManager.Instance.dataManager is null.");
        if (row->rewardList.size() > itemViews.size())
            base::LogWarning(base::Format(
                "[DailyRewardSlotView] Reward item sayısı ({0}) UI kapasitesini ({1}) aşıyor. Fazlalıklar gösterilmeyecek.",
                row->rewardList.size(), itemViews.size()));
        const auto* sprites = data ? data->spriteDataContainer.get() : nullptr;
        const std::size_t shown = std::min(row->rewardList.size(), itemViews.size());
        for (std::size_t i = 0; i < shown; ++i) {
            auto* view = itemViews[i];
            if (!view) continue;
            const RewardItem& item = row->rewardList[i];
            if (sprites)
                if (const SpriteData* sprite = sprites->GetSpriteData(item.itemType)) view->SetIcon(engine::Sprite(sprite->sprite));
            view->SetAmount(item.amount);
            Show(view, true);
        }
    }
    _state = state;
    SetState(state);
}

void DailyRewardSlotView::SetState(SlotState state) {
    const bool claimed = state == SlotState::Claimed;
    if (backgroundImage)
        backgroundImage->sprite = claimed ? claimedSprite : state == SlotState::Claimable ? claimableSprite : lockedSprite;
    Show(claimedObject, claimed);
    if (dayLabel) dayLabel->color = claimed ? claimedColorText : otherColorText;
}

void DailyRewardSlotView::UpdateDayWordAsync(int day) {
    MainMenu::LocalizeInto(*this, dayLabel, "Day", [day](const std::string& word) { return word + " " + std::to_string(day + 1); });
}

}  // namespace Daily

namespace MainMenu {

using Daily::SlotState;

void MainMenuDailyPanel::Initialize() {
    PanelManager::Initialize();
    BindClick<&MainMenuDailyPanel::CloseButtonClicked>(closeButton, this);
    BindClick<&MainMenuDailyPanel::ClaimButtonClick>(claimButton, this);
    Refresh();
}

void MainMenuDailyPanel::Appear(const EventArgsPtr& eventArgs) {
    PanelManager::Appear(eventArgs);
    if (auto* m = MainManager::Instance; m && m->analyticsManager)
        m->analyticsManager->SendEventDefault(FightSystem::FirebaseEventType::daily_panel_open);
}

void MainMenuDailyPanel::OnEnable() { Refresh(); }
void MainMenuDailyPanel::OnDisable() { timerActive = false; }

void MainMenuDailyPanel::Update() {
    if (!timerActive) return;
    bool done = false;
    const std::string left = DailyTimerUtil::GetRemainingHhMm(targetTime, done);
    if (timerText) timerText->SetText(left);
    if (done) Refresh();
}

void MainMenuDailyPanel::CloseButtonClicked() {
    detail::PlayAudio(AudioID::ButtonClick);
    Disappear();
}

void MainMenuDailyPanel::Refresh() {
    SetSlots();
    CheckClaim();
    detail::Raise(EventTypes::CheckMainMenuAlert);
}

void MainMenuDailyPanel::SetSlots() {
    auto* data = detail::Data();
    const auto* table = data ? data->dailyRewardDataContainer.get() : nullptr;
    if (!table) return;
    for (std::size_t i = 0; i < table->rewardData.size() && i < slots.size(); ++i)
        if (slots[i]) slots[i]->Setup(&table->rewardData[i], CalcSlotStateForIndex(static_cast<int>(i)), static_cast<int>(i));
}

void MainMenuDailyPanel::CheckClaim() {
    const bool due = CheckClaimable();
    Show(claimButton, due);
    Show(timerButton, !due);
    Show(closeButton, !due);
    timerActive = !due;
    if (!due) targetTime = DailyTimerUtil::LoadTargetEpoch(DailyTimerKey(), 0);
}

bool MainMenuDailyPanel::CheckClaimable() const { return DailyTimerUtil::IsReady(DailyTimerKey()); }

void MainMenuDailyPanel::ClaimButtonClick() {
    if (!CheckClaimable()) return;
    detail::PlayAudio(AudioID::UnlockCharacter);
    RewardClaimed();
    const int claimed = GetClaimedCount();
    if (auto* m = MainManager::Instance; m && m->analyticsManager) m->analyticsManager->DailyPanelRewardClaimed(claimed + 1);
    const int next = claimed + 1 > 6 ? 0 : claimed + 1;
    engine::PlayerPrefs::SetInt(PrefKeys::kDailyClaimedCount, next);
    DailyTimerUtil::SaveTargetAfterMinutes(DailyTimerKey(), targetTimeInMinutes);
    Refresh();
    if (punchAnim) punchAnim->Punch();
    if (auto* notifications = ::NotificationManager::Instance)
        notifications->ScheduleDailyRewardNotificationInMinutes(targetTimeInMinutes);
}

void MainMenuDailyPanel::RewardClaimed() {
    auto* data = detail::Data();
    const auto* table = data ? data->dailyRewardDataContainer.get() : nullptr;
    const RewardData* row = table ? table->GetRewardData(GetClaimedCount()) : nullptr;
    auto* m = MainManager::Instance;
    if (row && m && m->rewardController) m->rewardController->GiveReward(*row, true);
}

int MainMenuDailyPanel::GetClaimedCount() const { return engine::PlayerPrefs::GetInt(PrefKeys::kDailyClaimedCount, 0); }

SlotState MainMenuDailyPanel::CalcSlotStateForIndex(int index) const {
    const int claimed = GetClaimedCount();
    return index < claimed ? SlotState::Claimed : index == claimed ? SlotState::Claimable : SlotState::Locked;
}

void MainMenuDailyPanel::Test() { engine::PlayerPrefs::SetInt(PrefKeys::kDailyClaimedCount, GetClaimedCount() + 1); }

}  // namespace MainMenu

}  // namespace Game::Scripts::QuarryRaiders::UI
