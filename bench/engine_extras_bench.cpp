// Cost of the engine's battle-facing systems per frame: a lane of bodies on
// the ground with a trigger gate, many running tweens, many skeletons with
// event-carrying loops, and an overlap query over a crowd.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TransformTweens.h"

namespace {

// Fills the current world, which is not passed in, so callers construct the Engine first.
void Lane(int bodies) {
    engine::GameObject* ground = engine::GameObject::Create("ground");
    // The box is 1 high, so its top lies at y = 0, where spheres of radius 0.5 centred at 0.5 just
    // touch it.
    ground->transform().position(engine::Vector3(0, -0.5f, 0));
    ground->AddComponent<engine::BoxCollider>()->size = engine::Vector3(200, 1, 4);
    engine::GameObject* gate = engine::GameObject::Create("gate");
    auto* trigger = gate->AddComponent<engine::BoxCollider>();
    // A trigger reports bodies without blocking them, so the lane keeps flowing through the gate
    // at the origin.
    trigger->isTrigger = true;
    trigger->size = engine::Vector3(1, 10, 10);
    for (int i = 0; i < bodies; ++i) {
        engine::GameObject* go = engine::GameObject::Create("fighter");
        go->layer = i % 2 ? 9 : 8;
        // Starts run from x = -50 to 49, one apart, and repeat after 100 bodies. With 200, bodies
        // 0 and 100 share a spot, and also layer and velocity, since both are even.
        go->transform().position(engine::Vector3(static_cast<float>(i % 100) - 50.0f, 0.5f, 0));
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->velocity(engine::Vector3(i % 2 ? -1.0f : 1.0f, 0, 0));
        go->AddComponent<engine::SphereCollider>()->radius = 0.5f;
    }
}

void BM_PhysicsFrameWithLaneOfBodies(benchmark::State& state) {
    engine::Engine world;
    Lane(static_cast<int>(state.range(0)));
    // The first step, with its one-time work for new objects, stays out of the timing.
    world.Step();
    for (auto _ : state) world.Step(0.02);  // one fixed step per frame
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhysicsFrameWithLaneOfBodies)->Arg(200);

void BM_OverlapSphereInACrowd(benchmark::State& state) {
    engine::Engine world;
    Lane(static_cast<int>(state.range(0)));
    // The mask selects layer 9, the odd bodies. Within reach are those at x = -3, -1, 1 and 3, two
    // at each spot with 200 bodies.
    for (auto _ : state) benchmark::DoNotOptimize(engine::Physics::OverlapSphere(engine::Vector3::zero(), 3.0f, 1 << 9));
}
BENCHMARK(BM_OverlapSphereInACrowd)->Arg(200);

void BM_FrameWithRunningTweens(benchmark::State& state) {
    engine::Engine world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto& t = engine::GameObject::Create("bar")->transform();
        // Endless back-and-forth loops keep every tween running however many frames are measured.
        engine::DOScale(t, 2.0f, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
    }
    for (auto _ : state) world.Step();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithRunningTweens)->Arg(1000);

void BM_FrameWithSkeletons(benchmark::State& state) {
    engine::Engine world;
    auto data = std::make_shared<engine::SkeletonData>();
    engine::AnimationClip walk;
    walk.name = "walk";
    walk.duration = 0.5f;
    // Halfway through a half-second loop, so each skeleton raises two events per second of world
    // time.
    walk.events.push_back({"STEP", 0.25f});
    data->AddAnimation(walk);
    const int count = static_cast<int>(state.range(0));
    int events = 0;
    for (int i = 0; i < count; ++i) {
        // All skeletons share one data object; only their animation state is their own.
        auto* s = engine::GameObject::Create("unit")->AddComponent<engine::SkeletonAnimation>(data);
        s->AnimationState()->Event.Connect([&events](engine::TrackEntry&, const engine::AnimationEvent&) { ++events; });
        s->AnimationState()->SetAnimation(0, "walk", true);
    }
    for (auto _ : state) world.Step();
    benchmark::DoNotOptimize(events);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithSkeletons)->Arg(200);

}  // namespace
