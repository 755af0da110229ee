#pragma once
// A strip of tabs inside a main-menu panel (the heroes panel's fighters and
// towers). A lockable tab opens at the level of its onboarding row, or at once
// when its force-open preference holds 1 (a tutorial that needs the tab writes
// it). Locks are judged once, at Initialize.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "game/framework/EventArgs.h"
#include "game/framework/GameEnums.h"
#include "game/framework/IInitializable.h"

class PunchAnim;
namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

using FightSystem::TabPanels;

struct TabData {
    TabPanels tabPanel = TabPanels::Fighters;
    engine::GameObject* activeTabObject = nullptr;
    engine::GameObject* deActiveTabObject = nullptr;
    engine::GameObject* lockTabObject = nullptr;
    PunchAnim* tabPunchAnim = nullptr;
    PunchAnim* panelPunchAnim = nullptr;
    engine::GameObject* panelObject = nullptr;
    engine::Button* tabButton = nullptr;
    std::string title;  // localization key
    engine::Text* titleText = nullptr;
    bool lockTab = false;
    FightSystem::OnBoardingType onBoardingType{};
    std::string forceOpenKey;  // empty: none

    int GetUnlockLevel() const;
};

class TabPanelController : public engine::Component, public IInitializable {
public:
    std::vector<TabData> tabDataArray;

    void Initialize() override;
    // Opens the first tab carrying `tabPanel`, locked or not (the heroes panel
    // and tutorials may open a locked tab); a value no tab carries only closes
    // the open one.
    void OpenTabPanel(TabPanels tabPanel);
    void LastTabClose();
    bool CheckUnlockLock(const TabData& tab) const;
    void SetTabs();
    void SetTabsText(const EventArgsPtr& = nullptr);

    // The open tab, or null.
    const TabData* LastSelectedTab() const;

private:
    void ShowTitle(TabData& tab, bool unlocked);

    int _lastSelectedTab = -1;  // index into tabDataArray
};

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
