/*
 * Builds a list of debug entries and hands it to the installed console, which later calls back
 * into the methods here. Level edits go straight to the preferences, currency is granted by
 * raising CurrencyEarned, and ads, backend reports and notifications go through their own
 * managers. Those last three do nothing while their target is absent, whereas the currency actions
 * need a live MainManager.
 */
#include "game/liveops/DebugOptions.h"

#include <memory>
#include <utility>

#include "engine/Preferences.h"
#include "game/framework/DataManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/CharacterCardDataContainer.h"
#include "game/liveops/AdsManager.h"
#include "game/liveops/InterstitialAdsController.h"
#include "game/liveops/LiveOpsPorts.h"
#include "game/liveops/NotificationManager.h"
#include "game/liveops/RewardedAdsController.h"

namespace {

// Changes no balance itself: the amount travels in the event. MainManager and its event manager
// must exist, as neither is checked.
void Earn(int currencyId, int value) {
    MainManager::Instance->eventManager->InvokeEvent(EventTypes::CurrencyEarned,
                                                     std::make_shared<CurrencyArgs>(currencyId, value));
}

// Null until MainManager exists, or while it has no ads manager; callers test the result and then
// the controller they need.
AdsManager* Ads() { return MainManager::Instance ? MainManager::Instance->adsManager.Get() : nullptr; }

}  // namespace

// The console shows levels from 1 while the preference counts from 0, so a stored 41 reads 42.
int DebugOptions::TargetLevel() const { return engine::PlayerPrefs::GetInt(PrefKeys::kLevel, 0) + 1; }

// Inverse of the getter: 42 stores 41. Values below 2 become 0 before any subtraction, so even the
// smallest int cannot overflow.
void DebugOptions::TargetLevel(int value) { engine::PlayerPrefs::SetInt(PrefKeys::kLevel, value < 2 ? 0 : value - 1); }

int DebugOptions::TargetThemeLevel() const { return engine::PlayerPrefs::GetInt(PrefKeys::kThemeLevelCounter, 0); }

// Stored as given, without the offset of one that TargetLevel applies; a negative value becomes 0.
void DebugOptions::TargetThemeLevel(int value) {
    engine::PlayerPrefs::SetInt(PrefKeys::kThemeLevelCounter, value < 0 ? 0 : value);
}

void DebugOptions::TestProgressLevel() {
    if (auto backend = Game::Scripts::SDK::BackendClient()) backend->SendLevelCompleteEventAsync(1);
}

void DebugOptions::TestProgressReward() {
    if (auto backend = Game::Scripts::SDK::BackendClient()) backend->SendRewardedWatchedInfoEventAsync(1);
}

void DebugOptions::TestNotificationDaily() {
    if (NotificationManager::Instance) NotificationManager::Instance->ScheduleDailyRewardNotificationInMinutes(1);
}

// Raises the earning of 5 units of currency 3 first and the ticket update second, so listeners to
// the update are called after the earning was announced.
void DebugOptions::AddTicket() {
    Earn(3, 5);
    MainManager::Instance->eventManager->InvokeEvent(EventTypes::RewardedTicketUpdate);
}

void DebugOptions::AddCurrencyGemLow() {
    Earn(1, 100);
    Earn(2, 100);
}

void DebugOptions::AddCurrencyGemBig() {
    Earn(1, 20000);
    Earn(2, 20000);
}

void DebugOptions::AddCurrencyInGame() { Earn(0, 20000); }

void DebugOptions::ShowInter() {
    if (auto* ads = Ads(); ads && ads->interstitialAdsController) ads->interstitialAdsController->ForceShowInterstitial();
}

void DebugOptions::ShowInterCheck2() {
    if (auto* ads = Ads(); ads && ads->interstitialAdsController) ads->interstitialAdsController->ShowInterstitial("wave_end");
}

void DebugOptions::ShowRewarded() {
    // The reward, 1000 of currency 1, is paid from the callback and not here. The lambda captures
    // nothing, so it does not depend on this object still being alive.
    if (auto* ads = Ads(); ads && ads->rewardedAdsController) ads->rewardedAdsController->ShowRewardedAd([] { Earn(1, 1000); }, "");
}

// Sets the flag for each character type listed in the card container; without the data manager or
// the container nothing is written.
void DebugOptions::UnlockAllCharacter() {
    const DataManager* data = MainManager::Instance ? MainManager::Instance->dataManager.Get() : nullptr;
    if (!data || !data->characterCardDataContainer) return;
    for (const auto& card : data->characterCardDataContainer->characterCardData)
        engine::PlayerPrefs::SetInt(PrefKeys::UnlockShowed(card.characterType), 1);
}

std::vector<platform::debug::DebugOption> DebugOptions::Options() {
    using platform::debug::DebugOption;
    using platform::debug::OptionKind;
    // The console may outlive this object (a scene switch that drops the manager
    // scene): a gone object reads 0 and does nothing.
    const engine::Ref<DebugOptions> self(this);
    // The getter and setter share one name, so the parameter types here are what selects the right
    // overload when &DebugOptions::TargetLevel is passed twice.
    auto number = [self](std::string name, std::string category, int (DebugOptions::*get)() const,
                         void (DebugOptions::*set)(int)) {
        return DebugOption{std::move(name), OptionKind::Number, std::move(category), 1, kMaxLevel,
                           [self, get] { return self ? (self.Get()->*get)() : 0; },
                           [self, set](int v) {
                               // The reference is tested when the console calls, not when the
                               // entry is built, because the object may go away in between.
                               if (self) (self.Get()->*set)(v);
                           },
                           {}};
    };
    // A button fills only the action at the end of the entry; its range is 0 to 0 and its getter
    // and setter stay empty.
    auto button = [self](std::string name, void (DebugOptions::*action)()) {
        return DebugOption{std::move(name), OptionKind::Button, {}, 0, 0, {}, {}, [self, action] {
                               if (self) (self.Get()->*action)();
                           }};
    };
    return {
        number("TargetLevel", "Go Target Level", &DebugOptions::TargetLevel, &DebugOptions::TargetLevel),
        number("TargetThemeLevel", "Change Theme Level", &DebugOptions::TargetThemeLevel, &DebugOptions::TargetThemeLevel),
        button("TestProgressLevel", &DebugOptions::TestProgressLevel),
        button("TestProgressReward", &DebugOptions::TestProgressReward),
        button("TestNotificationDaily", &DebugOptions::TestNotificationDaily),
        button("AddTicket", &DebugOptions::AddTicket),
        button("AddCurrencyGemLow", &DebugOptions::AddCurrencyGemLow),
        button("AddCurrencyGemBig", &DebugOptions::AddCurrencyGemBig),
        button("AddCurrencyInGame", &DebugOptions::AddCurrencyInGame),
        button("ShowInter", &DebugOptions::ShowInter),
        button("ShowInterCheck2", &DebugOptions::ShowInterCheck2),
        button("ShowRewarded", &DebugOptions::ShowRewarded),
        button("UnlockAllCharacter", &DebugOptions::UnlockAllCharacter),
    };
}

// Returns false and registers nothing when no console is installed.
bool DebugOptions::Register() {
    auto console = platform::debug::InstalledConsole();
    if (!console) return false;
    console->SetOptions(Options());
    return true;
}
