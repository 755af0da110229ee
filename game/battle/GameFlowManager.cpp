/*
 * Drives one level through bus events and short timers. Initialize registers the handlers and
 * schedules the start check, which shows an unlock card, yields to a tutorial or raises
 * LevelStart. Red deaths then bring the active count down to zero; WaveCleared raises WaveStoped
 * and either wins the level or, perhaps after a refund wait, opens the chest offer or the wave-end
 * panel. GetNextWaveAction carries on from there with an advertisement break or NextWave. The
 * counts have to be set by SetActivePlayerCount before a wave's deaths arrive, and _gameActive
 * keeps deaths outside play from counting.
 */
#include "game/battle/GameFlowManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "base/Log.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "game/battle/BattleServices.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/CharacterManager.h"
#include "game/battle/InGameOfferChestAnimationController.h"
#include "game/battle/LevelViews.h"
#include "game/battle/PlayerMinersManager.h"
#include "game/battle/TeamBoosterManager.h"
#include "game/battle/TowerController.h"
#include "game/battle/WaveManager.h"
#include "game/framework/DataManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/PanelManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/CharacterCardDataContainer.h"
#include "game/framework/data/ThemeDataContainer.h"
#include "game/framework/data/TowerDataContainer.h"
#include "game/liveops/AdsManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/InterstitialAdsController.h"

namespace Game::Scripts::QuarryRaiders {

namespace {

using FightSystem::RcKey;
using FightSystem::Teams;
using FightSystem::WaveType;

// Added to the time the leaving soldiers take: a removal of 0.2 s opens the panel after 0.45 s.
constexpr float kRefundSettleSeconds = 0.25f;

// Null when the main manager, the ads manager or the controller is absent; GetNextWaveAction then
// goes straight to the next wave.
InterstitialAdsController* Interstitials() {
    auto* m = MainManager::Instance;
    return m && m->adsManager ? m->adsManager->interstitialAdsController.Get() : nullptr;
}

IInGamePanelTopArea* TopAreaOf(IInGamePanel* panel) { return panel ? panel->TopArea() : nullptr; }

}  // namespace

void GameFlowManager::Initialize() {
    if (auto* bus = detail::Bus()) {
        bus->Register(EventTypes::PlayerHealthReduceRequest,
                      EventHandler::Of<&GameFlowManager::PlayerHealthReduceRequest>(this), true);
        bus->Register(EventTypes::CharacterDie, EventHandler::Of<&GameFlowManager::CharacterDie>(this), true);
        bus->Register(EventTypes::LevelStart, EventHandler::Of<&GameFlowManager::LevelStart>(this), true);
        bus->Register(EventTypes::WaveStarted, EventHandler::Of<&GameFlowManager::WaveStarted>(this), true);
        bus->Register(EventTypes::WaveStoped, EventHandler::Of<&GameFlowManager::WaveStoped>(this), true);
        bus->Register(EventTypes::ForceLevelWin, EventHandler::Of<&GameFlowManager::ForceLevelWin>(this), true);
        bus->Register(EventTypes::OnPause, EventHandler::Of<&GameFlowManager::OnPause>(this), true);
        bus->Register(EventTypes::OnResume, EventHandler::Of<&GameFlowManager::OnResume>(this), true);
    }
    auto* data = detail::Data();
    if (data) _cardDataContainer = data->characterCardDataContainer;
    StartTimer(kStartCheckDelay, [this] { CheckGameStart(); });
    waveEndSoldierRemoveEnabled = detail::RemoteBool(RcKey::WaveEndSoldierRemoveEnabled, false);
    // Without tower data the health keeps its member default of 5.
    if (data && data->towerDataContainer) health = std::max(0, data->towerDataContainer->GetHealth());
    WriteHealth();
}

void GameFlowManager::CheckGameStart() {
    detail::PlayAudio(AudioID::LevelStart);
    if (_waveManager) _waveManager->UpdateTopAreaForce();
    if (!CheckUnlock()) LevelStartCall();
}

// True means a card was opened, and CheckGameStart then leaves play waiting. The first card whose
// unlock level matches decides alone: if it was already shown, later cards of the same level are
// not looked at.
bool GameFlowManager::CheckUnlock() {
    const int level = detail::SavedLevel();
    if (level == 0 || !_cardDataContainer) return false;
    for (const auto& card : _cardDataContainer->characterCardData) {
        if (card.GetUnlockLevel() != level) continue;
        const auto key = PrefKeys::UnlockShowed(card.characterType);
        if (engine::PlayerPrefs::GetInt(key, 0) == 1) return false;
        if (!_inGameUnlockItemPanel) {
            // Nothing could start play after the card: show none rather than wait for ever.
            base::LogError("[GameFlowManager] No unlock panel in the scene; the unlock card is not shown.");
            return false;
        }
        // Marked before the panel opens, so another check at this level finds the mark and goes on
        // to start play.
        engine::PlayerPrefs::SetInt(key, 1);
        _inGameUnlockItemPanel->OpenUnlockCard(card);
        detail::PlayAudio(AudioID::UnlockCharacter);
        return true;
    }
    return false;
}

void GameFlowManager::LevelStartCall() {
    // A due tutorial ends the call here: no miner is added and LevelStart is not raised.
    if (_inGameTutorialManager && _inGameTutorialManager->CheckTutorial()) return;
    if (_playerMinersManager) _playerMinersManager->ForceMinerAdd(false);
    detail::Raise(EventTypes::LevelStart);
}

// Despite its name this sets the enemy counts. The total stays as the divisor of the progress bar
// while the active count falls with each death.
void GameFlowManager::SetActivePlayerCount(int count) {
    _activeEnemyCount = count;
    _totalEnemyCount = count;
    if (auto* top = TopAreaOf(_inGamePanel)) top->SetActiveEnemyText(std::to_string(count));
}

std::int64_t GameFlowManager::LevelClockNow() const {
    return levelClock ? levelClock() : engine::Time::unscaledTimeMicros();
}

int GameFlowManager::GetLevelTime() const {
    // The difference is clamped before the division, so a clock that went back gives 0; 2,999,999
    // microseconds give 2 seconds.
    const std::int64_t seconds = std::max<std::int64_t>(0, LevelClockNow() - _levelStartTime) / 1'000'000;
    return static_cast<int>(std::min<std::int64_t>(seconds, std::numeric_limits<int>::max()));
}

void GameFlowManager::LevelStart(const EventArgsPtr&) {
    _levelStartTime = LevelClockNow();
    _gameActive = true;
    if (_waveManager && _waveManager->GetWaveTypes().empty()) {
        // Nothing could ever end such a level; once the start of play is over it counts as won.
        base::LogError("[GameFlowManager] The level has no waves; it counts as won.");
        StartTimer(0.0f, [this] { LevelSuccessAction(); });
    }
}

void GameFlowManager::WaveStarted(const EventArgsPtr&) {
    flow = GameFlow::WaveComing;
    // Raised at each wave start, even when the bonus is zero; the bonus is read anew each time.
    detail::Raise(EventTypes::CurrencyEarned,
                  std::make_shared<CurrencyArgs>(0, FightSystem::TeamBoosterManager::DataFor(Teams::Blue).waveStartExtraGold));
}

void GameFlowManager::WaveStoped(const EventArgsPtr&) { flow = GameFlow::WaveEnded; }

void GameFlowManager::CharacterDie(const EventArgsPtr& args) {
    if (!_gameActive) return;
    auto* died = ArgsIf<CharacterBaseArgs>(args);
    // Missing arguments, arguments of another type, a null character and deaths outside the red
    // team all leave the counts alone.
    if (!died || !died->Value || died->Value->team() != Teams::Red) return;
    ++totalEnemyKillCount;
    --_activeEnemyCount;
    if (auto* top = TopAreaOf(_inGamePanel)) {
        top->SetActiveEnemyText(std::to_string(_activeEnemyCount));
        // An empty total would divide by zero. With 4 enemies and 1 left the bar stands at 0.75.
        if (_totalEnemyCount > 0)
            top->SetWaveProgressBar(static_cast<float>(_totalEnemyCount - _activeEnemyCount) /
                                    static_cast<float>(_totalEnemyCount));
    }
    if (_activeEnemyCount > 0) return;
    // Exactly zero clears the wave; a surplus death takes the count to -1 and must not clear it a
    // second time.
    if (_activeEnemyCount == 0) WaveCleared();
}

void GameFlowManager::WaveSpawnsFinished() {
    // The flow leaves WaveComing when WaveStoped is handled, so a wave that has already ended is
    // not cleared again; a wave that had enemies is left to CharacterDie.
    if (_gameActive && flow == GameFlow::WaveComing && _totalEnemyCount == 0 && _activeEnemyCount == 0) WaveCleared();
}

void GameFlowManager::WaveCleared() {
    // Comes first, so the flow already stands at WaveEnded when the win or a panel follows.
    detail::Raise(EventTypes::WaveStoped);
    // The wave index counts from zero: of 3 waves, index 2 is the last. Without a wave manager the
    // level counts as finished.
    if (!_waveManager || _waveManager->currentWave + 1 >= _waveManager->totalWave) {
        base::LogInfo("All waves completed.");
        LevelSuccessAction();
        return;
    }
    base::LogInfo("waveCompletedPanel Open.");
    float refundTime = 0.0f;
    if (waveEndSoldierRemoveEnabled)
        if (auto* characters = FightSystem::CharacterManager::Instance) refundTime = characters->PlayerSoldierRemoveAction();
    if (refundTime > 0.0f) {
        // Drops a wait that is still pending, so two waits cannot both open a panel.
        _waitTimeDisposable.Dispose();
        _waitTimeDisposable = StartTimer(refundTime + kRefundSettleSeconds, [this] { WaveEndAndPanelCheck(); });
        return;
    }
    WaveEndAndPanelCheck();
}

void GameFlowManager::WaveEndAndPanelCheck() {
    WaveType type = WaveType::Standard;
    if (_waveManager) {
        const auto& types = _waveManager->waveTypes;
        if (!types.empty()) {
            const int n = static_cast<int>(types.size());
            // The double remainder keeps the index in range for negative values too: with 4 types,
            // wave 5 reads type 1 and -1 reads type 3.
            type = types[static_cast<std::size_t>(((_waveManager->currentWave % n) + n) % n)];
        } else if (!_reportedNoWaveTypes) {
            _reportedNoWaveTypes = true;
            base::LogError("[GameFlowManager] The wave manager has no wave types; the wave counts as Standard.");
        }
    }
    if (type == WaveType::ChestOffer) {
        // Kept as a callback so that the offer can follow the chest animation, or open at once
        // when the scene has no animation controller.
        auto openOffer = [this] {
            if (_inGameChestOfferPanel) _inGameChestOfferPanel->OpenInGameChestOfferPanel();
        };
        if (inGameOfferChestAnimationController)
            inGameOfferChestAnimationController->PlayChestAnimation(openOffer);
        else
            openOffer();
        return;
    }
    if (_waveCompletedPanel) _waveCompletedPanel->Appear();
}

void GameFlowManager::GetNextWaveAction() {
    auto* interstitials = Interstitials();
    const int wave = _waveManager ? _waveManager->currentWave : 0;
    // The first wave is excluded separately, which matters for an interval of 1, where every wave
    // would divide evenly. The interval is tested to be positive before the remainder is taken.
    if (interstitials && _inGameAdsBreakPanel && interstitials->IsReady() && wave > 0 &&
        interstitials->interstitialWavesPerAD > 0 && (wave + 1) % interstitials->interstitialWavesPerAD == 0) {
        _inGameAdsBreakPanel->OpenAdsBreakPanel();
        // NextWave is not raised on this path, so the level stays between waves while the break is
        // open.
        return;
    }
    detail::Raise(EventTypes::NextWave);
}

void GameFlowManager::LevelSuccessAction() {
    if (auto* data = detail::Data(); data && data->themeDataContainer) data->themeDataContainer->ThemeLevelAdd();
    // The time is reported before LevelSuccess and LevelEnded go out, so their listeners run after
    // the report.
    if (auto* analytics = detail::Analytics()) analytics->LevelSuccess(GetLevelTime());
    detail::Raise(EventTypes::LevelSuccess);
    detail::Raise(EventTypes::LevelEnded);
    // A set action replaces both the win panel and its sound; the events above are raised either
    // way.
    if (_levelCompletedAction) {
        _levelCompletedAction();
        return;
    }
    OpenWinPanel();
}

void GameFlowManager::OpenWinPanel() {
    if (_inGameWinPanel) _inGameWinPanel->Appear();
    detail::PlayAudio(AudioID::LevelWin);
}

void GameFlowManager::ForceHealthChange(int newHealth) {
    health = std::max(0, newHealth);
    WriteHealth();
}

void GameFlowManager::WriteHealth() {
    if (auto* top = TopAreaOf(_inGamePanel)) top->SetHealthText(std::to_string(health));
}

void GameFlowManager::PlayerHealthReduceRequest(const EventArgsPtr& args) {
    // Once the health is gone further hits are dropped, so the loss below is not repeated by them.
    if (health <= 0) return;
    if (auto* damage = ArgsIf<IntArgs>(args)) {
        // Subtracting in 64 bits avoids overflow with extreme damage; 3 health minus 5 gives -2,
        // which is clamped to 0.
        const std::int64_t left = static_cast<std::int64_t>(health) - damage->value;
        health = static_cast<int>(std::clamp<std::int64_t>(left, 0, std::numeric_limits<int>::max()));
    }
    detail::PlayAudio(AudioID::ExplosionTest);
    WriteHealth();
    detail::Raise(EventTypes::PlayerHealthReduceAction);
    if (health == 0) {
        detail::PlayAudio(AudioID::LevelLose);
        detail::Raise(EventTypes::LevelFail);
        detail::Raise(EventTypes::LevelEnded);
        // From here CharacterDie and WaveSpawnsFinished do nothing, so a lost level cannot clear a
        // wave.
        _gameActive = false;
        StartTimer(kLosePanelDelay, [this] {
            if (_inGameLosePanel) _inGameLosePanel->Appear();
        });
        // The wave is sent counted from one, index 1 as wave 2; without a wave manager both
        // numbers are 0.
        if (auto* analytics = detail::Analytics())
            analytics->LevelFail(_waveManager ? _waveManager->currentWave + 1 : 0, _waveManager ? _waveManager->totalWave : 0,
                                 GetLevelTime());
    } else if (health == 1) {
        if (_redEffectUIController) _redEffectUIController->Appear();
    }
    // Runs for every accepted hit, the fatal one included, with the health that is left.
    if (_towerController) _towerController->PlayerHealthReduceAction(health);
}

void GameFlowManager::ForceLevelWin(const EventArgsPtr&) { LevelSuccessAction(); }

// A zero scale stops scaled time only; the level time's default clock runs on.
void GameFlowManager::OnPause(const EventArgsPtr&) { engine::Time::timeScale(0.0f); }

void GameFlowManager::OnResume(const EventArgsPtr&) { engine::Time::timeScale(1.0f); }

}  // namespace Game::Scripts::QuarryRaiders
