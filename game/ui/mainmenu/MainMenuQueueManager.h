#pragma once
// Decides, at each main-menu visit, which popups the player sees before
// playing on, and shows them one per closing panel: the map-unlock popup alone
// when a new map was just reached; otherwise rate-us, the daily reward, one
// special offer and the skip-ticket offer, each when its condition holds.
// A main-menu tutorial goes first. When nothing is left it raises
// MainMenuQueueEnded.
#include <deque>
#include <map>
#include <vector>

#include "engine/Component.h"
#include "game/framework/EventArgs.h"
#include "game/framework/GameEnums.h"
#include "game/framework/IInitializable.h"

class PanelManager;

namespace Game::Scripts::QuarryRaiders {

namespace Tutorial {
class MainMenuTutorialManager;
}
namespace UI::MainMenu {
class MainMenuMapUnlocked;
class MmRateUsPanel;
class MmNavBar;
}  // namespace UI::MainMenu

class MainMenuQueueManager : public engine::Component, public IInitializable {
public:
    UI::MainMenu::MainMenuMapUnlocked* _mainMenuMapUnlocked = nullptr;
    Tutorial::MainMenuTutorialManager* mainMenuTutorialManager = nullptr;
    PanelManager* specialOffer1Dragon = nullptr;
    PanelManager* _specialOffer2Ghost = nullptr;
    PanelManager* mainMenuDailyPanel = nullptr;
    PanelManager* _specialOffer3SkipIt = nullptr;
    UI::MainMenu::MmRateUsPanel* _rateUsPanel = nullptr;
    UI::MainMenu::MmNavBar* _mmNavBar = nullptr;
    std::map<FightSystem::PanelType, PanelManager*> _panels;
    std::deque<FightSystem::PanelType> _panelQueue;
    int _specialOfferLimit = 1;
    bool _checkSpecialForceOpen = false;
    std::vector<int> rateUsOpenLevels;

    void Initialize() override;
    // Opens the next special offer at once, outside the queue, when no offer
    // check ran in this scene yet and the visit counter allows one.
    void ForceSpecialOpen();

    // What the queue holds now (the head shows next).
    const std::deque<FightSystem::PanelType>& Queue() const { return _panelQueue; }

private:
    void SetPanelDictionary();
    void CheckNewMapUnlock();
    void CheckForceQueue(const EventArgsPtr& args);
    void OnPanelClosed(const EventArgsPtr& args);
    void QueueStart(bool withTutorial);
    bool CheckRateUs() const;
    bool CheckSpecialOffer();
    FightSystem::PanelType GetNextSpecialOffer() const;
    void ShowNextPanel();
};

}  // namespace Game::Scripts::QuarryRaiders
