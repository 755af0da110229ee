/*
 * Leads the player through menu features as chains of stages, written as nested callbacks. A press
 * closes its stage, runs a panel action and may schedule the next stage, so each delay starts at
 * the press before it. Balances are topped up before the first stage opens, so the later purchase
 * finds the gems in place. Completion is stored separately from the end of the chain, in some
 * tutorials before the last stage. The CheckOtherCompleted overrides return true while their
 * condition isn't met, which keeps the tutorial from being due.
 */
#include "game/ui/tutorial/MainMenuTutorials.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "game/battle/BattleServices.h"
#include "game/battle/DynamicDifficultyController.h"
#include "game/framework/DataManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"
#include "game/liveops/DailyTimerUtil.h"
#include "game/ui/tutorial/MainMenuTutorialManager.h"

namespace Game::Scripts::QuarryRaiders::Tutorial {

namespace {

using A = MainMenuTutorialActions;

// Currency ids as TopUp and SetBalance take them; id 0 is the balance the level tutorials set as
// gold.
constexpr int kGreen = 1;
constexpr int kPurple = 2;

// The preference key of a timer the data manager names, or its default.
std::string TimerKey(std::string DataManager::*key, const char* fallback) {
    // The data manager may be absent, in which case the fallback key is used.
    const DataManager* data = detail::Data();
    return data ? data->*key : std::string(fallback);
}

}  // namespace

void MainMenuTutorial::Open(int index, std::function<void()> press) {
    // The stage is closed before press runs, so what the press does next, such as opening a panel
    // or ending the queue, doesn't happen under an open stage.
    OpenStage(*mainMenuTutorialManager, index, [this, index, press = std::move(press)] {
        CloseStage(*mainMenuTutorialManager, index, true);
        press();
    });
}

void MainMenuTutorial::OpenAfter(float seconds, int index, std::function<void()> press) {
    // The lambda is mutable so that press can be moved on instead of copied. It is therefore good
    // for one run only.
    After(seconds, [this, index, press = std::move(press)]() mutable { Open(index, std::move(press)); });
}

// The actions are passed as member pointers and looked up by Do at the press. For the shop, the
// first press runs navShop, stage 1 opens 0.15 seconds later, and its press runs claimShopGift,
// stores completion and ends the queue.
void MainMenuTutorial::OpenThenPress(std::function<void()> MainMenuTutorialActions::*open, float delay,
                                     std::function<void()> MainMenuTutorialActions::*press) {
    Open(0, [this, open, delay, press] {
        Do(open);
        OpenAfter(delay, 1, [this, press] {
            Do(press);
            SetCompleted();
            QueueEnded();
        });
    });
}

void MainMenuTutorial::QueueEnded() { detail::Raise(EventTypes::MainMenuQueueEnded); }

void MainMenuTutorial::TopUp(int currencyId, int atMost, int value) {
    // With atMost 74 and value 75, a balance of 74 becomes 75 and one of 80 is left alone. A
    // balance never stored reads as 0 and is raised too.
    if (engine::PlayerPrefs::GetInt(PrefKeys::Currency(currencyId), 0) <= atMost) SetBalance(currencyId, value);
}

// --- Hero upgrade ---------------------------------------------------------------

void MainMenuLevel1Tutorial::TutorialStart() {
    DeactivateStages();
    TopUp(kGreen, 74, 75);
    Open(0, [this] {
        Do(&A::navHeroes);
        OpenAfter(0.3f, 1, [this] {
            // Locked before the purchase so the player can't navigate away until the wait below
            // has passed.
            Do(&A::setNavBarInteractable, false);
            Do(&A::heroPurchase);
            // Stored ahead of the wait and the last stage, so leaving during either doesn't bring
            // the tutorial back.
            SetCompleted();
            Do(&A::confetti);
            After(kPurchaseWait, [this] {
                Do(&A::setNavBarInteractable, true);
                Open(2, [this] {
                    Do(&A::navHome);
                    QueueEnded();
                });
            });
        });
    });
}

// --- Tower upgrade after a loss -----------------------------------------------------

void MainMenuLevel4UpgradeTutorial::TutorialStart() {
    DeactivateStages();
    Open(0, [this] {
        Do(&A::navHeroes);
        OpenAfter(0.2f, 1, [this] {
            Do(&A::openTowersTab);
            OpenAfter(0.2f, 2, [this] {
                Do(&A::towerUpgrade);
                SetCompleted();
                QueueEnded();
                Do(&A::confetti);
            });
        });
    });
    // From the first stage on, even when the player leaves before the end.
    engine::PlayerPrefs::SetInt(PrefKeys::kTowerTabUnlock, 1);
}

// With checkLose set, a streak of 0 returns true and holds the tutorial back, while a streak of 1
// returns false and lets it through. A missing manager or controller counts as a streak of 0.
bool MainMenuLevel4UpgradeTutorial::CheckOtherCompleted() {
    if (!checkLose) return TutorialBase::CheckOtherCompleted();
    auto* m = MainManager::Instance;
    const int streak = m && m->dynamicDifficultyController ? m->dynamicDifficultyController->activeLoseStreaks : 0;
    return streak <= 0;
}

// --- Pet egg -----------------------------------------------------------------------

void MainMenuPetTutorial::TutorialStart() {
    DeactivateStages();
    TopUp(kPurple, 64, 65);
    Open(0, [this] {
        Do(&A::navPet);
        OpenAfter(0.3f, 1, [this] {
            // The callback waits for the player to continue the popup, and the tutorial may be
            // gone by then, so it goes through a Ref.
            auto self = engine::Ref<MainMenuPetTutorial>(this);
            Do(&A::purchaseEgg, std::function<void()>([self] {
                if (!self) return;
                self->Open(2, [self] {
                    self->Do(&A::crackEgg);
                    QueueEnded();
                    self->Do(&A::confetti);
                });
            }));
            // Placed outside the callback, so completion doesn't depend on the popup being
            // continued or the egg being cracked.
            SetCompleted();
        });
    });
}

// --- Shop gift ---------------------------------------------------------------------

void MainMenuShopTutorial::TutorialStart() {
    DeactivateStages();
    OpenThenPress(&A::navShop, 0.15f, &A::claimShopGift);
}

bool MainMenuShopTutorial::CheckOtherCompleted() {
    // The result is inverted: a ready timer gives false, meaning there is still something to
    // claim.
    return !DailyTimerUtil::IsReady(TimerKey(&DataManager::dataKeyShopDailyRewardTimer, "ShopDailyRewardTimer"));
}

// --- Stats -------------------------------------------------------------------------

void MainMenuStatsTutorial::TutorialStart() {
    DeactivateStages();
    // The tutorial stat is bought at the second press, so 99 gems or fewer become 100 before the
    // walk begins.
    TopUp(kGreen, 99, 100);
    OpenThenPress(&A::navStats, 0.3f, &A::buyTutorialStat);
}

// --- Daily reward ------------------------------------------------------------------

void MainMenuDailyTutorial::TutorialStart() {
    DeactivateStages();
    OpenThenPress(&A::openDaily, 0.15f, &A::claimDaily);
}

bool MainMenuDailyTutorial::CheckOtherCompleted() {
    // Same inversion as for the shop, but on the daily reward's own timer, so claiming one doesn't
    // decide the other.
    return !DailyTimerUtil::IsReady(TimerKey(&DataManager::dataKeyDailyRewardTimer, "DailyRewardTimer"));
}

}  // namespace Game::Scripts::QuarryRaiders::Tutorial
