/*
 * Works out which popups are due from saved preferences, game data and remote values, then walks
 * through them by events on the bus. Initialize reads the limits and fills the panel map first,
 * because CheckNewMapUnlock can show a popup before it returns. QueueStart runs at once or, when a
 * tutorial took the visit, on the first home-panel or close event. From then on a PanelClose
 * brings the next popup, until ShowNextPanel finds nothing left, stops listening and raises
 * MainMenuQueueEnded.
 */
#include "game/ui/mainmenu/MainMenuQueueManager.h"

#include <algorithm>

#include "engine/Preferences.h"
#include "game/battle/BattleServices.h"
#include "game/framework/DataManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/PanelManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/ThemeDataContainer.h"
#include "game/liveops/DailyTimerUtil.h"
#include "game/liveops/RemoteConfigManager.h"
#include "game/ui/mainmenu/MainMenuMainPanel.h"
#include "game/ui/mainmenu/MmNavBar.h"
#include "game/ui/mainmenu/MmRateUsPanel.h"
#include "game/ui/tutorial/MainMenuTutorialManager.h"

namespace Game::Scripts::QuarryRaiders {

namespace {

using FightSystem::PanelType;
using engine::PlayerPrefs;

int Pref(const std::string& key) { return PlayerPrefs::GetInt(key, 0); }

}  // namespace

void MainMenuQueueManager::Initialize() {
    // The number of checks without an offer before one comes: 1 gives an offer on every second
    // check, 0 on every one.
    _specialOfferLimit = detail::RemoteInt(FightSystem::RcKey::SpecialOfferShowIntervalLevel, 1);
    // The default text is what a missing or unready value reads as; the
    // fallback list is only for a blank remote text.
    const std::string text = detail::RemoteString(FightSystem::RcKey::RateScreen, "[4,17,25]");
    rateUsOpenLevels = RemoteConfigManager::ParseIntArray(text, std::vector<int>{4, 18, 25});
    SetPanelDictionary();
    CheckNewMapUnlock();
}

void MainMenuQueueManager::SetPanelDictionary() {
    _panels[PanelType::SpecialOfferPanel1] = specialOffer1Dragon;
    _panels[PanelType::SpecialOfferPanel2] = _specialOffer2Ghost;
    _panels[PanelType::DailyRewardPanel] = mainMenuDailyPanel;
    _panels[PanelType::MapUnlockPanel] = _mainMenuMapUnlocked;
    _panels[PanelType::RateUsPanel] = _rateUsPanel;
    _panels[PanelType::SpecialOfferSkipToken] = _specialOffer3SkipIt;
}

void MainMenuQueueManager::CheckNewMapUnlock() {
    const bool tutorial = mainMenuTutorialManager && mainMenuTutorialManager->CheckTutorial();
    if (!tutorial) {
        QueueStart(false);
        return;
    }
    // The tutorial raises MainMenuQueueEnded itself when it ends.
    if (detail::SavedLevel() < 2) return;
    // Below saved level 2 nothing is registered, so the queue does not run on that visit. From 2
    // up, whichever of the two events comes first starts it.
    if (auto* bus = detail::Bus()) {
        bus->Register(EventTypes::MainMenuHomePanelOpen, EventHandler::Of<&MainMenuQueueManager::CheckForceQueue>(this),
                      true);
        bus->Register(EventTypes::PanelClose, EventHandler::Of<&MainMenuQueueManager::CheckForceQueue>(this), true);
    }
}

// Both handlers are removed before QueueStart, so the other event cannot run the checks again and
// queue the popups twice.
void MainMenuQueueManager::CheckForceQueue(const EventArgsPtr&) {
    if (auto* bus = detail::Bus()) {
        bus->Unregister(EventTypes::MainMenuHomePanelOpen, EventHandler::Of<&MainMenuQueueManager::CheckForceQueue>(this));
        bus->Unregister(EventTypes::PanelClose, EventHandler::Of<&MainMenuQueueManager::CheckForceQueue>(this));
    }
    QueueStart(true);
}

void MainMenuQueueManager::QueueStart(bool withTutorial) {
    const int level = detail::SavedLevel();
    auto* data = detail::Data();
    const ThemeDataContainer* themes = data ? data->themeDataContainer.get() : nullptr;
    // A new map skips the other checks altogether, so the offer counter and index keep their
    // values for the next visit.
    if (themes && themes->GetUnlockedCheckTheme()) {
        _panelQueue.push_back(PanelType::MapUnlockPanel);
    } else {
        if (Pref(PrefKeys::kRateUSCompleted) != 1 && CheckRateUs()) _panelQueue.push_back(PanelType::RateUsPanel);
        const std::string dailyKey = data ? data->dataKeyDailyRewardTimer : std::string("DailyRewardTimer");
        if (DailyTimerUtil::IsReady(dailyKey) && level >= 2) _panelQueue.push_back(PanelType::DailyRewardPanel);
        if (CheckSpecialOffer()) {
            // GetNextSpecialOffer has saved the flipped index by the time the next condition reads
            // it: 1 after the dragon, 0 after the ghost. With ads removed the index is not
            // flipped, so a stored 0 lets the skip-ticket offer follow the dragon.
            _panelQueue.push_back(GetNextSpecialOffer());
            if (level >= 4 && Pref(PrefKeys::kLastLevelOfferShowedIndex) == 0 && Pref(PrefKeys::Currency(3)) <= 4)
                _panelQueue.push_back(PanelType::SpecialOfferSkipToken);
        }
    }
    if (!_panelQueue.empty()) {
        if (auto* bus = detail::Bus())
            bus->Register(EventTypes::PanelClose, EventHandler::Of<&MainMenuQueueManager::OnPanelClosed>(this), true);
        ShowNextPanel();
    } else {
        detail::Raise(EventTypes::MainMenuQueueEnded);
    }
    // This part runs whether or not popups were queued. The pet button goes before the heroes
    // button, and after a tutorial neither is activated.
    if (withTutorial || !_mmNavBar) return;
    if (data && data->GetPetCrackWaiting()) {
        if (_mmNavBar->petButtonController) _mmNavBar->petButtonController->ActiveButton();
    } else if (detail::SavedLevel() >= 3 && data && data->GetCharacterUpdateWaiting()) {
        if (_mmNavBar->heroesButtonController) _mmNavBar->heroesButtonController->ActiveButton();
    }
}

// Looks up the level after the saved one: saved 3 checks for 4. It only reads the last-checked
// level and does not store it.
bool MainMenuQueueManager::CheckRateUs() const {
    const int next = detail::SavedLevel() + 1;
    if (Pref(PrefKeys::kLastCheckLevelRate) == next) return false;
    return std::find(rateUsOpenLevels.begin(), rateUsOpenLevels.end(), next) != rateUsOpenLevels.end();
}

// Each call moves the saved counter. With limit 1, a stored 0 becomes 1 and gives false; the next
// call resets 1 to 0 and gives true.
bool MainMenuQueueManager::CheckSpecialOffer() {
    _checkSpecialForceOpen = true;
    const int c = Pref(PrefKeys::kWaitingSpecialOfferLevel);
    if (c < _specialOfferLimit) {
        PlayerPrefs::SetInt(PrefKeys::kWaitingSpecialOfferLevel, c + 1);
        return false;
    }
    PlayerPrefs::SetInt(PrefKeys::kWaitingSpecialOfferLevel, 0);
    return true;
}

// Const covers the object only: the flipped index is saved, so a second call would return the
// other offer.
PanelType MainMenuQueueManager::GetNextSpecialOffer() const {
    const int i = Pref(PrefKeys::kLastLevelOfferShowedIndex);
    auto* data = detail::Data();
    const std::string noAdsKey = data ? data->noAdsCheckData : std::string(PrefKeys::kNoAdsPurchased);
    if (PlayerPrefs::GetInt(noAdsKey, 0) == 1) return PanelType::SpecialOfferPanel1;
    PlayerPrefs::SetInt(PrefKeys::kLastLevelOfferShowedIndex, i == 0 ? 1 : 0);
    return i == 0 ? PanelType::SpecialOfferPanel1 : PanelType::SpecialOfferPanel2;
}

// The flag is tested first, so a visit that has already been counted does not move the counter
// again.
void MainMenuQueueManager::ForceSpecialOpen() {
    if (_checkSpecialForceOpen || !CheckSpecialOffer()) return;
    PanelManager* offer = GetNextSpecialOffer() == PanelType::SpecialOfferPanel1 ? specialOffer1Dragon : _specialOffer2Ghost;
    if (offer) offer->Appear(nullptr);
}

void MainMenuQueueManager::ShowNextPanel() {
    while (!_panelQueue.empty()) {
        const PanelType next = _panelQueue.front();
        // Popped before Appear, so Queue() holds only what follows the open popup. An entry
        // without a panel is dropped, since no close would ever come to move past it.
        _panelQueue.pop_front();
        auto it = _panels.find(next);
        if (it != _panels.end() && it->second) {
            it->second->Appear(nullptr);
            return;
        }
    }
    if (auto* bus = detail::Bus())
        bus->Unregister(EventTypes::PanelClose, EventHandler::Of<&MainMenuQueueManager::OnPanelClosed>(this));
    detail::Raise(EventTypes::MainMenuQueueEnded);
}

// The arguments are ignored, so a PanelClose from any panel moves the queue on.
void MainMenuQueueManager::OnPanelClosed(const EventArgsPtr&) { ShowNextPanel(); }

}  // namespace Game::Scripts::QuarryRaiders
