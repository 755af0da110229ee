/*
 * Decides which tabs of a strip can be used and shows one tab at a time. SetTabs judges the locks,
 * wires the buttons and then opens the first tab; from there a tap goes through OpenTabPanel,
 * which closes the remembered tab before showing the new one. The index of the last opened tab is
 * the state these methods share. A language change rewrites the titles without rewiring the
 * buttons.
 */
#include "game/ui/mainmenu/TabPanelController.h"

#include "engine/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/battle/BattleServices.h"
#include "game/framework/EventManager.h"
#include "game/framework/PunchAnim.h"
#include "game/liveops/GameLocalizationManager.h"
#include "game/ui/PanelFaces.h"
#include "game/ui/mainmenu/MmNavBar.h"

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

int TabData::GetUnlockLevel() const { return OnBoardingTargetLevel(onBoardingType); }

void TabPanelController::Initialize() {
    SetTabs();
    if (auto* bus = detail::Bus())
        bus->Register(EventTypes::LocalizationLanguageUpdate, EventHandler::Of<&TabPanelController::SetTabsText>(this), true);
}

void TabPanelController::OpenTabPanel(TabPanels tabPanel) {
    LastTabClose();
    for (std::size_t i = 0; i < tabDataArray.size(); ++i) {
        TabData& tab = tabDataArray[i];
        if (tab.tabPanel != tabPanel) continue;
        Show(tab.activeTabObject, true);
        Show(tab.deActiveTabObject, false);
        Show(tab.panelObject, true);
        if (tab.tabPunchAnim) tab.tabPunchAnim->Punch(0.0f);
        if (tab.panelPunchAnim) tab.panelPunchAnim->Punch(0.0f);
        // Remembered so that the next LastTabClose knows which objects to hide.
        _lastSelectedTab = static_cast<int>(i);
        return;
    }
}

const TabData* TabPanelController::LastSelectedTab() const {
    // The index is -1 until a tab has been opened, and the array is public and may have shrunk
    // since. The sign is tested first because a negative value cast to size_t would become huge.
    if (_lastSelectedTab < 0 || static_cast<std::size_t>(_lastSelectedTab) >= tabDataArray.size()) return nullptr;
    return &tabDataArray[static_cast<std::size_t>(_lastSelectedTab)];
}

void TabPanelController::LastTabClose() {
    const TabData* tab = LastSelectedTab();
    if (!tab) return;
    Show(tab->activeTabObject, false);
    Show(tab->deActiveTabObject, true);
    Show(tab->panelObject, false);
}

// A tab not marked lockable passes at once, then the force-open preference is tried, then the
// saved level. With an unlock level of 8, a saved level of 7 stays locked and 8 opens.
bool TabPanelController::CheckUnlockLock(const TabData& tab) const {
    if (!tab.lockTab) return true;
    if (!tab.forceOpenKey.empty() && engine::PlayerPrefs::GetInt(tab.forceOpenKey, 0) == 1) return true;
    return detail::SavedLevel() >= tab.GetUnlockLevel();
}

void TabPanelController::ShowTitle(TabData& tab, bool unlocked) {
    if (!tab.titleText) return;
    if (!unlocked) {
        ShowUnlockLevel(*this, tab.titleText, tab.GetUnlockLevel());
        return;
    }
    // The callback holds a Ref and tests it, so a text destroyed before the string arrives is left
    // alone.
    auto task = SDK::Localization::GameLocalizationManager::Localize(
        *this, tab.title, [text = engine::Ref<engine::Text>(tab.titleText)](std::string s) {
            if (text) text->text = std::move(s);
        });
    (void)task;
}

void TabPanelController::SetTabs() {
    for (auto& tab : tabDataArray) {
        // Old handlers go first; a second run of SetTabs would otherwise make one tap open the tab
        // twice.
        if (tab.tabButton) tab.tabButton->onClick.Clear();
        const bool unlocked = CheckUnlockLock(tab);
        if (unlocked) {
            Show(tab.lockTabObject, false);
            if (tab.tabButton)
                tab.tabButton->onClick.Connect([self = engine::Ref<TabPanelController>(this), value = tab.tabPanel] {
                    if (self) self->OpenTabPanel(value);
                });
            // A tab that can't lock keeps the title it was authored with.
            if (tab.lockTab) ShowTitle(tab, true);
        } else {
            Show(tab.activeTabObject, false);
            Show(tab.deActiveTabObject, false);
            Show(tab.lockTabObject, true);
            ShowTitle(tab, false);
            if (tab.tabButton) tab.tabButton->interactable = false;
        }
    }
    // Comes after the loop so that the opened tab's objects get the final say. The first tab opens
    // whatever its lock, since OpenTabPanel does not ask.
    if (!tabDataArray.empty()) OpenTabPanel(tabDataArray.front().tabPanel);
}

void TabPanelController::SetTabsText(const EventArgsPtr&) {
    // Skips the tabs whose titles SetTabs does not write either.
    for (auto& tab : tabDataArray)
        if (tab.lockTab) ShowTitle(tab, CheckUnlockLock(tab));
}

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
