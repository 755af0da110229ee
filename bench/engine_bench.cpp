// Cost of the frame loop itself: an empty world, one with 1000 components
// whose Update does a little work, and the runner's world at rest once its
// first level is up (the pools' stock waiting inactive).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/physics/Physics.h"
#include "game/battle/BattlePrefabs.h"
#include "game/boot/GameAssets.h"
#include "game/boot/Scenes.h"
#include "game/framework/LevelLoader.h"
#include "game/framework/MainManager.h"
#include "platform/StandIns.h"

namespace {

class Spinner : public engine::Component {
public:
    void Update() override { angle += 1.0f; }
    float angle = 0.0f;
};

void BM_EmptyFrame(benchmark::State& state) {
    engine::Engine world;
    for (auto _ : state) world.Step();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWithUpdatingComponents(benchmark::State& state) {
    engine::Engine world;
    const int count = static_cast<int>(state.range(0));
    // Ten roots with a hundred children each, as a level's units would be grouped.
    for (int r = 0; r < count / 100; ++r) {
        engine::GameObject* root = engine::GameObject::Create("group");
        for (int i = 0; i < 100; ++i)
            engine::GameObject::Create("unit", &root->transform())->AddComponent<Spinner>();
    }
    world.Step();  // Start
    for (auto _ : state) world.Step();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(1000);

// An otherwise empty world holding pooled stock: inactive fighters-to-be, each
// with a body, a collider, a skeleton and an updating component, under pool
// roots as the runner keeps them (its pools hold about 1,400 objects). Compare
// with BM_EmptyFrame: stock that is not out costs the frame nothing.
void BM_FrameWithPooledStock(benchmark::State& state) {
    engine::Engine world;
    const int count = static_cast<int>(state.range(0));
    for (int r = 0; r < count / 100; ++r) {
        engine::GameObject* pool = engine::GameObject::Create("pool");
        for (int i = 0; i < 100; ++i) {
            engine::GameObject* item = engine::GameObject::Create("stock", &pool->transform());
            item->AddComponent<engine::Rigidbody>();
            item->AddComponent<engine::SphereCollider>();
            item->AddComponent<engine::SkeletonAnimation>();
            item->AddComponent<Spinner>();
            item->SetActive(false);
        }
    }
    world.Step();
    for (auto _ : state) world.Step();
}
BENCHMARK(BM_FrameWithPooledStock)->Arg(1400);

// The runner's start: shipped content, the manager scene with its pools, then
// the first level; measured once the start-up has settled. The outside services
// are the scripted stand-ins, answering as the desktop ones do, and the backend
// client stays unconnected.
void BM_RunnerIdleFrame(benchmark::State& state) {
    engine::Engine world;
    platform::ScriptedStandIns standIns;
    standIns.Install();
    namespace boot = Game::Scripts::Framework::Boot;
    namespace fight = Game::Scripts::QuarryRaiders::FightSystem;
    auto& assets = boot::GameAssets::Current();
    assets.LoadContent(QUARRY_CONTENT_DIR);
    for (auto id : fight::BattlePools()) assets.prefabs[base::EnumName(id)] = fight::BattlePrefab(id);
    boot::RegisterGameScenes();
    bool levelUp = false;
    CurrentBusTrace().onRaise = [&](EventTypes type, const EventArgsPtr&) { levelUp |= type == EventTypes::LevelLoaded; };
    engine::SceneManager::LoadSceneAsync(LevelManager::kManagerScene, engine::LoadSceneMode::Single);
    world.StepUntil([&] { return levelUp; }, 60 * 30);
    standIns.notifications->AnswerPermission(platform::notifications::PermissionStatus::Allowed);
    world.StepSeconds(5.0);
    CurrentBusTrace().onRaise = nullptr;
    // What the world holds, pooled stock included, and how much of it the frame walks,
    // as the measured frames begin.
    int objects = 0, active = 0;
    for (auto* t : engine::FindObjectsOfType<engine::Transform>(true)) {
        ++objects;
        active += t->gameObject()->activeInHierarchy() ? 1 : 0;
    }
    for (auto _ : state) world.Step();
    state.counters["levelUp"] = levelUp ? 1 : 0;
    state.counters["objects"] = objects;
    state.counters["active"] = active;
}
BENCHMARK(BM_RunnerIdleFrame);

}  // namespace
