// Cost of the frame loop itself: an empty world, and one with 1000
// components whose Update does a little work.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"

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

}  // namespace
