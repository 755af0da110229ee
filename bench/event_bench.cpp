// Cost of one bus raise with 100 handlers, the size of a busy level's
// subscriptions to one event.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game/framework/EventManager.h"

namespace {

struct Counter {
    long calls = 0;
    void On(const EventArgsPtr&) { ++calls; }
};

void BM_RaiseWith100Handlers(benchmark::State& state) {
    EventManager bus;
    bus.Initialize();
    std::vector<Counter> counters(100);
    for (auto& c : counters) bus.Register(EventTypes::CurrencyUpdate, EventHandler::Of<&Counter::On>(&c), true);
    EventArgsPtr args = std::make_shared<CurrencyArgs>(0, 0);
    for (auto _ : state) bus.InvokeEvent(EventTypes::CurrencyUpdate, args);
    benchmark::DoNotOptimize(counters.front().calls);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_RaiseWith100Handlers);

// The raiser's side as game code writes it: a fresh argument object per raise.
void BM_RaiseWith100HandlersFreshArgs(benchmark::State& state) {
    EventManager bus;
    bus.Initialize();
    std::vector<Counter> counters(100);
    for (auto& c : counters) bus.Register(EventTypes::CurrencyUpdate, EventHandler::Of<&Counter::On>(&c), true);
    for (auto _ : state) bus.InvokeEvent(EventTypes::CurrencyUpdate, std::make_shared<CurrencyArgs>(0, 0));
    benchmark::DoNotOptimize(counters.front().calls);
}
BENCHMARK(BM_RaiseWith100HandlersFreshArgs);

}  // namespace
