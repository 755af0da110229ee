// A whole level played headless: the shipped first level from a fresh start,
// seeded, with the auto-player's default policy pressing what a player would,
// up to its result panel. Reports simulated game seconds per wall-clock
// second and frames per second (both over real time).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/LevelWatch.h"
#include "game/boot/Boot.h"
#include "game/framework/ContentLoader.h"
#include "platform/remoteconfig/ScriptedRemoteConfigService.h"

namespace {

namespace boot = Game::Scripts::Framework::Boot;
namespace AP = Game::AutoPlay;

// Each iteration builds a world of its own, plays until the watch reports an outcome, and tears
// the world down again. Only StartGame, the frame loop and the reading of the clocks are meant to
// be timed, so setup and teardown sit between PauseTiming and ResumeTiming.
void BM_PlayFirstLevel(benchmark::State& state) {
    double gameSeconds = 0;
    double frames = 0;
    int won = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::EngineOptions options;
        // New preferences for each iteration, so nothing one run saves can change the next.
        options.preferences = std::make_unique<engine::MemoryPreferences>();
        auto world = std::make_unique<engine::Engine>(std::move(options));
        engine::Random::InitState(static_cast<int>(state.range(0)));
        platform::remoteconfig::SetDefaultService(std::make_shared<platform::remoteconfig::ScriptedRemoteConfigService>());
        boot::LoadGame(detail::DefaultContentDir());
        AP::AutoPlayer player(*AP::MakePolicy("default"));
        AP::LevelWatch watch;
        bool ended = false;
        watch.onOutcome = [&](const AP::LevelOutcome& outcome) {
            ended = true;
            won += outcome.won;
        };
        player.onLook = [&](const AP::WidgetView& view) { watch.Observe(view, engine::Time::time()); };
        state.ResumeTiming();

        boot::StartGame();
        const auto firstFrame = engine::Time::frameCount();
        // StepUntil tests the lambda before every frame, so the player ticks once ahead of each
        // step. The cap is 60 * 60 * 10 = 36000 frames, ten minutes at a sixtieth of a second
        // each.
        world->StepUntil([&] {
            player.Tick();
            return ended;
        }, 60 * 60 * 10);
        // Must be read before world.reset(): Time asks the current world and throws when there is
        // none.
        gameSeconds += engine::Time::time();
        frames += static_cast<double>(engine::Time::frameCount() - firstFrame);

        state.PauseTiming();
        // The world goes before the config service, because its destructor still runs the objects'
        // OnDestroy.
        world.reset();
        platform::remoteconfig::SetDefaultService(nullptr);
        state.ResumeTiming();
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    // Averaged over iterations: a total of 2 after 3 runs shows as 0.667.
    state.counters["won"] = benchmark::Counter(won, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlayFirstLevel)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
