/*
 * Sells stat bonuses for currency 1 and shows the resulting totals. Progress lives in preferences:
 * one counter of finished groups, and three line counters that the groups share, so the line
 * counters describe just the group whose index equals the finished count. A tap runs from a button
 * to its StatsUpgradeGroup, which checks the balance, raises CurrencySpent, moves the counters,
 * adds to the stats rows and then repaints. Repainting derives each button's status from the
 * counters again. A group must have handed itself to its buttons through FirstSet before their
 * taps do anything.
 */
#include "game/ui/mainmenu/MainMenuStatsPanel.h"

#include <string>

#include "base/Format.h"
#include "engine/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/battle/BattleServices.h"
#include "game/framework/ButtonBinding.h"
#include "game/framework/DataManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/PunchAnim.h"
#include "game/framework/data/StatsDataContainer.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/ui/PanelFaces.h"
#include "game/ui/mainmenu/MenuPanelSupport.h"
#include "game/ui/mainmenu/MmNavBar.h"

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

using engine::PlayerPrefs;
using FightSystem::StatsType;

namespace {

// Null stands for "no row", including when the data manager or its stats container is absent;
// callers test for it.
const StatsData* StatsRow(StatsType type) {
    auto* data = detail::Data();
    return data && data->statsDataContainer ? data->statsDataContainer->GetStatsData(type) : nullptr;
}

float StatTotal(StatsType type) {
    const StatsData* row = StatsRow(type);
    return row ? row->GetValue() : 0.0f;
}

// AddValue is callable through a const row, so a const StatsData pointer does not mean that the
// total stays unchanged.
void AddStat(StatsType type, int value) {
    if (const StatsData* row = StatsRow(type)) row->AddValue(static_cast<float>(value));
}

int GroupsCompleted() { return PlayerPrefs::GetInt(PrefKeys::kStatsSystemGroupPurchase, 0); }
// The key names a line but no group, so one set of three counters serves whichever group is
// current. Buying a big button has to set them back to 0 for the next group.
int LineCount(int line) { return PlayerPrefs::GetInt(PrefKeys::StatsSystemGroupPurchase(line), 0); }

// Only the shown parent of the three stays visible.
void ShowStatus(StatsPanel::StatsStatus s, engine::GameObject* owned, engine::GameObject* purchase, engine::GameObject* disabled) {
    Show(owned, s == StatsPanel::StatsStatus::Owned);
    Show(purchase, s == StatsPanel::StatsStatus::PurchaseWaiting);
    Show(disabled, s == StatsPanel::StatsStatus::Disable);
}

}  // namespace

namespace StatsPanel {

void StatsButton::Awake() { BindClick<&StatsButton::PurchaseButtonOnClick>(purchaseButton, this); }

void StatsButton::PurchaseButtonOnClick() {
    // _upgradeGroup stays null until the group has been current once, so taps on a later group's
    // buttons do nothing.
    if (_upgradeGroup) _upgradeGroup->PurchaseStatsButton(indexLine, 0, this);
}

void StatsButton::FirstSet(int line, int array, StatsUpgradeGroup* group) {
    indexLine = line;
    indexArray = array;
    _upgradeGroup = group;
}

void StatsButton::SetData(StatsStatus s) {
    const StatsData* row = StatsRow(type);
    if (row)
        for (auto* image : statsImages)
            if (image) image->sprite = engine::Sprite(row->activeSprite);
    if (ownedText) ownedText->SetText("+" + std::to_string(addValue));
    if (purchaseText) purchaseText->SetText(SpritePrice("Emerald", purchaseValue, true));
    if (disableImage && row) disableImage->sprite = engine::Sprite(row->inactiveSprite);
    ShowStatus(s, ownedParent, purchaseParent, disableParent);
    if (s == StatsStatus::PurchaseWaiting) {
        // A balance equal to the price is enough: at a price of 50, a balance of 49 gives the dim
        // look and 50 the active one. The status is PurchaseWaiting in both cases, so a dim button
        // still takes taps.
        const bool shortOfMoney = Balance(1) < purchaseValue;
        if (buttonImage) buttonImage->sprite = shortOfMoney ? buttonDeActiveSprite : buttonActiveSprite;
        if (purchaseText) purchaseText->color = shortOfMoney ? purchaseTextDeActiveColor : purchaseTextActiveColor;
    }
    // The punch marks a change, so repainting the same status stays still. status starts as Owned,
    // which means a button first painted as Owned does not punch.
    if (s != status) {
        status = s;
        if (punchAnim) punchAnim->Punch();
    }
}

void StatsButtonBig::Awake() { BindClick<&StatsButtonBig::PurchaseButtonOnClick>(purchaseButton, this); }

void StatsButtonBig::PurchaseButtonOnClick() {
    if (_upgradeGroup) _upgradeGroup->PurchaseStatsButtonBig(this);
}

void StatsButtonBig::FirstSet(StatsUpgradeGroup* group) { _upgradeGroup = group; }

// Unlike the small button, the look here does not depend on the balance; the price is checked when
// the button is tapped.
void StatsButtonBig::SetData(StatsStatus s) {
    // Stops at the shorter list, so a text without a value keeps what it had.
    for (std::size_t i = 0; i < addValueTexts.size() && i < addValue.size(); ++i)
        if (addValueTexts[i]) addValueTexts[i]->SetText("+" + std::to_string(addValue[i]));
    if (purchaseText) purchaseText->SetText(SpritePrice("Emerald", purchaseValue, true));
    ShowStatus(s, ownedParent, purchaseParent, disableParent);
    if (s != status) {
        status = s;
        if (punchAnim) punchAnim->Punch();
    }
}

const std::vector<StatsButton*>& StatsUpgradeGroup::Line(int line) const {
    // An index other than 0 or 1 yields the third line, so callers keep to 0..2.
    return line == 0 ? line0Buttons : line == 1 ? line1Buttons : line2Buttons;
}

// Places the group relative to the finished count. With 1 group finished, group 0 is Owned, group
// 1 is current and group 2 is Disable.
void StatsUpgradeGroup::Refresh() {
    const int completed = GroupsCompleted();
    if (groupIndex < completed) {
        AllChangeStatus(StatsStatus::Owned);
    } else if (groupIndex > completed) {
        AllChangeStatus(StatsStatus::Disable);
    } else {
        FirstSet();
        SetStatsButton();
    }
}

void StatsUpgradeGroup::FirstSet() {
    for (int line = 0; line < 3; ++line) {
        const auto& buttons = Line(line);
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i]) buttons[i]->FirstSet(line, static_cast<int>(i), this);
    }
    if (statsButtonBig) statsButtonBig->FirstSet(this);
}

void StatsUpgradeGroup::SetStatsButton() {
    for (int line = 0; line < 3; ++line) {
        const int bought = LineCount(line);
        const auto& buttons = Line(line);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (!buttons[i]) continue;
            const int at = static_cast<int>(i);
            // With 1 bought in a line of two, button 0 is Owned and button 1 is PurchaseWaiting.
            // With 2 bought, no button of the line is waiting.
            buttons[i]->SetData(at < bought ? StatsStatus::Owned
                                : at == bought ? StatsStatus::PurchaseWaiting
                                               : StatsStatus::Disable);
        }
    }
    CheckBigStatsButtonOpen();
}

void StatsUpgradeGroup::CheckBigStatsButtonOpen() {
    if (!statsButtonBig) return;
    bool complete = true;
    // Lines of 2, 1 and 1 buttons need counters of exactly 2, 1 and 1. An empty line is complete
    // at 0.
    for (int line = 0; line < 3; ++line) complete = complete && LineCount(line) == static_cast<int>(Line(line).size());
    statsButtonBig->SetData(complete ? StatsStatus::PurchaseWaiting : StatsStatus::Disable);
}

// Leaves the line counters unread, because they belong to the current group and say nothing about
// a finished or later one.
void StatsUpgradeGroup::AllChangeStatus(StatsStatus s) {
    for (int line = 0; line < 3; ++line)
        for (auto* button : Line(line))
            if (button) button->SetData(s);
    if (statsButtonBig) statsButtonBig->SetData(s);
}

void StatsUpgradeGroup::PurchaseStatsButton(int line, int, StatsButton* button) {
    if (!button) return;
    // Checked again at the tap, since the balance may have changed after the last repaint. A
    // shortfall leads to the shop and leaves counters and stats untouched.
    if (Balance(1) < button->purchaseValue) {
        OpenShop(_mmNavBar);
        return;
    }
    detail::PlayAudio(AudioID::Buy);
    detail::Raise(EventTypes::CurrencySpent, std::make_shared<CurrencyArgs>(1, button->purchaseValue));
    // The counter goes up by one whichever button was passed in. That fits because the purchase
    // area shows just on the button whose index equals the counter.
    PlayerPrefs::SetInt(PrefKeys::StatsSystemGroupPurchase(line), LineCount(line) + 1);
    AddStat(button->type, button->addValue);
    // Comes after the writes because it reads the counter and the balance again. When this
    // purchase completes the last line, the big button opens here.
    Refresh();
    if (_mainMenuStatsPanel) _mainMenuStatsPanel->UpdateText(0.0f);
    if (auto* m = MainManager::Instance; m && m->analyticsManager) m->analyticsManager->StatsPanelPurchased(button->type);
}

void StatsUpgradeGroup::PurchaseStatsButtonBig(StatsButtonBig* button) {
    if (!button) return;
    if (Balance(1) < button->purchaseValue) {
        OpenShop(_mmNavBar);
        return;
    }
    detail::Raise(EventTypes::CurrencySpent, std::make_shared<CurrencyArgs>(1, button->purchaseValue));
    // These two steps belong together: after a group with lines of 2, 1 and 1, the finished count
    // goes from 0 to 1 and the line counters to 0, 0, 0. Kept line counters would show the next
    // group's first buttons as already owned.
    PlayerPrefs::SetInt(PrefKeys::kStatsSystemGroupPurchase, GroupsCompleted() + 1);
    for (int line = 0; line < 3; ++line) PlayerPrefs::SetInt(PrefKeys::StatsSystemGroupPurchase(line), 0);
    for (std::size_t i = 0; i < button->type.size() && i < button->addValue.size(); ++i)
        AddStat(button->type[i], button->addValue[i]);
    // The whole panel is repainted because two groups change: this one becomes Owned and the next
    // one becomes current.
    if (_mainMenuStatsPanel) _mainMenuStatsPanel->AllRefreshed();
}

}  // namespace StatsPanel

void MainMenuStatsPanel::Initialize() {
    PanelManager::Initialize();
    BindClick<&MainMenuStatsPanel::CloseButtonClicked>(closeButton, this);
}

void MainMenuStatsPanel::Appear(const EventArgsPtr& eventArgs) {
    PanelManager::Appear(eventArgs);
    AllRefreshed();
    if (auto* m = MainManager::Instance; m && m->analyticsManager)
        m->analyticsManager->SendEventDefault(FightSystem::FirebaseEventType::stats_panel_open);
}

void MainMenuStatsPanel::CloseButtonClicked() {
    detail::PlayAudio(AudioID::ButtonClick);
    // Leaving goes through the nav bar's home button instead of hiding the panel here.
    if (_mmNavBar && _mmNavBar->homeButtonController) _mmNavBar->homeButtonController->ActiveButton();
}

void MainMenuStatsPanel::AllRefreshed() {
    for (auto* group : statsUpgradeGroups)
        if (group) group->Refresh();
    UpdateText(0.2f);
}

void MainMenuStatsPanel::UpdateText(float addDelayAnim) {
    auto write = [](engine::Text* text, std::string value) {
        if (text) text->SetText(std::move(value));
    };
    write(minerSpeedText, base::ToInvariant(StatTotal(StatsType::MinerSpeed)) + "/sec");
    write(defenceText, base::ToInvariant(StatTotal(StatsType::Armor)));
    write(damageText, base::ToInvariant(StatTotal(StatsType::Damage)));
    write(healthText, base::ToInvariant(StatTotal(StatsType::Health)));
    write(luckyText, base::ToInvariant(StatTotal(StatsType::Lucky)));
    write(cardsText, base::ToInvariant(StatTotal(StatsType::Cards)));
    // The punches are staggered by position: with the 0.2 from AllRefreshed the first total gets
    // 0.25 and the sixth 0.5. After a small purchase the same two get 0.05 and 0.3.
    for (std::size_t i = 0; i < startPunchAnims.size(); ++i)
        if (startPunchAnims[i]) startPunchAnims[i]->Punch(0.05f * static_cast<float>(i + 1) + addDelayAnim);
}

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
