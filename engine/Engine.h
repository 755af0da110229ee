#pragma once
// engine::Engine: one world - clocks, the main-thread queue, routines and
// timers, scenes and their objects, the random source, preferences,
// application facts, log capture and per-world services.
//
// The world made last and still alive is the current one (engine::World());
// tests make one per test and step it. While it lives, the constructing
// (main) thread's base::CurrentScheduler() is the world's main-thread queue.
//
// One frame, in this order:
//   1. advance clocks               7. due waits, timers and routines
//   2. drain the main-thread queue     (creation order)
//   3. scene operations (FIFO)      8. FramePhase::Animation hooks
//   4. Start of newly enabled       9. FramePhase::Tweens hooks
//      components                  10. LateUpdate, then FramePhase::LateUpdate hooks
//   5. fixed steps of 0.02 s game  11. deferred destroys
//      time: FixedUpdate, then     12. preference flush if dirty
//      FramePhase::Physics hooks   13. FramePhase::EndOfFrame hooks
//   6. FramePhase::EarlyUpdate hooks, Update (scene order, then hierarchy
//      order), FramePhase::Update hooks
// Hooks of one phase run in registration order; exceptions in them are logged.
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/MainThreadQueue.h"
#include "engine/Application.h"
#include "engine/LogCapture.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Settings.h"

namespace engine {

enum class FramePhase { EarlyUpdate, Physics, Update, Animation, Tweens, LateUpdate, EndOfFrame };

using PhaseHookId = std::uint64_t;

namespace detail {
class WorldState;  // everything the engine sources share (engine/detail only)
}

struct EngineOptions {
    std::uint32_t seed = 12345;
    bool echoLogs = false;
    ApplicationInfo application;
    // Null: a MemoryPreferences.
    std::unique_ptr<Preferences> preferences;
    // The run's settings, readable by every layer through engine::Settings::Current().
    Settings settings = Settings::Defaults();
};

class Engine {
public:
    static constexpr std::int64_t kFixedStepMicros = 20000;

    Engine();
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // One frame of 1/60 s (sixty of them are exactly one second).
    void Step();
    // One frame of `seconds` of unscaled time.
    void Step(double seconds);
    void StepFrames(int frames);
    // Frames of 1/60 s until `seconds` of unscaled time have passed.
    void StepSeconds(double seconds);
    // Steps until `predicate` holds (checked before each frame); false when
    // `maxFrames` frames ran without it.
    bool StepUntil(const std::function<bool()>& predicate, int maxFrames);

    PhaseHookId AddPhaseHook(FramePhase phase, std::function<void(float dt)> hook);
    void RemovePhaseHook(PhaseHookId id);

    // The world's one T, made on first use from `T(Engine&)`; services go in
    // reverse order of creation when the world ends, after its objects.
    template <typename T>
    T& Service() {
        auto key = std::type_index(typeid(T));
        if (void* found = FindService(key)) return *static_cast<T*>(found);
        auto made = std::make_shared<T>(*this);
        T* raw = made.get();
        AddService(key, std::shared_ptr<void>(std::move(made)));
        return *raw;
    }
    template <typename T>
    T* TryService() {
        return static_cast<T*>(FindService(std::type_index(typeid(T))));
    }

    base::MainThreadQueue& MainQueue();
    RandomSource& Rng();
    Preferences& Prefs();
    void SetPreferences(std::unique_ptr<Preferences> preferences);
    ApplicationInfo& App();
    LogCapture& Logs();
    Settings& RunSettings();

    // Clocks.
    int frameCount() const;
    float timeScale() const;
    void timeScale(float scale);
    std::int64_t timeMicros() const;
    std::int64_t unscaledTimeMicros() const;

    // Application pause/resume and quit: callbacks on every component of the
    // loaded scenes; the preference store is saved on pause and on quit.
    void SetApplicationPaused(bool paused);
    void Quit();
    bool QuitRequested() const;

    detail::WorldState& State() { return *_state; }

private:
    void* FindService(std::type_index key) const;
    void AddService(std::type_index key, std::shared_ptr<void> service);

    std::unique_ptr<detail::WorldState> _state;
};

// The current world; throws InvalidOperationException when none lives.
Engine& World();
bool HasWorld();

}  // namespace engine
