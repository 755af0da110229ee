/*
 * Builds the level tree from JSON from the top down: the level loader hands each element of
 * "waves" to the wave loader, which hands each element of "loverWaves" to the sub-wave loader. The
 * two queries walk the finished tree and store nothing, so they reflect later edits to it.
 */
#include "game/framework/data/LevelData.h"

#include "game/framework/data/JsonRead.h"

namespace Game::Scripts::QuarryRaiders::Level {

Wave Wave::FromJson(const nlohmann::ordered_json& j) {
    using ::detail::Read;
    Wave w;
    Read(j, "bossWave", w.bossWave);
    Read(j, "skillActive", w.skillActive);
    Read(j, "skillType", w.skillType);
    Read(j, "skillTargetCurrency", w.skillTargetCurrency);
    Read(j, "skillTargetCurrencyValue", w.skillTargetCurrencyValue);
    Read(j, "skillIsFree", w.skillIsFree);
    Read(j, "waveFirsWaitTime", w.waveFirsWaitTime);
    Read(j, "characterSpawnWaitTime", w.characterSpawnWaitTime);
    Read(j, "characterTypes", w.characterTypes);
    return w;
}

int WaveData::GetTotalEnemyCount() const {
    // Counts listed characters; a boss flag adds nothing, so sub-waves of 3, 0 and 5 types give 8.
    std::size_t total = 0;
    for (const auto& wave : loverWaves) total += wave.characterTypes.size();
    return static_cast<int>(total);
}

bool WaveData::HasBossWave() const {
    for (const auto& wave : loverWaves)
        if (wave.bossWave) return true;
    return false;
}

WaveData WaveData::FromJson(const nlohmann::ordered_json& j) {
    WaveData d;
    ::detail::ReadRows(j, "loverWaves", d.loverWaves, Wave::FromJson);
    return d;
}

std::shared_ptr<LevelData> LevelData::FromJson(const nlohmann::ordered_json& j) {
    auto d = std::make_shared<LevelData>();
    ::detail::ReadRows(j, "waves", d->waves, WaveData::FromJson);
    return d;
}

}  // namespace Game::Scripts::QuarryRaiders::Level
