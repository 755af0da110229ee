#pragma once
// Runs the red side of a level: takes the level's waves, starts each wave when
// told to, paces the spawns of its sub-waves (faster the more blue fighters
// stand on the field), announces bosses, makes skill offers and keeps the top
// bar's wave counter. The game flow counts the deaths and ends the waves.
// Every level starts with 40 gold.
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "game/framework/EventArgs.h"
#include "game/framework/GameEnums.h"
#include "game/framework/IInitializable.h"
#include "game/framework/data/LevelData.h"

class PanelManager;

namespace Game::Scripts::QuarryRaiders {
class GameFlowManager;
class SkillManager;
class IInGamePanel;
}  // namespace Game::Scripts::QuarryRaiders

namespace Game::Scripts::QuarryRaiders::Level {

using FightSystem::WaveType;

class WaveManager : public engine::Component, public IInitializable {
public:
    static constexpr int kLevelStartGold = 40;

    int currentWave = 0;
    int totalWave = 0;
    std::vector<WaveType> waveTypes;
    // Scene references.
    IInGamePanel* inGamePanel = nullptr;
    GameFlowManager* gameFlowManager = nullptr;
    SkillManager* skillManager = nullptr;
    PanelManager* inGameBossAlertPanel = nullptr;
    CreatedLevelData currentLevelData;
    engine::Coroutine currentWaveCoroutine;
    bool gameActive = false;
    bool _createWaveTypes = false;

    void Initialize() override;
    void UpdateTopAreaForce();
    const std::vector<WaveType>& GetWaveTypes();
    void WaveStart();
    void LevelStart(const EventArgsPtr& args);
    void NextWave(const EventArgsPtr& args);
    void LevelFail(const EventArgsPtr& args);
    void SetInGamePanelTopArea();
    float GetSpawnWaitTimeMultiplier() const;
    bool ShouldForceSpawn() const;
    engine::Routine WaitForSecondsOr(std::function<bool()> skipCondition, float maxSeconds);
    float GetLevelProgress() const;
    void AddCurrency() {}

    // The spawn pace by the number of blue fighters on the field.
    static float SpawnWaitTimeMultiplier(int playerCharacterCount);

private:
    const CreatedLevelData& LevelDataOfScene();
    engine::Routine SpawnWave(std::vector<Wave> subWaves);
    void OfferSkill(const Wave& wave);
};

}  // namespace Game::Scripts::QuarryRaiders::Level
