#pragma once
// The referee of one level: decides when play begins, keeps the tower's
// health, counts the red enemies of the running wave and decides what follows
// a cleared wave (the refund wait, the chest offer or the wave-end cards, an
// advertisement break, the next wave) and when the level is won or lost. It
// spawns nothing: the wave manager runs the waves, the character manager
// raises the deaths and the tower hits.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "game/framework/EventArgs.h"
#include "game/framework/GameEnums.h"
#include "game/framework/IInitializable.h"

class PanelManager;
class CharacterCardDataContainer;

namespace Game::Scripts::QuarryRaiders::Level {
class WaveManager;
class PlayerMinersManager;
}  // namespace Game::Scripts::QuarryRaiders::Level
namespace Game::Scripts::QuarryRaiders::ChestOffer {
class InGameOfferChestAnimationController;
}

namespace Game::Scripts::QuarryRaiders {

class IInGamePanel;
class IInGameUnlockItemPanel;
class IInGameChestOfferPanel;
class IInGameAdsBreakPanel;
class IInGameTutorialManager;
class TowerController;

using FightSystem::GameFlow;

class GameFlowManager : public engine::Component, public IInitializable {
public:
    static constexpr float kStartCheckDelay = 0.5f;
    static constexpr float kLosePanelDelay = 0.5f;

    // WaveComing from each WaveStarted to the next WaveStoped, then WaveEnded.
    GameFlow flow = GameFlow::None;
    int health = 5;
    bool waveEndSoldierRemoveEnabled = false;
    ChestOffer::InGameOfferChestAnimationController* inGameOfferChestAnimationController = nullptr;
    int totalEnemyKillCount = 0;

    // Scene references.
    PanelManager* _inGameLosePanel = nullptr;
    IInGamePanel* _inGamePanel = nullptr;
    Level::WaveManager* _waveManager = nullptr;
    PanelManager* _inGameWinPanel = nullptr;
    IInGameUnlockItemPanel* _inGameUnlockItemPanel = nullptr;
    PanelManager* _waveCompletedPanel = nullptr;
    IInGameChestOfferPanel* _inGameChestOfferPanel = nullptr;
    Level::PlayerMinersManager* _playerMinersManager = nullptr;
    IInGameTutorialManager* _inGameTutorialManager = nullptr;
    TowerController* _towerController = nullptr;
    IInGameAdsBreakPanel* _inGameAdsBreakPanel = nullptr;
    PanelManager* _redEffectUIController = nullptr;

    int _activeEnemyCount = 0;
    int _totalEnemyCount = 0;
    bool _gameActive = false;
    std::shared_ptr<CharacterCardDataContainer> _cardDataContainer;
    engine::TimerHandle _waitTimeDisposable;
    std::function<void()> _levelCompletedAction;

    // The clock the level's play time is measured on, in microseconds: monotonic,
    // so a change of the device's clock never gives a wrong or negative time.
    // Unset: the engine's unscaled clock, which also runs while play is paused.
    std::function<std::int64_t()> levelClock;
    std::int64_t _levelStartTime = 0;

    void Initialize() override;
    void CheckGameStart();
    bool CheckUnlock();
    void LevelStartCall();
    void SetActivePlayerCount(int count);
    // The wave manager's spawn routine has brought every enemy of the wave: a
    // wave that had none ends here, the way a wave ends at its last death.
    void WaveSpawnsFinished();
    void GetNextWaveAction();
    int GetLevelTime() const;
    void LevelSuccessAction();
    void WaveEndAndPanelCheck();
    void OpenWinPanel();
    void ForceHealthChange(int newHealth);
    void SetLevelCompletedAction(std::function<void()> action) { _levelCompletedAction = std::move(action); }

    // Bus handlers.
    void PlayerHealthReduceRequest(const EventArgsPtr& args);
    void CharacterDie(const EventArgsPtr& args);
    void LevelStart(const EventArgsPtr& args);
    void WaveStarted(const EventArgsPtr& args);
    void WaveStoped(const EventArgsPtr& args);
    void ForceLevelWin(const EventArgsPtr& args);
    void OnPause(const EventArgsPtr& args);
    void OnResume(const EventArgsPtr& args);

private:
    std::int64_t LevelClockNow() const;
    void WaveCleared();
    void WriteHealth();
    bool _reportedNoWaveTypes = false;
};

}  // namespace Game::Scripts::QuarryRaiders
