// Pools under load (taking and returning 10,000 pooled objects) and one full
// scene switch through the loader scene (bar, loader, unload, LevelLoaded).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "game/boot/GameAssets.h"
#include "game/boot/Scenes.h"
#include "game/framework/GameObjectPoolingManager.h"
#include "game/framework/LevelLoader.h"
#include "game/framework/MainManager.h"
#include "game/framework/testing/TestRegistry.h"
#include "platform/StandIns.h"

namespace {

// Serves both as the count in the pool's row and as the number taken per pass, so the two stay
// matched.
constexpr int kObjects = 10000;

void BM_PoolTakeAndReturn10000(benchmark::State& state) {
    Game::Scripts::Framework::fixtures::TestRegistry t;
    auto* manager = t.Make<GameObjectPoolingManager>("Pools");
    manager->scriptableGameObjectPooling = std::make_shared<ScriptableGameObjectPooling>();
    manager->scriptableGameObjectPooling->GameObjectObjectPools.push_back(
        {"RedMelee", [](engine::GameObject& root) { root.AddComponent<GameObjectPoolElement>(); }, kObjects, false});
    manager->Initialize();
    t.registry->GameObjectPoolingManager = manager;
    auto& pool = manager->GetGameObjectObjectPool(GameObjectPoolID::RedMelee);
    // Sized before the loop, so the timing holds no allocation for this list.
    std::vector<engine::GameObject*> out(kObjects);
    for (auto _ : state) {
        for (int i = 0; i < kObjects; ++i) out[static_cast<std::size_t>(i)] = manager->GetGameObject(GameObjectPoolID::RedMelee);
        // Every object goes back, last taken first, so each pass begins with all of them in the
        // pool again.
        for (int i = kObjects - 1; i >= 0; --i) pool.ReturnObject(out[static_cast<std::size_t>(i)]);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_PoolTakeAndReturn10000)->Unit(benchmark::kMillisecond);

// Nothing is returned by hand here: the raise of LevelLoadCall is left to bring the objects back.
// The last flag of the pool's row is true for this, unlike in the benchmark above.
void BM_PoolSceneSwitchReset10000(benchmark::State& state) {
    Game::Scripts::Framework::fixtures::TestRegistry t;
    auto* manager = t.Make<GameObjectPoolingManager>("Pools");
    manager->scriptableGameObjectPooling = std::make_shared<ScriptableGameObjectPooling>();
    manager->scriptableGameObjectPooling->GameObjectObjectPools.push_back(
        {"RedMelee", [](engine::GameObject& root) { root.AddComponent<GameObjectPoolElement>(); }, kObjects, true});
    manager->Initialize();
    t.registry->GameObjectPoolingManager = manager;
    for (auto _ : state) {
        for (int i = 0; i < kObjects; ++i) manager->GetGameObject(GameObjectPoolID::RedMelee);
        t.Bus().InvokeEvent(EventTypes::LevelLoadCall);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_PoolSceneSwitchReset10000)->Unit(benchmark::kMillisecond);

// From GoToLevelScene to the new level's LevelLoaded, stepping frames of 1/60 s.
void BM_FullSceneSwitch(benchmark::State& state) {
    engine::Engine world;
    platform::ScriptedStandIns().Install();
    namespace boot = Game::Scripts::Framework::Boot;
    auto& assets = world.Service<boot::GameAssets>();
    // Scene names are set directly, with two levels to switch between, so no content folder is
    // read.
    assets.levelManager->MainMenuScene.scenePath = LevelManager::kMainMenuScene;
    assets.levelManager->scenes = {{"LevelScene1"}, {"LevelScene2"}};
    boot::RegisterGameScenes();
    int loaded = 0;
    CurrentBusTrace().onRaise = [&](EventTypes type, const EventArgsPtr&) { loaded += type == EventTypes::LevelLoaded; };
    // This only starts the load; the frames stepped below carry it out.
    engine::SceneManager::LoadSceneAsync(LevelManager::kManagerScene, engine::LoadSceneMode::Additive);
    // The start-up raises the first LevelLoaded itself. Waiting for it, at most 1200 frames or 20
    // s, keeps it from being taken for the end of a measured switch.
    world.StepUntil([&] { return loaded == 1; }, 60 * 20);
    world.StepSeconds(1.0);
    int frames = 0;
    for (auto _ : state) {
        // Read before the raise, so a LevelLoaded that comes during the raise itself still ends
        // the wait.
        const int before = loaded;
        MainManager::Instance->eventManager->InvokeEvent(EventTypes::GoToLevelScene);
        while (loaded == before) {
            world.Step();
            ++frames;
        }
        // Inside the timed loop, so this settling is part of the reported cost. Half a second at
        // 1/60 s is the 30 frames added below.
        world.StepSeconds(0.5);  // loader scene gone, panel hidden
        frames += 30;
    }
    // The counter divides the total by the iterations, giving frames per switch with the 30
    // settling frames included.
    state.counters["frames/switch"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FullSceneSwitch)->Unit(benchmark::kMillisecond);

}  // namespace
