/*
 * Drives a level's enemy waves from bus events. A level start resets the counter and starts the
 * first wave, and each next-wave event moves on by one. Starting a wave updates the top bar, tells
 * the game flow how many enemies to expect and launches a coroutine that spawns them sub-wave by
 * sub-wave. When the coroutine is through, it reports back to the flow; a level failure stops it
 * early.
 */
#include "game/battle/WaveManager.h"

#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "game/battle/BattleServices.h"
#include "game/battle/CharacterManager.h"
#include "game/battle/GameFlowManager.h"
#include "game/battle/LevelGenerationManager.h"
#include "game/battle/LevelViews.h"
#include "game/battle/SkillManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/PanelManager.h"
#include "game/framework/PrefKeys.h"

namespace Game::Scripts::QuarryRaiders::Level {

namespace {

using FightSystem::CharacterManager;

// Together the two waits put BossComing 2.25 s after the boss sub-wave begins.
constexpr float kBossAlertDelay = 0.25f;
constexpr float kBossAlertDuration = 2.0f;

IInGamePanelTopArea* TopAreaOf(IInGamePanel* panel) { return panel ? panel->TopArea() : nullptr; }

}  // namespace

void WaveManager::Initialize() {
    if (auto* bus = detail::Bus()) {
        bus->Register(EventTypes::LevelStart, EventHandler::Of<&WaveManager::LevelStart>(this), true);
        bus->Register(EventTypes::NextWave, EventHandler::Of<&WaveManager::NextWave>(this), true);
        bus->Register(EventTypes::LevelFail, EventHandler::Of<&WaveManager::LevelFail>(this), true);
    }
    // Whatever the last level left, every level starts with the same gold.
    engine::PlayerPrefs::SetInt(PrefKeys::Currency(0), kLevelStartGold);
    // Raised after the gold is stored, so a listener that reads the preference already finds the
    // new amount.
    detail::Raise(EventTypes::CurrencyUpdate, std::make_shared<CurrencyArgs>(0, 0));
}

const CreatedLevelData& WaveManager::LevelDataOfScene() {
    // Being static, the empty level outlives the call, so the returned reference stays valid.
    static const CreatedLevelData none;
    auto* generation = NewBalanceSystemLevel::LevelGenerationManager::Instance;
    if (!generation) {
        base::LogError("[WaveManager] No LevelGenerationManager in the scene; the level has no waves.");
        return none;
    }
    return generation->GetLevelData();
}

const std::vector<WaveType>& WaveManager::GetWaveTypes() {
    // The list is built once and then reused; later changes to the level's waves don't reach it.
    if (_createWaveTypes) return waveTypes;
    const auto& level = LevelDataOfScene();
    waveTypes.clear();
    for (const auto& wave : level.waves) waveTypes.push_back(wave.HasBossWave() ? WaveType::Boss : WaveType::Standard);
    const int saved = detail::SavedLevel();
    // Integer division picks the middle: index 2 of 4 waves, index 1 of 3. The mark replaces
    // whatever kind stood there, even a boss, but leaves the wave's spawns alone. Saved levels 0,
    // 1 and 3 get no chest offer.
    if (saved > 1 && saved != 3 && !waveTypes.empty()) waveTypes[waveTypes.size() / 2] = WaveType::ChestOffer;
    _createWaveTypes = true;
    return waveTypes;
}

void WaveManager::UpdateTopAreaForce() {
    GetWaveTypes();
    // Stored before the panel check, so the level data is refreshed even when there is no top bar
    // to fill.
    currentLevelData = LevelDataOfScene();
    auto* top = TopAreaOf(inGamePanel);
    if (!top) return;
    top->SetProgressText(base::Format("{0}/{1}", currentWave + 1, currentLevelData.waves.size()));
    top->SetWaveProgressBar(0.0f);
    const int firstCount = currentLevelData.waves.empty() ? 0 : currentLevelData.waves.front().GetTotalEnemyCount();
    top->SetActiveEnemyText(std::to_string(firstCount));
    top->SetWaveProgress(currentLevelData);
    top->OpenTopArea();
}

void WaveManager::LevelStart(const EventArgsPtr&) {
    gameActive = true;
    currentLevelData = LevelDataOfScene();
    // WaveStart counts up before it reads a wave, so -1 makes the first one index 0.
    currentWave = -1;
    totalWave = static_cast<int>(currentLevelData.waves.size());
    WaveStart();
}

void WaveManager::NextWave(const EventArgsPtr&) { WaveStart(); }

void WaveManager::LevelFail(const EventArgsPtr&) {
    gameActive = false;
    // Stopping the coroutine also means that this wave's WaveSpawnsFinished report isn't sent.
    if (currentWaveCoroutine) StopCoroutine(currentWaveCoroutine);
}

void WaveManager::WaveStart() {
    ++currentWave;
    // Past the last wave the counter has already moved, but no event is raised and nothing spawns.
    if (currentWave >= totalWave) return;
    const auto& waves = currentLevelData.waves;
    const auto index = static_cast<std::size_t>(currentWave);
    // Looks one wave ahead, so the boss notice appears while the wave before it is played. The
    // index test comes first because the last wave has no successor.
    if (index + 1 < waves.size() && waves[index + 1].HasBossWave())
        if (auto* top = TopAreaOf(inGamePanel)) top->SetBossWaveInfo();
    detail::Raise(EventTypes::WaveStarted);
    // The flow gets the total of the whole wave before its first spawn, not a count that grows as
    // enemies appear.
    if (gameFlowManager) gameFlowManager->SetActivePlayerCount(waves[index].GetTotalEnemyCount());
    SetInGamePanelTopArea();
    currentWaveCoroutine = StartCoroutine(SpawnWave(waves[index].loverWaves));
}

void WaveManager::SetInGamePanelTopArea() {
    auto* top = TopAreaOf(inGamePanel);
    if (!top) {
        base::LogError("InGamePanel is not assigned in WaveManager.");
        return;
    }
    top->SetProgressText(base::Format("{0}/{1}", currentWave + 1, totalWave));
    top->SetWaveProgressBar(0.0f);
}

// Takes the sub-waves by value: the coroutine lives across many frames, and currentLevelData can
// be reassigned meanwhile.
engine::Routine WaveManager::SpawnWave(std::vector<Wave> subWaves) {
    // A wave without sub-waves still takes a frame, so that its end never
    // falls inside the raise that started it.
    if (subWaves.empty()) co_await engine::NextFrame();
    for (const auto& wave : subWaves) {
        if (wave.bossWave) {
            // A boss sub-wave uses the fixed alert times in place of its own first wait time.
            co_await engine::Delay(kBossAlertDelay);
            if (inGameBossAlertPanel) inGameBossAlertPanel->Appear();
            co_await engine::Delay(kBossAlertDuration);
            detail::Raise(EventTypes::BossComing);
        } else {
            co_await engine::Delay(wave.waveFirsWaitTime);
        }
        OfferSkill(wave);
        for (auto type : wave.characterTypes) {
            if (auto* characters = CharacterManager::Instance) characters->EnemyCharacterSpawn(type);
            // The pace is read once, when the wait starts: 0.5 s with three blue fighters gives
            // 0.2 s, even if a fourth joins meanwhile. The last spawn is followed by a wait too,
            // so the finish report comes after it.
            auto wait = WaitForSecondsOr([this] { return ShouldForceSpawn(); },
                                         wave.characterSpawnWaitTime * GetSpawnWaitTimeMultiplier());
            co_await std::move(wait);
        }
    }
    if (gameFlowManager) gameFlowManager->WaveSpawnsFinished();
}

void WaveManager::OfferSkill(const Wave& wave) {
    using FightSystem::SkillType;
    // An offer authored in the level data takes precedence and rules out the random one.
    if (wave.skillActive) {
        if (skillManager)
            skillManager->AddSkill(wave.skillType, wave.skillTargetCurrency,
                                   static_cast<float>(wave.skillTargetCurrencyValue), wave.skillIsFree, true);
        return;
    }
    const int saved = detail::SavedLevel();
    const bool everyOtherFromThird = saved >= 3 && saved % 2 == 0;
    // Wave indices count from 0. Index 3 qualifies only for even saved levels from 4 up; 5 and 7
    // qualify at every level.
    const bool offered = currentWave == 5 || currentWave == 7 || (everyOtherFromThird && currentWave == 3);
    if (!offered) return;
    const SkillType type = engine::Random::Range(0, 3) == 0 ? SkillType::RocketBooster : SkillType::MeteorSkill;
    if (skillManager)
        skillManager->AddSkill(type, wave.skillTargetCurrency, static_cast<float>(wave.skillTargetCurrencyValue), false,
                               true);
}

float WaveManager::SpawnWaitTimeMultiplier(int playerCharacterCount) {
    switch (playerCharacterCount) {
        // Zero and one share the slowest pace, and the default branch treats a negative count the
        // same way; six or more get the fastest.
        case 0:
        case 1: return 0.9f;
        case 2: return 0.6f;
        case 3: return 0.4f;
        case 4: return 0.3f;
        case 5: return 0.2f;
        default: return playerCharacterCount < 0 ? 0.9f : 0.15f;
    }
}

float WaveManager::GetSpawnWaitTimeMultiplier() const {
    const auto* characters = CharacterManager::Instance;
    return SpawnWaitTimeMultiplier(characters ? static_cast<int>(characters->activePlayerCharacters.size()) : 0);
}

bool WaveManager::ShouldForceSpawn() const {
    const auto* characters = CharacterManager::Instance;
    // Both lists must be empty, so an enemy that has spawned but isn't active yet still holds the
    // wait. Without a manager the full wait applies.
    return characters && characters->activeEnemyCharacters.empty() && characters->spawnedEnemyCharacters.empty();
}

engine::Routine WaveManager::WaitForSecondsOr(std::function<bool()> skipCondition, float maxSeconds) {
    float counter = 0.0f;
    // The condition is tested before the first frame, so a wait that is already pointless, or has
    // a length of 0, ends without costing a frame.
    while (counter < maxSeconds && !skipCondition()) {
        counter += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
}

float WaveManager::GetLevelProgress() const {
    // The first wave reports a fixed 0.2 whatever the level's length. Later ones use their share:
    // index 2 of 10 waves gives 0.3.
    if (currentWave == 0) return 0.2f;
    return totalWave > 0 ? static_cast<float>(currentWave + 1) / static_cast<float>(totalWave) : 0.0f;
}

}  // namespace Game::Scripts::QuarryRaiders::Level
