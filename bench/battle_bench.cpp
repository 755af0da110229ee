// Cost of the lane with 50 to 800 fighters (half a side): one frame, and one
// 0.2 s targeting pass of the character manager. The crowd keeps one density
// at every size (a fighter every 0.03 along x, ten rows in z): a bigger battle
// is a longer column, not a denser one.
#include <benchmark/benchmark.h>

#include "game/battle/testing/BattleTestWorld.h"

namespace {

using namespace Game::Scripts::QuarryRaiders::FightSystem::fixtures;

// Fighters that cannot die, the two columns meeting in the middle of the lane, all joined.
std::unique_ptr<BattleTestWorld> CrowdedLane(int perSide) {
    auto w = std::make_unique<BattleTestWorld>();
    auto& rows = w->data->characterInformationDataContainer->characters;
    for (auto type : {CharacterType::BlueMelee, CharacterType::RedMelee}) {
        rows.at(static_cast<int>(type)).maxHealth = 1e9f;
        rows.at(static_cast<int>(type)).moveSpeed = 0.5f;
    }
    for (int i = 0; i < perSide; ++i) {
        float z = 0.05f * static_cast<float>(i % 10);
        float depth = 0.03f * static_cast<float>(perSide - i);
        auto* blue = w->manager().PlayerCharacterSpawn(CharacterType::BlueMelee);
        blue->transform().position({-depth, 0, z});
        auto* red = w->manager().EnemyCharacterSpawn(CharacterType::RedMelee);
        red->transform().position({depth, 0, z});
        red->CharacterManagerSystemJoin();
    }
    w->engine.StepFrames(30);  // let them land and pick targets
    return w;
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int fighters : {50, 100, 200, 400, 800}) b->Arg(fighters);
    b->Unit(benchmark::kMicrosecond);
}

void BM_BattleFrame(benchmark::State& state) {
    auto w = CrowdedLane(static_cast<int>(state.range(0)) / 2);
    for (auto _ : state) w->engine.Step();
    state.counters["fighters"] = static_cast<double>(w->manager().activePlayerCharacters.size() +
                                                     w->manager().activeEnemyCharacters.size());
}
BENCHMARK(BM_BattleFrame)->Apply(Sizes);

void BM_TargetingPass(benchmark::State& state) {
    auto w = CrowdedLane(static_cast<int>(state.range(0)) / 2);
    for (auto _ : state) w->manager().CheckAllPlayer();
}
BENCHMARK(BM_TargetingPass)->Apply(Sizes);

}  // namespace
