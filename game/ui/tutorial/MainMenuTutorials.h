#pragma once
// The main menu's tutorials: each leads the player to one feature through the
// navigation bar, highlights the one control to press and does that control's
// action when the highlight is pressed, topping a balance up first where the
// feature costs gems; each ends by raising MainMenuQueueEnded, so what waits
// for the end of the popup queue (the speech, the currency plus icons) runs.
//
// The panels' actions reach the tutorials as MainMenuTutorialActions, bound by
// the main-menu scene; an action left unbound does nothing.
#include <functional>
#include <memory>

#include "game/ui/tutorial/TutorialBase.h"

namespace Game::Scripts::QuarryRaiders::Tutorial {

class MainMenuTutorialManager;

struct MainMenuTutorialActions {
    // The navigation bar's buttons (ActiveButton: opens that panel).
    std::function<void()> navHeroes, navHome, navPet, navShop, navStats;
    // The navigation bar's canvas group: while false it ignores taps.
    std::function<void(bool)> setNavBarInteractable;
    std::function<void()> heroPurchase;    // heroes panel: buy the selected hero's next upgrade
    std::function<void()> openTowersTab;   // heroes panel: the towers tab
    std::function<void()> towerUpgrade;    // tower panel: the upgrade button
    // Pet panel: the egg marked bought without payment, then its onboarding popup,
    // whose continue runs the callback.
    std::function<void(std::function<void()>)> purchaseEgg;
    std::function<void()> crackEgg;        // pet panel: one paid crack
    std::function<void()> claimShopGift;   // shop: the free daily item
    std::function<void()> buyTutorialStat; // stats panel: the tutorial's stat button
    std::function<void()> openDaily;       // the daily panel, opened directly
    std::function<void()> claimDaily;      // daily panel: today's reward
    std::function<void()> confetti;        // the reward fly-out's confetti
};

class MainMenuTutorial : public TutorialBase {
public:
    MainMenuTutorialManager* mainMenuTutorialManager = nullptr;
    std::shared_ptr<const MainMenuTutorialActions> actions;

protected:
    // Opens stage `index`, its press running `press` after the stage (and this
    // object) is closed.
    void Open(int index, std::function<void()> press);
    // Opens stage `index` after `seconds`.
    void OpenAfter(float seconds, int index, std::function<void()> press);
    // The two-stage walk: stage 0's press runs `open` (the panel), stage 1 opens
    // `delay` later and its press runs `press`, completes and ends the queue.
    void OpenThenPress(std::function<void()> MainMenuTutorialActions::*open, float delay,
                       std::function<void()> MainMenuTutorialActions::*press);
    static void QueueEnded();
    // Sets `currencyId` to `value` when it is at most `atMost`.
    static void TopUp(int currencyId, int atMost, int value);
    template <typename... A>
    void Do(std::function<void(A...)> MainMenuTutorialActions::*action, A... args) const {
        if (actions && actions.get()->*action) (actions.get()->*action)(args...);
    }
};

// The first hero upgrade: green gems to 75 when at most 74; completion before the
// last stage; the navigation bar ignores taps for 0.75 s after the purchase.
class MainMenuLevel1Tutorial : public MainMenuTutorial {
public:
    static constexpr float kPurchaseWait = 0.75f;
    void TutorialStart() override;
};

// The first tower upgrade, only after a lost level while `checkLose` is set.
class MainMenuLevel4UpgradeTutorial : public MainMenuTutorial {
public:
    bool checkLose = true;
    void TutorialStart() override;
    bool CheckOtherCompleted() override;
};

// The pet egg: purple gems to 65 when at most 64; completed as soon as the egg is taken.
class MainMenuPetTutorial : public MainMenuTutorial {
public:
    void TutorialStart() override;
};

// The shop's free daily item, only while it is ready.
class MainMenuShopTutorial : public MainMenuTutorial {
public:
    void TutorialStart() override;
    bool CheckOtherCompleted() override;
};

// The first stats purchase: green gems to 100 when below 100.
class MainMenuStatsTutorial : public MainMenuTutorial {
public:
    void TutorialStart() override;
    void UpdateTargetLevel() override { TutorialBase::UpdateTargetLevel(); }
};

// The daily reward, only while it is due.
class MainMenuDailyTutorial : public MainMenuTutorial {
public:
    void TutorialStart() override;
    bool CheckOtherCompleted() override;
};

}  // namespace Game::Scripts::QuarryRaiders::Tutorial
