// Cost of the lane with 200 fighters (100 a side): one frame, and one 0.2 s
// targeting pass of the character manager.
#include <benchmark/benchmark.h>

#include "game/battle/testing/BattleTestWorld.h"

namespace {

using namespace Game::Scripts::QuarryRaiders::FightSystem::fixtures;

// Fighters that cannot die, spread over the middle of the lane, all joined.
std::unique_ptr<BattleTestWorld> CrowdedLane(int perSide) {
    auto w = std::make_unique<BattleTestWorld>();
    auto& rows = w->data->characterInformationDataContainer->characters;
    for (auto type : {CharacterType::BlueMelee, CharacterType::RedMelee}) {
        rows.at(static_cast<int>(type)).maxHealth = 1e9f;
        rows.at(static_cast<int>(type)).moveSpeed = 0.5f;
    }
    for (int i = 0; i < perSide; ++i) {
        float z = 0.05f * static_cast<float>(i % 10);
        auto* blue = w->manager().PlayerCharacterSpawn(CharacterType::BlueMelee);
        blue->transform().position({-3.0f + 0.03f * static_cast<float>(i), 0, z});
        auto* red = w->manager().EnemyCharacterSpawn(CharacterType::RedMelee);
        red->transform().position({3.0f - 0.03f * static_cast<float>(i), 0, z});
        red->CharacterManagerSystemJoin();
    }
    w->engine.StepFrames(30);  // let them land and pick targets
    return w;
}

void BM_BattleFrame200Fighters(benchmark::State& state) {
    auto w = CrowdedLane(100);
    for (auto _ : state) w->engine.Step();
    state.counters["fighters"] = static_cast<double>(w->manager().activePlayerCharacters.size() +
                                                     w->manager().activeEnemyCharacters.size());
}
BENCHMARK(BM_BattleFrame200Fighters)->Unit(benchmark::kMicrosecond);

void BM_TargetingPass200Fighters(benchmark::State& state) {
    auto w = CrowdedLane(100);
    for (auto _ : state) w->manager().CheckAllPlayer();
}
BENCHMARK(BM_TargetingPass200Fighters)->Unit(benchmark::kMicrosecond);

}  // namespace
