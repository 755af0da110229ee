/*
 * Queues scene loads and unloads and carries them out one at a time in the frame's scene phase. A
 * request becomes a SceneOperation at the back of the world's queue, and the caller gets an
 * AsyncOperation to poll, await or attach callbacks to. ProcessSceneOperations finishes the head
 * in a later frame than it started, marks it done and starts the next. Scene objects are bare
 * handles looked up in the current world's state on each call, so they can outlive the scene they
 * refer to.
 */
#include "engine/SceneManager.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/WorldState.h"

namespace engine {

// ---------------------------------------------------------------- AsyncOperation

void AsyncOperation::OnCompleted(std::function<void()> callback) {
    // An empty callback is ignored. After completion the callback runs at once in the caller, and
    // its exception reaches the caller, whereas MarkDone() logs exceptions from queued callbacks.
    if (!callback) return;
    if (_done) {
        callback();
        return;
    }
    _callbacks.push_back(std::move(callback));
}

base::Task<void> AsyncOperation::AsTask() {
    // The completion source is made on first request and then shared by later calls. When the
    // operation has already finished, MarkDone() won't come again, so the result is set here.
    if (!_source) {
        _source = std::make_shared<base::TaskCompletionSource<void>>();
        if (_done) _source->TrySetResult();
    }
    return _source->Task();
}

WaitUntilAwaiter AsyncOperation::operator co_await() const {
    // The predicate holds a shared pointer, keeping the operation alive for as long as the wait
    // does. This needs an operation owned by a shared_ptr, as Enqueue() makes it.
    auto self = shared_from_this();
    return WaitUntil([self] { return self->isDone(); });
}

void AsyncOperation::MarkDone() {
    if (_done) return;
    // Set before the callbacks run, so one that registers another callback gets it called at once
    // instead of adding it to a list that has already been taken.
    _done = true;
    auto callbacks = std::move(_callbacks);
    _callbacks.clear();
    for (auto& cb : callbacks) {
        try {
            cb();
        } catch (...) {
            base::LogError("[SceneManager] Exception in a completion callback: " +
                           base::DescribeException(std::current_exception()));
        }
    }
    if (_source) _source->TrySetResult();
}

// ---------------------------------------------------------------- Scene

namespace {
detail::WorldState& S() { return detail::CurrentState(); }

// Entries stay after an unload, which only clears their loaded pointer, so a handle can still
// report its name, path and build index. Null means this world has no entry for the handle.
const detail::SceneInfo* Info(int handle) {
    auto& s = S();
    auto it = s.sceneInfo.find(handle);
    return it == s.sceneInfo.end() ? nullptr : &it->second;
}

detail::SceneData* Loaded(int handle) { return S().FindLoaded(handle); }
}  // namespace

bool Scene::isLoaded() const { return Loaded(_handle) != nullptr; }
std::string Scene::name() const {
    auto* i = Info(_handle);
    return i ? i->name : std::string();
}
std::string Scene::path() const {
    auto* i = Info(_handle);
    return i ? i->path : std::string();
}
int Scene::buildIndex() const {
    auto* i = Info(_handle);
    return i ? i->buildIndex : -1;
}
int Scene::rootCount() const {
    auto* sd = Loaded(_handle);
    return sd ? static_cast<int>(sd->roots.size()) : 0;
}
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    auto* sd = Loaded(_handle);
    return sd ? sd->roots : std::vector<GameObject*>{};
}
// Returns a reference, so unlike the other getters it has no neutral value to give for an unloaded
// scene and throws.
SceneRegistry& Scene::Registry() const {
    auto* sd = Loaded(_handle);
    if (!sd) throw base::InvalidOperationException("The scene is not loaded.");
    return *sd->registry;
}

void SceneRegistry::InjectInto(GameObject& root) {
    for (IInjectable* j : root.GetComponentsInChildren<IInjectable>(true))
        detail::SafeCall("Inject", dynamic_cast<Component*>(j), [&] { j->Inject(*this); });
}

// ---------------------------------------------------------------- operations

namespace {

// Names and paths are compared together, and the first registration matching either one wins.
const detail::RegisteredScene* FindRegistered(const std::string& nameOrPath) {
    for (auto& r : S().registered)
        if (r.name == nameOrPath || r.path == nameOrPath) return &r;
    return nullptr;
}

void UnloadNow(detail::WorldState& s, detail::SceneData& sd) {
    Scene scene(sd.handle);
    // Works on a copy, because destroying objects can change the scene's own list. An earlier
    // destruction may also have taken a later root with it, hence the IsAlive() check.
    auto roots = sd.roots;
    for (GameObject* r : roots)
        if (r->IsAlive()) detail::ObjectAccess::DestroyNow(s, *r);
    auto it = std::find_if(s.scenes.begin(), s.scenes.end(), [&](const auto& p) { return p.get() == &sd; });
    if (it == s.scenes.end()) return;
    // Taking ownership keeps the scene data alive until this function returns, past its removal
    // from the list. The list, the info entry and the active scene are all updated before the
    // signal, so listeners already see the scene as unloaded.
    std::unique_ptr<detail::SceneData> owned = std::move(*it);
    s.scenes.erase(it);
    s.sceneInfo[scene.handle()].loaded = nullptr;
    if (s.activeScene == scene.handle()) s.activeScene = s.scenes.empty() ? 0 : s.scenes.front()->handle;
    s.sceneUnloaded(scene);
}

void Load(detail::WorldState& s, detail::SceneOperation& op) {
    const detail::RegisteredScene* reg = FindRegistered(op.target);
    if (!reg) {
        base::LogError("[SceneManager] Scene '" + op.target + "' couldn't be loaded because it has not been registered.");
        return;
    }
    // Reached only for a registered target, so a mistyped name leaves the current scenes loaded.
    if (op.mode == LoadSceneMode::Single) {
        while (!s.scenes.empty()) UnloadNow(s, *s.scenes.back());
    }
    auto builder = reg->builder;  // the registry may change while building
    detail::SceneData& sd = s.NewScene(reg->name, reg->path, reg->buildIndex);
    int handle = sd.handle;
    // Chosen before the builder runs, so the builder sees the final active scene. An additive load
    // takes over only when no loaded scene is active.
    if (op.mode == LoadSceneMode::Single || !s.FindLoaded(s.activeScene)) s.activeScene = handle;
    detail::ObjectAccess::BeginBuild(s, &sd);
    try {
        if (builder) builder(Scene(handle));
    } catch (...) {
        // A builder's failure is logged and signalled but does not undo the load: the scene keeps
        // what was built so far, and sceneLoaded still follows sceneBuildFailed if the scene is
        // still loaded.
        const std::string reason = base::DescribeException(std::current_exception());
        base::LogError("[SceneManager] Building scene '" + reg->name + "' failed: " + reason);
        s.sceneBuildFailed(reg->name, reason);
    }
    detail::ObjectAccess::EndBuild(s, s.FindLoaded(handle));
    if (s.FindLoaded(handle)) s.sceneLoaded(Scene(handle), op.mode);
}

void Unload(detail::WorldState& s, detail::SceneOperation& op) {
    // A handle takes precedence over the name, so with two loaded scenes of the same name the one
    // asked for is unloaded.
    detail::SceneData* sd = op.targetHandle ? s.FindLoaded(op.targetHandle) : s.FindLoaded(op.target);
    if (!sd || sd->survivor) {
        base::LogWarning("[SceneManager] Scene '" + op.target + "' is not loaded; nothing to unload.");
        return;
    }
    UnloadNow(s, *sd);
}

// The extra load time is read here, so a change made while the operation is queued counts and one
// made after the start does not. Started at 2000000 microseconds with 500000 extra, it is ready at
// 2500000 on the unscaled clock.
void StartOperation(detail::WorldState& s, detail::SceneOperation& op) {
    op.started = true;
    op.startFrame = s.frame;
    std::int64_t extra = 0;
    if (op.load)
        if (auto* reg = FindRegistered(op.target)) extra = reg->extraLoadMicros;
    op.readyAt = s.unscaled + extra;
    op.op->MarkStarted();
}

AsyncOperationPtr Enqueue(detail::SceneOperation op) {
    auto& s = S();
    op.op = std::make_shared<AsyncOperation>();
    auto result = op.op;
    s.sceneOps.push_back(std::move(op));
    // Only an operation alone in the queue starts now; the others wait until those ahead of them
    // have finished.
    if (s.sceneOps.size() == 1) StartOperation(s, s.sceneOps.front());
    return result;
}

}  // namespace

// Runs in the frame's scene phase: finishes the head operation when its
// time has come, then starts the next (which finishes in a later frame).
void ProcessSceneOperations(detail::WorldState& s) {
    while (!s.sceneOps.empty()) {
        auto& head = s.sceneOps.front();
        if (!head.started) StartOperation(s, head);
        // Both conditions must hold. An operation started in frame 10 with no extra time finishes
        // in frame 11 at the earliest, and one queued behind it starts in 11 and finishes in 12.
        if (s.frame <= head.startFrame || s.unscaled < head.readyAt) return;
        // Taken off the queue before it runs, because builders, signals and callbacks may queue
        // more operations meanwhile. If the queue is empty then, such a request starts at once.
        detail::SceneOperation op = std::move(head);
        s.sceneOps.pop_front();
        if (op.load) {
            Load(s, op);
        } else {
            Unload(s, op);
        }
        // Also reached when the load or unload failed, so waiting code is released either way;
        // completion doesn't prove that the scene is loaded.
        op.op->MarkDone();
        // The next one starts now (a completion callback may have queued it
        // already) and finishes in a later frame.
        if (!s.sceneOps.empty() && !s.sceneOps.front().started) StartOperation(s, s.sceneOps.front());
        return;
    }
}

// ---------------------------------------------------------------- SceneManager

void SceneManager::RegisterScene(const std::string& name, SceneBuilder builder, const std::string& path) {
    auto& s = S();
    std::string p = path.empty() ? name : path;
    for (auto& r : s.registered)
        if (r.name == name) {
            // Registering a known name again replaces its builder and path but keeps its build
            // index and extra load time.
            r.builder = std::move(builder);
            r.path = p;
            return;
        }
    // The build index is the number of scenes registered before this one, so the first gets 0 and
    // the second 1.
    s.registered.push_back({name, p, std::move(builder), 0, static_cast<int>(s.registered.size())});
}

bool SceneManager::IsRegistered(const std::string& nameOrPath) { return FindRegistered(nameOrPath) != nullptr; }

void SceneManager::SetExtraLoadTime(const std::string& nameOrPath, float seconds) {
    for (auto& r : S().registered)
        if (r.name == nameOrPath || r.path == nameOrPath) {
            r.extraLoadMicros = SecondsToMicros(seconds);
            return;
        }
    throw base::ArgumentException("Scene '" + nameOrPath + "' is not registered.", "nameOrPath");
}

AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& nameOrPath, LoadSceneMode mode) {
    detail::SceneOperation op;
    op.load = true;
    op.target = nameOrPath;
    op.mode = mode;
    return Enqueue(std::move(op));
}

AsyncOperationPtr SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    // The index becomes a name right away, but the registration itself is looked up again when the
    // operation runs.
    for (const auto& r : S().registered)
        if (r.buildIndex == buildIndex) return LoadSceneAsync(r.name, mode);
    // Goes through the queue like any load, and is logged as unregistered when its turn comes.
    return LoadSceneAsync("#" + std::to_string(buildIndex), mode);
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(const std::string& nameOrPath) {
    detail::SceneOperation op;
    op.load = false;
    op.target = nameOrPath;
    return Enqueue(std::move(op));
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(Scene scene) {
    detail::SceneOperation op;
    op.load = false;
    // With a handle given, the name serves the warning that is logged if the scene is gone by the
    // time the operation runs.
    op.target = scene.name();
    op.targetHandle = scene.handle();
    return Enqueue(std::move(op));
}

int SceneManager::sceneCount() { return static_cast<int>(S().scenes.size()); }

// Indexes are positions in the loaded list and shift when an earlier scene is unloaded, so keep
// the returned Scene rather than its index.
Scene SceneManager::GetSceneAt(int index) {
    auto& s = S();
    if (index < 0 || index >= static_cast<int>(s.scenes.size()))
        throw base::ArgumentOutOfRangeException("Scene index out of range.", "index");
    return Scene(s.scenes[static_cast<std::size_t>(index)]->handle);
}

std::vector<Scene> SceneManager::GetLoadedScenes() {
    std::vector<Scene> out;
    for (auto& sd : S().scenes) out.emplace_back(sd->handle);
    return out;
}

Scene SceneManager::GetSceneByName(const std::string& name) {
    for (auto& sd : S().scenes)
        if (sd->name == name) return Scene(sd->handle);
    // A default Scene has handle 0, so IsValid() is false on it.
    return {};
}

Scene SceneManager::GetSceneByPath(const std::string& path) {
    for (auto& sd : S().scenes)
        if (sd->path == path) return Scene(sd->handle);
    return {};
}

bool SceneManager::MoveGameObjectToScene(GameObject* object, Scene scene) {
    auto& s = S();
    auto* target = s.FindLoaded(scene.handle());
    // Only a living root object can move, and only to a loaded scene. A child is refused rather
    // than detached from its parent.
    if (!object || !object->IsAlive() || !target || object->transform().parent()) return false;
    if (object->scene() == scene) return true;
    detail::ObjectAccess::MoveToScene(s, *object, *target);
    return true;
}

Scene SceneManager::GetActiveScene() {
    auto& s = S();
    // The stored handle is checked on each call, so a stale one gives an invalid Scene.
    return s.FindLoaded(s.activeScene) ? Scene(s.activeScene) : Scene();
}

bool SceneManager::SetActiveScene(Scene scene) {
    auto& s = S();
    auto* sd = s.FindLoaded(scene.handle());
    if (!sd || sd->survivor) return false;
    s.activeScene = scene.handle();
    return true;
}

// Counts the started head as well as those waiting, but not an operation whose load or unload is
// being carried out, since that one has already left the queue.
int SceneManager::PendingOperations() { return static_cast<int>(S().sceneOps.size()); }

// The signals belong to the current world's state, so a subscription made here is to that world
// only.
base::Signal<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return S().sceneLoaded; }
base::Signal<Scene>& SceneManager::sceneUnloaded() { return S().sceneUnloaded; }
base::Signal<const std::string&, const std::string&>& SceneManager::sceneBuildFailed() { return S().sceneBuildFailed; }

}  // namespace engine
