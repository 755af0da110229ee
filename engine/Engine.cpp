#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

#include "base/Errors.h"
#include "base/Log.h"
#include "engine/Prefetch.h"
#include "engine/Time.h"
#include "engine/WorldState.h"

namespace engine {

namespace {
// Worlds alive, oldest first; the last is the current one. Main thread only.
std::vector<Engine*>& Worlds() {
    static std::vector<Engine*> worlds;
    return worlds;
}
// The last of Worlds(), kept beside it: components and services ask for the
// current world many times a frame.
Engine* gCurrentWorld = nullptr;
void WorldsChanged() { gCurrentWorld = Worlds().empty() ? nullptr : Worlds().back(); }
}  // namespace

Engine& World() {
    if (!gCurrentWorld) throw base::InvalidOperationException("No engine world exists.");
    return *gCurrentWorld;
}

bool HasWorld() { return gCurrentWorld != nullptr; }

std::int64_t SecondsToMicros(double seconds) {
    if (!(seconds > 0.0)) return 0;
    if (seconds > 9.0e12) return static_cast<std::int64_t>(9.0e18);
    return static_cast<std::int64_t>(std::llround(seconds * 1e6));
}

namespace detail {

WorldState& CurrentState() { return World().State(); }

SceneData* WorldState::FindLoaded(int handle) const {
    if (handle == 0) return nullptr;
    for (auto& sd : scenes)
        if (sd->handle == handle) return sd.get();
    if (survivorScene && survivorScene->handle == handle) return survivorScene.get();
    return nullptr;
}

SceneData* WorldState::FindLoaded(const std::string& nameOrPath) const {
    for (auto& sd : scenes)
        if (sd->name == nameOrPath || sd->path == nameOrPath) return sd.get();
    return nullptr;
}

SceneData& WorldState::NewScene(const std::string& name, const std::string& path, int buildIndex) {
    auto sd = std::make_unique<SceneData>();
    sd->handle = nextSceneHandle++;
    sd->name = name;
    sd->path = path;
    sd->buildIndex = buildIndex;
    sd->registry = std::make_unique<SceneRegistry>(Scene(sd->handle));
    SceneData& ref = *sd;
    sceneInfo[ref.handle] = {name, path, buildIndex, &ref};
    scenes.push_back(std::move(sd));
    return ref;
}

SceneData* WorldState::SceneForNewObject() {
    if (buildTarget) return buildTarget;
    if (SceneData* active = FindLoaded(activeScene)) return active;
    if (!scenes.empty()) {
        activeScene = scenes.front()->handle;
        return scenes.front().get();
    }
    // Objects made before any scene load live in an untitled scene, as they would in an empty editor scene.
    SceneData& sd = NewScene("Untitled", "Untitled", -1);
    activeScene = sd.handle;
    return &sd;
}

void RegisterWait(WaitRequest request) {
    if (request.run && (request.run->stopped || request.run->done)) return;
    auto& w = CurrentState();
    ScheduledHead h;
    h.createdFrame = w.frame;
    ScheduledEntry e;
    e.wait = std::move(request);
    w.Schedule(h, std::move(e));
}

void ResumeRun(const std::shared_ptr<RoutineRun>& run, std::coroutine_handle<> handle) {
    if (!run || run->stopped || run->done || run->running) return;
    auto keep = run;
    keep->running = true;
    handle.resume();
    keep->running = false;
    if (keep->done || keep->stopped) {
        // The owner's list drops ended runs lazily; the frame goes now.
        if (keep->root) {
            auto root = std::exchange(keep->root, {});
            root.destroy();
        }
    }
}

std::function<void()> MainThreadResumer(std::weak_ptr<RoutineRun> run, std::coroutine_handle<> handle) {
    std::weak_ptr<base::MainThreadQueue> queue = CurrentState().queue;
    return [queue, run, handle] {
        auto q = queue.lock();
        if (!q) return;
        q->Enqueue([run, handle] {
            auto r = run.lock();
            if (r && !r->stopped && !r->done) ResumeRun(r, handle);
        });
    };
}

void LogRoutineFailure(const std::exception_ptr& error) {
    base::LogError("[Routine] Unhandled exception in a routine: " + base::DescribeException(error));
}

std::int64_t NowMicros(Clock clock) { return CurrentState().Now(clock); }

}  // namespace detail

// ---------------------------------------------------------------- Engine

Engine::Engine() : Engine(EngineOptions{}) {}

Engine::Engine(EngineOptions options) : _state(std::make_unique<detail::WorldState>(*this)) {
    auto& s = *_state;
    s.logs = std::make_unique<LogCapture>();
    s.logs->Echo(options.echoLogs);
    s.rng.InitState(options.seed);
    s.app = std::move(options.application);
    s.settings = std::move(options.settings);
    s.prefs = options.preferences ? std::move(options.preferences) : std::make_unique<MemoryPreferences>();
    s.schedulerScope = std::make_unique<base::SchedulerScope>(s.queue.get());
    Worlds().push_back(this);
    WorldsChanged();
}

Engine::~Engine() {
    auto& s = *_state;
    s.tearingDown = true;
    // Task coroutines still waiting on this world - on a task that would come
    // back through the main queue, or on its frames - end with a cancellation
    // while the objects they may touch are still alive. From here on a task
    // completing on another thread posts nothing, and an await that would come
    // back here is canceled at once. What the cancellations resume gets a few
    // more rounds (their continuations sit in the main queue). Whatever still
    // waits after that stays suspended.
    s.queue->CancelContinuations();
    for (int round = 0; round < 16; ++round) {
        bool any = false;
        const std::size_t n = s.heads.size();
        for (std::size_t i = 0; i < n; ++i) {
            detail::ScheduledEntry& e = s.EntryOf(s.heads[i]);
            if (s.heads[i].gone || s.heads[i].isTimer || e.wait.run) continue;
            s.heads[i].gone = true;
            e.wait.result->canceled = true;
            any = true;
            e.wait.handle.resume();
        }
        s.SweepSchedule();
        any |= s.queue->Drain() > 0;
        if (!any) break;
    }
    // Objects first (their OnDestroy may still use services), then services.
    auto destroyScene = [&](detail::SceneData& sd) {
        auto roots = sd.roots;
        for (GameObject* r : roots)
            if (r->IsAlive()) detail::ObjectAccess::DestroyNow(s, *r);
    };
    for (auto& sd : s.scenes) destroyScene(*sd);
    if (s.survivorScene) destroyScene(*s.survivorScene);
    s.scenes.clear();
    s.survivorScene.reset();
    s.sceneOps.clear();
    // Waits of task coroutines that never ended stay suspended: their frames
    // belong to their tasks, which may still be referenced.
    s.heads.clear();
    s.entries.clear();
    s.freeSlots.clear();
    s.hooks.clear();
    while (!s.services.empty()) s.services.pop_back();
    s.prefs.reset();
    s.schedulerScope.reset();
    auto& worlds = Worlds();
    worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
    WorldsChanged();
    s.logs.reset();
}

base::MainThreadQueue& Engine::MainQueue() { return *_state->queue; }
RandomSource& Engine::Rng() { return _state->rng; }
Preferences& Engine::Prefs() { return *_state->prefs; }
void Engine::SetPreferences(std::unique_ptr<Preferences> preferences) {
    if (!preferences) throw base::ArgumentNullException("preferences");
    _state->prefs = std::move(preferences);
}
ApplicationInfo& Engine::App() { return _state->app; }
LogCapture& Engine::Logs() { return *_state->logs; }
Settings& Engine::RunSettings() { return _state->settings; }

int Engine::frameCount() const { return _state->frame; }
float Engine::timeScale() const { return _state->timeScale; }
void Engine::timeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) {
        base::LogWarning("Time scale must be a finite value of zero or more; ignored.");
        return;
    }
    _state->timeScale = scale;
}
std::int64_t Engine::timeMicros() const { return _state->game; }
std::int64_t Engine::unscaledTimeMicros() const { return _state->unscaled; }

PhaseHookId Engine::AddPhaseHook(FramePhase phase, std::function<void(float dt)> hook) {
    auto id = _state->nextHookId++;
    _state->hooks.Of(phase).push_back(std::make_unique<detail::PhaseHook>(detail::PhaseHook{id, phase, std::move(hook), false}));
    return id;
}

void Engine::RemovePhaseHook(PhaseHookId id) {
    auto& hooks = _state->hooks;
    for (auto& list : hooks.byPhase)
        for (auto& h : list)
            if (h->id == id) {
                h->removed = true;
                hooks.anyRemoved = true;
            }
    if (_state->hookDepth == 0) hooks.Sweep();
}

void* Engine::FindService(std::type_index key) const {
    // The same type's name is one string in the whole program unless it comes from
    // two shared libraries, so the names' addresses settle almost every look-up
    // without comparing the text of every other service's name.
    for (auto& [k, p] : _state->services)
        if (k.name() == key.name()) return p.get();
    for (auto& [k, p] : _state->services)
        if (k == key) return p.get();
    return nullptr;
}

void Engine::AddService(std::type_index key, std::shared_ptr<void> service) {
    _state->services.emplace_back(key, std::move(service));
}

void Engine::SetApplicationPaused(bool paused) {
    auto& s = *_state;
    s.app.isPaused = paused;
    s.app.isFocused = !paused;
    std::vector<Component*> comps;
    detail::ObjectAccess::CollectAllComponents(s, comps);
    for (Component* c : comps)
        if (c->isActiveAndEnabled()) detail::SafeCall("OnApplicationPause", c, [&] { c->OnApplicationPause(paused); });
    if (paused) s.prefs->Save();
}

void Engine::Quit() {
    auto& s = *_state;
    std::vector<Component*> comps;
    detail::ObjectAccess::CollectAllComponents(s, comps);
    for (Component* c : comps)
        if (c->isActiveAndEnabled()) detail::SafeCall("OnApplicationQuit", c, [&] { c->OnApplicationQuit(); });
    s.prefs->Save();
    s.app.quitRequested = true;
}

bool Engine::QuitRequested() const { return _state->app.quitRequested; }

// ---------------------------------------------------------------- frame

namespace {

void RunHooks(detail::WorldState& s, FramePhase phase, float dt) {
    ++s.hookDepth;
    auto& list = s.hooks.Of(phase);
    for (std::size_t i = 0; i < list.size(); ++i) {
        detail::PhaseHook& hook = *list[i];
        if (hook.removed) continue;
        try {
            hook.fn(dt);
        } catch (...) {
            base::LogError("[Engine] Exception in a frame hook: " + base::DescribeException(std::current_exception()));
        }
    }
    if (--s.hookDepth == 0) s.hooks.Sweep();
}

void RunStarts(detail::WorldState& s) {
    for (int round = 0; round < 64 && !s.startQueue.empty(); ++round) {
        auto batch = std::move(s.startQueue);
        s.startQueue.clear();
        for (auto& [c, life] : batch) {
            if (!life->alive) continue;
            detail::ObjectAccess::ClearStartQueued(*c);
            if (detail::ObjectAccess::Started(*c) || !detail::ObjectAccess::Live(*c) ||
                detail::ObjectAccess::FullyDestroyed(*c))
                continue;
            detail::ObjectAccess::MarkStarted(*c);
            detail::SafeCall("Start", c, [c = c] { c->Start(); });
        }
    }
}

// The walk sees the phase list as it was when the walk began: a callback may
// change it (enable, activate, move objects), and what it changes shows from
// the next phase on, while a component switched off meanwhile is skipped at
// its turn. The list is copied only when a callback does change it.
template <typename F>
void ForEachStarted(detail::WorldState& s, std::size_t phase, const char* what, F&& call) {
    s.walkedPhase = static_cast<int>(phase);
    s.walkOnSnapshot = false;
    struct EndWalk {
        detail::WorldState& s;
        ~EndWalk() {
            s.walkedPhase = -1;
            s.walkOnSnapshot = false;
        }
    } endWalk{s};
    // Each component is a heap object of its own: asking for the next few
    // while this one runs lets their fetches overlap instead of queueing.
    constexpr std::size_t kAhead = 4;
    for (std::size_t i = 0;; ++i) {
        const auto& list = s.walkOnSnapshot ? s.snapshot : s.phaseLists[phase];
        if (i >= list.size()) break;
        // The lines its first reads touch: flags, vtable pointer and the fields a callback starts with.
        if (i + kAhead < list.size()) PrefetchLines(list[i + kAhead], 2 * kCacheLine);
        Component* c = list[i];
        if (!detail::ObjectAccess::Started(*c) || !detail::ObjectAccess::Live(*c) ||
            detail::ObjectAccess::FullyDestroyed(*c))
            continue;
        detail::SafeCall(what, c, [&] { call(c); });
    }
}

void RunScheduled(detail::WorldState& s) {
    const std::size_t n = s.heads.size();
    // A timer's flag lives in its own heap object: with no cancel since the
    // last pass, every pending timer is still active and the flag need not be
    // fetched. A cancel during this pass shows at once for the timers after
    // it and, through seenTimerCancels, in the next pass for those before.
    const std::uint64_t cancelsAtStart = detail::timerCancels;
    bool canceledUnseen = false;
    auto cancelsUnseen = [&s] { return s.canceledTimerUnseen || detail::timerCancels != s.seenTimerCancels; };
    bool readFlags = cancelsUnseen();  // refreshed after whatever runs game code
    for (std::size_t i = 0; i < n; ++i) {
        // Only the head, as long as the entry waits: the heads' list may grow
        // (and move) while game code runs, so it is looked up again after that.
        detail::ScheduledHead& h = s.heads[i];
        if (h.gone) continue;
        if (h.createdFrame == s.frame) {
            if (h.isTimer && readFlags && !s.EntryOf(h).timer->active) canceledUnseen = true;
            continue;
        }
        if (h.isTimer) {
            if ((readFlags && !s.EntryOf(h).timer->active) || (!h.ownerCancels && !s.EntryOf(h).ownerLife->alive)) {
                h.gone = true;
                continue;
            }
            if (s.Now(h.clock) < h.due) continue;
            detail::ScheduledEntry& e = s.EntryOf(h);
            if (e.period < 0) {
                h.gone = true;
                e.timer->active = false;
            } else {
                h.due += std::max<std::int64_t>(e.period, 1);
            }
            auto action = e.period < 0 ? std::move(e.action) : e.action;
            try {
                action();
            } catch (...) {
                base::LogError("[Engine] Exception in a timer: " + base::DescribeException(std::current_exception()));
            }
            readFlags = cancelsUnseen();
            continue;
        }
        detail::ScheduledEntry& e = s.EntryOf(h);
        detail::WaitRequest& r = e.wait;
        if (r.run && (r.run->stopped || r.run->done)) {
            h.gone = true;
            continue;
        }
        bool fire = false;
        if (r.token.IsCancellationRequested()) {
            r.result->canceled = true;
            fire = true;
        } else {
            switch (r.kind) {
            case detail::WaitKind::NextFrame:
                fire = true;
                break;
            case detail::WaitKind::Delay:
                fire = s.Now(r.clock) >= r.due;
                break;
            case detail::WaitKind::Until:
                try {
                    if ((*r.predicate)()) {
                        r.result->value = true;
                        fire = true;
                    }
                } catch (...) {
                    r.result->error = std::current_exception();
                    fire = true;
                }
                if (!fire && r.due >= 0 && s.Now(r.clock) >= r.due) {
                    r.result->value = false;
                    fire = true;
                }
                break;
            }
            readFlags = cancelsUnseen();  // a predicate may cancel timers
        }
        if (!fire) continue;
        s.heads[i].gone = true;  // a predicate may have scheduled more
        auto handle = r.handle;
        auto run = std::move(r.run);
        if (run) {
            detail::ResumeRun(run, handle);
        } else {
            handle.resume();
        }
        readFlags = cancelsUnseen();
    }
    s.seenTimerCancels = cancelsAtStart;
    s.canceledTimerUnseen = canceledUnseen;
    s.SweepSchedule();
}

void RunDestroys(detail::WorldState& s) {
    for (int round = 0; round < 64 && (!s.destroyQueue.empty() || !s.componentDestroyQueue.empty()); ++round) {
        auto comps = std::move(s.componentDestroyQueue);
        s.componentDestroyQueue.clear();
        for (auto& [c, life] : comps)
            if (life->alive) detail::ObjectAccess::DestroyComponentNow(s, *c);
        auto objects = std::move(s.destroyQueue);
        s.destroyQueue.clear();
        for (auto& [go, life] : objects)
            if (life->alive) detail::ObjectAccess::DestroyNow(s, *go);
    }
}

}  // namespace

void ProcessSceneOperations(detail::WorldState& s);  // SceneManager.cpp

void Engine::Step() {
    auto& s = *_state;
    std::int64_t total = 1'000'000 + s.sixtiethCarry;
    std::int64_t advance = total / 60;
    s.sixtiethCarry = total % 60;
    Step(static_cast<double>(advance) / 1e6);
}

void Engine::Step(double seconds) {
    auto& s = *_state;
    if (s.stepping) throw base::InvalidOperationException("Engine::Step cannot be called from inside a frame.");
    s.stepping = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{s.stepping};

    // 1. Clocks.
    std::int64_t micros = SecondsToMicros(seconds);
    s.unscaledDelta = micros;
    s.unscaled += micros;
    double scaled = static_cast<double>(micros) * static_cast<double>(s.timeScale) + s.scaleCarry;
    std::int64_t gameAdvance = static_cast<std::int64_t>(std::floor(scaled));
    s.scaleCarry = scaled - static_cast<double>(gameAdvance);
    s.gameDelta = gameAdvance;
    s.game += gameAdvance;
    ++s.frame;
    s.logs->SetClock(s.frame, MicrosToSeconds(s.game));

    // 2. Main-thread queue.
    s.queue->Drain();
    // 3. Scene operations.
    ProcessSceneOperations(s);
    // 4. Start.
    RunStarts(s);
    // 5. Fixed steps.
    while (s.fixedTime + s.fixedDelta <= s.game) {
        s.fixedTime += s.fixedDelta;
        s.inFixedStep = true;
        ForEachStarted(s, 0, "FixedUpdate", [](Component* c) { c->FixedUpdate(); });
        RunHooks(s, FramePhase::Physics, MicrosToSeconds(s.fixedDelta));
        s.inFixedStep = false;
    }
    float dt = MicrosToSeconds(s.gameDelta);
    // 6. Update.
    RunHooks(s, FramePhase::EarlyUpdate, dt);
    ForEachStarted(s, 1, "Update", [](Component* c) { c->Update(); });
    RunHooks(s, FramePhase::Update, dt);
    // 7. Waits, timers, routines.
    RunScheduled(s);
    // 8, 9. Animation and tweens.
    RunHooks(s, FramePhase::Animation, dt);
    RunHooks(s, FramePhase::Tweens, dt);
    // 10. LateUpdate.
    ForEachStarted(s, 2, "LateUpdate", [](Component* c) { c->LateUpdate(); });
    RunHooks(s, FramePhase::LateUpdate, dt);
    // 11. Deferred destroys.
    RunDestroys(s);
    // 12. Preferences.
    try {
        s.prefs->FlushIfDirty();
    } catch (...) {
        base::LogError("[Engine] Preference flush failed: " + base::DescribeException(std::current_exception()));
    }
    RunHooks(s, FramePhase::EndOfFrame, dt);
}

void Engine::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

void Engine::StepSeconds(double seconds) {
    std::int64_t target = _state->unscaled + SecondsToMicros(seconds);
    while (_state->unscaled < target) Step();
}

bool Engine::StepUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        Step();
    }
    return predicate();
}

// ---------------------------------------------------------------- Time

namespace {
detail::WorldState& S() { return detail::CurrentState(); }
}  // namespace

float Time::time() {
    auto& s = S();
    return MicrosToSeconds(s.inFixedStep ? s.fixedTime : s.game);
}
float Time::deltaTime() {
    auto& s = S();
    return MicrosToSeconds(s.inFixedStep ? s.fixedDelta : s.gameDelta);
}
float Time::unscaledTime() { return MicrosToSeconds(S().unscaled); }
float Time::unscaledDeltaTime() { return MicrosToSeconds(S().unscaledDelta); }
float Time::fixedDeltaTime() { return MicrosToSeconds(S().fixedDelta); }
void Time::fixedDeltaTime(float seconds) {
    auto micros = SecondsToMicros(seconds);
    if (micros <= 0) {
        base::LogWarning("Fixed delta time must be positive; ignored.");
        return;
    }
    S().fixedDelta = micros;
}
float Time::fixedTime() { return MicrosToSeconds(S().fixedTime); }
float Time::timeScale() { return S().timeScale; }
void Time::timeScale(float scale) { World().timeScale(scale); }
int Time::frameCount() { return S().frame; }
float Time::realtimeSinceStartup() { return MicrosToSeconds(S().unscaled); }
double Time::timeAsDouble() { return static_cast<double>(S().game) / 1e6; }
std::int64_t Time::timeMicros() { return S().game; }
std::int64_t Time::unscaledTimeMicros() { return S().unscaled; }

}  // namespace engine
