#pragma once
// Internal to the engine sources: the state of one world and the helpers
// that drive object lifecycles. Game code uses the public headers instead.
#include <array>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/MainThreadQueue.h"
#include "base/Scheduler.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"

namespace engine::detail {

struct SceneData {
    int handle = 0;
    std::string name;
    std::string path;
    int buildIndex = -1;
    bool survivor = false;  // the scene that survives single loads
    std::vector<GameObject*> roots;
    std::unique_ptr<SceneRegistry> registry;
};

struct SceneInfo {
    std::string name;
    std::string path;
    int buildIndex = -1;
    SceneData* loaded = nullptr;  // null once unloaded
};

struct RegisteredScene {
    std::string name;
    std::string path;
    SceneBuilder builder;
    std::int64_t extraLoadMicros = 0;
    int buildIndex = 0;
};

struct SceneOperation {
    bool load = true;
    std::string target;  // name or path
    int targetHandle = 0;
    LoadSceneMode mode = LoadSceneMode::Additive;
    AsyncOperationPtr op;
    bool started = false;
    int startFrame = 0;
    std::int64_t readyAt = 0;
};

// A pending wait or timer of the routine phase, in two parts. What the walk
// reads of a timer that is not due is the head, kept in a list of its own at
// a few to a cache line, instead of a line of every entry.
struct ScheduledHead {
    std::int64_t due = 0;  // timers
    int createdFrame = 0;
    std::uint32_t slot = 0;  // where the entry sits (see WorldState::entries)
    Clock clock : 8 = Clock::Game;  // timers
    bool isTimer = false;
    bool gone = false;
    // The owner cancels the timer before it goes (a component's timers), so
    // the owner's liveness need not be read while the timer is active.
    bool ownerCancels = false;
};

struct ScheduledEntry {
    // Timers.
    std::shared_ptr<TimerState> timer;
    std::int64_t period = -1;  // repeat interval, -1 for a one-shot
    std::shared_ptr<ObjectLife> ownerLife;
    std::function<void()> action;
    // Waits.
    WaitRequest wait;
};

struct PhaseHook {
    PhaseHookId id = 0;
    FramePhase phase = FramePhase::Update;
    std::function<void(float)> fn;
    bool removed = false;
};

// The hooks of each phase in registration order. Each hook has a place of its
// own, so one running may add hooks; removal only marks while hooks run.
struct PhaseHooks {
    std::array<std::vector<std::unique_ptr<PhaseHook>>, 7> byPhase;
    bool anyRemoved = false;

    std::vector<std::unique_ptr<PhaseHook>>& Of(FramePhase phase) { return byPhase[static_cast<std::size_t>(phase)]; }
    void Sweep() {
        if (!anyRemoved) return;
        anyRemoved = false;
        for (auto& list : byPhase) std::erase_if(list, [](const auto& h) { return h->removed; });
    }
    void clear() {
        for (auto& list : byPhase) list.clear();
    }
};

class WorldState {
public:
    explicit WorldState(Engine& engine) : engine(engine) {}

    Engine& engine;

    // Clocks.
    std::int64_t unscaled = 0;
    std::int64_t game = 0;
    std::int64_t unscaledDelta = 0;
    std::int64_t gameDelta = 0;
    std::int64_t fixedTime = 0;
    std::int64_t fixedDelta = Engine::kFixedStepMicros;
    float timeScale = 1.0f;
    double scaleCarry = 0.0;
    std::int64_t sixtiethCarry = 0;
    int frame = 0;
    bool inFixedStep = false;
    bool stepping = false;

    std::shared_ptr<base::MainThreadQueue> queue = std::make_shared<base::MainThreadQueue>();
    std::unique_ptr<base::SchedulerScope> schedulerScope;
    std::unique_ptr<LogCapture> logs;
    RandomSource rng;
    std::unique_ptr<Preferences> prefs;
    ApplicationInfo app;
    Settings settings;

    PhaseHooks hooks;
    PhaseHookId nextHookId = 1;
    int hookDepth = 0;

    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> services;

    // Pending waits and timers: their heads in creation order, and their
    // entries, each in a slot of its own that it keeps until it is swept. A
    // sweep moves only heads, never the entries (three lines each), and
    // releases what the entries that went hold, in creation order.
    std::vector<ScheduledHead> heads;
    std::deque<ScheduledEntry> entries;
    std::vector<std::uint32_t> freeSlots;
    ScheduledEntry& EntryOf(const ScheduledHead& head) { return entries[head.slot]; }
    void Schedule(ScheduledHead head, ScheduledEntry&& entry) {
        if (freeSlots.empty()) {
            head.slot = static_cast<std::uint32_t>(entries.size());
            entries.push_back(std::move(entry));
        } else {
            head.slot = freeSlots.back();
            freeSlots.pop_back();
            entries[head.slot] = std::move(entry);
        }
        heads.push_back(head);
    }
    // Drops the heads marked gone, keeping the order of the others.
    void SweepSchedule() {
        std::size_t kept = 0;
        while (kept < heads.size() && !heads[kept].gone) ++kept;  // those before the first gone stay put
        for (std::size_t i = kept; i < heads.size(); ++i) {
            if (heads[i].gone) {
                const std::uint32_t slot = heads[i].slot;
                entries[slot] = ScheduledEntry{};
                freeSlots.push_back(slot);
                continue;
            }
            heads[kept++] = heads[i];
        }
        heads.resize(kept);
    }
    // The routine phase reads the timers' flags while timerCancels differs
    // from this, or while a timer made in the frame of the last pass was
    // already cancelled then (seen only from the next pass on).
    std::uint64_t seenTimerCancels = 0;
    bool canceledTimerUnseen = false;
    std::uint64_t nextRunId = 1;

    // The components each frame phase calls (FixedUpdate, Update, LateUpdate),
    // in walk order; see ObjectAccess::Relist.
    std::array<std::vector<Component*>, 3> phaseLists;
    std::array<std::vector<Component*>, 3> listScratch;

    // Snapshots of a subtree's components taken by RefreshSubtree, one per
    // nesting level (a callback may change the active state of other objects),
    // kept so that taking a pooled object out and back allocates nothing.
    struct RefreshSnapshot {
        std::vector<GameObject*> objects;
        std::vector<std::pair<Component*, std::shared_ptr<ObjectLife>>> components;
    };
    std::deque<RefreshSnapshot> refreshSnapshots;
    std::size_t refreshDepth = 0;

    std::vector<std::pair<Component*, std::shared_ptr<ObjectLife>>> startQueue;
    std::vector<std::pair<GameObject*, std::shared_ptr<ObjectLife>>> destroyQueue;
    std::vector<std::pair<Component*, std::shared_ptr<ObjectLife>>> componentDestroyQueue;
    // The phase list the frame is walking, if any. The walk reads the list in
    // place; whatever changes it meanwhile first keeps the list as the walk
    // began in `snapshot`, and the walk goes on over that copy.
    int walkedPhase = -1;
    bool walkOnSnapshot = false;
    std::vector<Component*> snapshot;
    void BeforePhaseListChange(std::size_t phase) {
        if (walkedPhase != static_cast<int>(phase) || walkOnSnapshot) return;
        snapshot.assign(phaseLists[phase].begin(), phaseLists[phase].end());
        walkOnSnapshot = true;
    }

    // Scenes.
    std::vector<std::unique_ptr<SceneData>> scenes;  // loaded, in load order
    std::unique_ptr<SceneData> survivorScene;
    std::unordered_map<int, SceneInfo> sceneInfo;
    int activeScene = 0;
    int nextSceneHandle = 1;
    std::vector<RegisteredScene> registered;
    std::deque<SceneOperation> sceneOps;
    base::Signal<Scene, LoadSceneMode> sceneLoaded;
    base::Signal<Scene> sceneUnloaded;
    base::Signal<const std::string&, const std::string&> sceneBuildFailed;

    // Builds (scene builders and prefabs): objects made meanwhile wait for
    // their Awake until the outermost build ends.
    int buildDepth = 0;
    SceneData* buildTarget = nullptr;
    std::vector<GameObject*> built;

    bool tearingDown = false;

    std::int64_t Now(Clock clock) const { return clock == Clock::Game ? game : unscaled; }
    SceneData* FindLoaded(int handle) const;
    SceneData* FindLoaded(const std::string& nameOrPath) const;
    SceneData* SceneForNewObject();
    SceneData& NewScene(const std::string& name, const std::string& path, int buildIndex);
};

WorldState& CurrentState();

// The engine's access to private object state and its lifecycle rules.
struct ObjectAccess {
    static GameObject* NewGameObject(WorldState& w, std::string name, Transform* parent);
    static void Attach(GameObject& go, std::unique_ptr<Component> component, std::uint8_t phases);

    // Children and scene roots, each keeping its place in its list.
    static void LinkChild(Transform& parent, Transform& child);
    static void UnlinkChild(Transform& parent, Transform& child);
    static void LinkRoot(SceneData& sd, GameObject& go);
    static void UnlinkRoot(SceneData& sd, GameObject& go);
    static void MoveChild(Transform& parent, Transform& child, int index);
    static void MoveRoot(SceneData& sd, GameObject& go, int index);
    // A root object and its subtree to the end of another scene's roots.
    static void MoveToScene(WorldState& w, GameObject& root, SceneData& target);
    static int& SiblingIndex(Transform& t) { return t._siblingIndex; }
    // A value derived from the world values of `t` at `version` still holds.
    static bool WorldUnchangedSince(const Transform& t, std::uint64_t version) {
        return t._worldValid && t._worldVersion == version;
    }
    static std::uint64_t WorldVersion(const Transform& t) { return t._worldVersion; }
    // The levels from `t` up pass points on unchanged (see Transform::ToWorld).
    static bool ChainIdentity(const Transform& t) { return t.ChainIdentity(); }
    // No turn and a unit scale, bit for bit (see Transform::Moved).
    static bool TranslationOnly(const Transform& t) { return t._localTranslationOnly; }

    // Phase lists. Relist brings a whole subtree up to date after any change of
    // its state or place; the others are its single-component forms.
    static void Relist(WorldState& w, GameObject& root);
    static void UnlistSubtree(WorldState& w, GameObject& root);
    static void ListOne(WorldState& w, Component& c);
    static void UnlistOne(WorldState& w, Component& c);
    // True when the frame walks `a` before `b`.
    static bool WalkBefore(const WorldState& w, const Component* a, const Component* b);
    // Walked by the frame: active, built and not being torn down (the object alone, and with its parents).
    static bool Walked(const GameObject& go);
    static bool WalkedChain(const GameObject& go);
    // Sets the live flag (enabled and active) and tells the component's services.
    static void SetLive(Component& c, bool live);
    static void AncestryChanged(GameObject& go);

    // Brings a component's Awake/OnEnable/OnDisable in line with its state.
    static void Refresh(WorldState& w, Component& c);
    // After the active state of `go` changed (or its build ended).
    static void RefreshSubtree(WorldState& w, GameObject& go);
    static void DestroyNow(WorldState& w, GameObject& go);
    static void DestroyComponentNow(WorldState& w, Component& c);
    static void StopRoutines(Component& c);
    static void StopRun(const std::shared_ptr<RoutineRun>& run);
    static void CancelTimers(Component& c);
    static void EndBuild(WorldState& w, SceneData* sceneToInstall);
    static void BeginBuild(WorldState& w, SceneData* target);

    static void RequestDestroy(WorldState& w, GameObject& go);
    static void RequestDestroy(WorldState& w, Component& c);
    static void FinishComponent(Component& c);
    static void CollectLive(GameObject& go, std::vector<Component*>& out);
    static bool Dying(const GameObject& go) { return go._dying; }
    static void CollectUpdatable(WorldState& w, std::vector<Component*>& out);
    static void CollectAllComponents(WorldState& w, std::vector<Component*>& out);

    static bool Started(const Component& c) { return c._started; }
    static bool Live(const Component& c) { return c._live; }
    static void MarkStarted(Component& c) { c._started = true; }
    static void ClearStartQueued(Component& c) { c._startQueued = false; }
    static bool Destroyed(const Component& c) { return c._destroyed || c._destroyRequested; }
    static bool FullyDestroyed(const Component& c) { return c._destroyed; }
    static void SetScene(GameObject& go, int handle);
    static std::vector<Transform*>& Children(Transform& t) { return t._children; }
    static Transform*& Parent(Transform& t) { return t._parent; }
    static bool& InBuild(GameObject& go) { return go._inBuild; }
};

void LogCallbackFailure(const char* what, const Component* component, const std::exception_ptr& error);
// Calls `fn`, logging (not rethrowing) what escapes it.
template <typename F>
void SafeCall(const char* what, const Component* component, F&& fn) {
    try {
        fn();
    } catch (...) {
        LogCallbackFailure(what, component, std::current_exception());
    }
}

}  // namespace engine::detail
