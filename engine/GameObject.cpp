#include "engine/GameObject.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>

#include "base/Log.h"
#include "engine/WorldState.h"

namespace engine {

namespace {
std::atomic<int> gNextInstanceId{1};

template <typename T>
void EraseOne(std::vector<T*>& v, T* item) {
    auto it = std::find(v.begin(), v.end(), item);
    if (it != v.end()) v.erase(it);
}

void CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (Transform* child : go.transform().children()) CollectSubtree(*child->gameObject(), out);
}
}  // namespace

// ---------------------------------------------------------------- Object

Object::Object() : _life(std::make_shared<detail::ObjectLife>()), _instanceId(gNextInstanceId++) {}
Object::~Object() {
    if (_life) _life->alive = false;
}

// ---------------------------------------------------------------- Transform

Transform::Transform(GameObject* owner) : _gameObject(owner) {}

const std::string& Transform::name() const { return _gameObject->name; }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == _parent) return;
    for (Transform* t = newParent; t; t = t->_parent)
        if (t == this) throw base::ArgumentException("A transform cannot become a child of itself or its descendants.", "parent");
    auto& w = detail::CurrentState();
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    bool wasActive = _gameObject->activeInHierarchy();

    if (_parent) {
        EraseOne(_parent->_children, this);
    } else if (auto* sd = w.FindLoaded(_gameObject->_scene.handle())) {
        EraseOne(sd->roots, _gameObject);
    }
    _parent = newParent;
    if (newParent) {
        newParent->_children.push_back(this);
        int handle = newParent->_gameObject->_scene.handle();
        std::vector<GameObject*> subtree;
        CollectSubtree(*_gameObject, subtree);
        for (GameObject* go : subtree) detail::ObjectAccess::SetScene(*go, handle);
    } else {
        auto* sd = w.FindLoaded(_gameObject->_scene.handle());
        if (!sd) sd = w.SceneForNewObject();
        sd->roots.push_back(_gameObject);
        std::vector<GameObject*> subtree;
        CollectSubtree(*_gameObject, subtree);
        for (GameObject* go : subtree) detail::ObjectAccess::SetScene(*go, sd->handle);
    }
    if (worldPositionStays) {
        position(worldPos);
        rotation(worldRot);
        Vector3 parentScale = _parent ? _parent->lossyScale() : Vector3::one();
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        _localScale = {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y), div(worldScale.z, parentScale.z)};
    }
    if (wasActive != _gameObject->activeInHierarchy()) detail::ObjectAccess::RefreshSubtree(w, *_gameObject);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) throw base::ArgumentOutOfRangeException("Transform child out of bounds", "index");
    return _children[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    std::vector<Transform*> rootsAsTransforms;
    if (_parent) {
        list = &_parent->_children;
    } else if (auto* sd = detail::CurrentState().FindLoaded(_gameObject->_scene.handle())) {
        for (GameObject* g : sd->roots) rootsAsTransforms.push_back(&g->transform());
        list = &rootsAsTransforms;
    }
    if (!list) return 0;
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& v, auto* item) {
        EraseOne(v, item);
        int i = std::clamp(index, 0, static_cast<int>(v.size()));
        v.insert(v.begin() + i, item);
    };
    if (_parent) {
        move(_parent->_children, this);
    } else if (auto* sd = detail::CurrentState().FindLoaded(_gameObject->_scene.handle())) {
        move(sd->roots, _gameObject);
    }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->_children)
            if (c->_gameObject->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

void Transform::DetachChildren() {
    auto children = _children;
    for (Transform* c : children) c->SetParent(nullptr, true);
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    Vector3 local = _localPosition + _localRotation * Vector3::Scale(_localScale, p);
    return _parent ? _parent->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    Vector3 inParent = _parent ? _parent->InverseTransformPoint(p) : p;
    Vector3 v = Quaternion::Inverse(_localRotation) * (inParent - _localPosition);
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {div(v.x, _localScale.x), div(v.y, _localScale.y), div(v.z, _localScale.z)};
}

Vector3 Transform::position() const { return _parent ? _parent->TransformPoint(_localPosition) : _localPosition; }

void Transform::position(Vector3 v) { _localPosition = _parent ? _parent->InverseTransformPoint(v) : v; }

Quaternion Transform::rotation() const { return _parent ? _parent->rotation() * _localRotation : _localRotation; }

void Transform::rotation(Quaternion q) {
    _localRotation = (_parent ? Quaternion::Inverse(_parent->rotation()) * q : q).normalized();
}

Vector3 Transform::lossyScale() const { return _parent ? Vector3::Scale(_parent->lossyScale(), _localScale) : _localScale; }

void Transform::Translate(Vector3 delta, Space space) {
    if (space == Space::Self) delta = rotation() * delta;
    position(position() + delta);
}

void Transform::Rotate(Vector3 eulerDegrees, Space space) {
    Quaternion r = Quaternion::Euler(eulerDegrees);
    if (space == Space::Self) {
        localRotation(_localRotation * r);
    } else {
        rotation(r * rotation());
    }
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    Vector3 dir = worldPosition - position();
    if (dir.sqrMagnitude() < 1e-12f) return;
    rotation(Quaternion::LookRotation(dir, worldUp));
}

// ---------------------------------------------------------------- Component

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const { return _gameObject->transform(); }
const std::string& Component::name() const { return _gameObject->name; }
bool Component::CompareTag(std::string_view tag) const { return _gameObject->tag == tag; }

void Component::enabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    if (_gameObject && !_destroyed) detail::ObjectAccess::Refresh(detail::CurrentState(), *this);
}

bool Component::isActiveAndEnabled() const {
    return _enabled && _live && !_destroyed;
}

Coroutine Component::StartCoroutine(Routine routine) {
    if (!routine.IsValid()) return {};
    if (_destroyed || !_gameObject || _gameObject->_dying || !_gameObject->activeInHierarchy()) {
        base::LogWarning("Coroutine couldn't be started because the game object '" + (_gameObject ? _gameObject->name : std::string()) +
                         "' is inactive or destroyed.");
        return {};
    }
    auto& w = detail::CurrentState();
    auto handle = routine.Release();
    auto run = std::make_shared<detail::RoutineRun>();
    run->root = handle;
    run->owner = this;
    run->id = w.nextRunId++;
    handle.promise().run = run;
    std::erase_if(_routines, [](const auto& r) { return r->done || r->stopped; });
    _routines.push_back(run);
    detail::ResumeRun(run, handle);
    return Coroutine(run);
}

void Component::StopCoroutine(const Coroutine& coroutine) {
    auto run = coroutine.Run().lock();
    if (!run || run->owner != this) return;
    detail::ObjectAccess::StopRun(run);
}

void Component::StopAllCoroutines() { detail::ObjectAccess::StopRoutines(*this); }

TimerHandle Component::StartTimer(float seconds, std::function<void()> action, Clock clock, bool repeat) {
    if (_destroyed || !action) return {};
    auto& w = detail::CurrentState();
    auto state = std::make_shared<detail::TimerState>();
    std::erase_if(_timers, [](const auto& t) { return !t->active; });
    _timers.push_back(state);
    detail::ScheduledEntry e;
    e.isTimer = true;
    e.createdFrame = w.frame;
    e.timer = state;
    e.ownerLife = _life;
    e.action = std::move(action);
    e.clock = clock;
    std::int64_t micros = SecondsToMicros(seconds);
    e.due = w.Now(clock) + micros;
    e.period = repeat ? micros : -1;
    w.entries.push_back(std::move(e));
    return TimerHandle(state);
}

void Component::CancelTimers() { detail::ObjectAccess::CancelTimers(*this); }

base::CancellationToken Component::destroyCancellationToken() {
    if (!_destroySource) {
        _destroySource = std::make_unique<base::CancellationTokenSource>();
        if (_destroyed) _destroySource->Cancel();
    }
    return _destroySource->Token();
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::string objectName) : name(std::move(objectName)), _transform(this) {
    _transform._life = _life;
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string objectName, Transform* parent) {
    return detail::ObjectAccess::NewGameObject(detail::CurrentState(), std::move(objectName), parent);
}

namespace {
std::vector<GameObject*> FindActive(const std::function<bool(const GameObject&)>& match, bool firstOnly) {
    std::vector<GameObject*> found;
    detail::ForEachRoot([&](GameObject& root) {
        return root.Visit(false, [&](const GameObject& go) {
            if (match(go)) found.push_back(const_cast<GameObject*>(&go));
            return !(firstOnly && !found.empty());
        });
    });
    return found;
}
}  // namespace

GameObject* GameObject::Find(std::string_view objectName) {
    auto found = FindActive([&](const GameObject& go) { return go.name == objectName; }, true);
    return found.empty() ? nullptr : found.front();
}

GameObject* GameObject::FindWithTag(std::string_view objectTag) {
    auto found = FindActive([&](const GameObject& go) { return go.tag == objectTag; }, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view objectTag) {
    return FindActive([&](const GameObject& go) { return go.tag == objectTag; }, false);
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &_transform; t; t = t->parent())
        if (!t->gameObject()->_activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (_activeSelf == value) return;
    bool wasActive = activeInHierarchy();
    _activeSelf = value;
    if (wasActive != activeInHierarchy()) detail::ObjectAccess::RefreshSubtree(detail::CurrentState(), *this);
}

void GameObject::Attach(std::unique_ptr<Component> component) { detail::ObjectAccess::Attach(*this, std::move(component)); }

// ---------------------------------------------------------------- free functions

void Destroy(GameObject* object) {
    if (object && object->IsAlive()) detail::ObjectAccess::RequestDestroy(detail::CurrentState(), *object);
}

void Destroy(Component* component) {
    if (component && component->IsAlive()) detail::ObjectAccess::RequestDestroy(detail::CurrentState(), *component);
}

void Destroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds <= 0.0f) {
        Destroy(object);
        return;
    }
    auto& w = detail::CurrentState();
    detail::ScheduledEntry e;
    e.isTimer = true;
    e.createdFrame = w.frame;
    e.timer = std::make_shared<detail::TimerState>();
    e.ownerLife = object->LifeToken();
    Ref<GameObject> ref(object);
    e.action = [ref] { Destroy(ref.Get()); };
    e.clock = Clock::Game;
    e.due = w.game + SecondsToMicros(delaySeconds);
    w.entries.push_back(std::move(e));
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    auto& w = detail::CurrentState();
    Transform& root = *object->transform().root();
    GameObject* go = root.gameObject();
    if (!w.survivorScene) {
        w.survivorScene = std::make_unique<detail::SceneData>();
        auto& sd = *w.survivorScene;
        sd.handle = w.nextSceneHandle++;
        sd.name = sd.path = "DontDestroyOnLoad";
        sd.survivor = true;
        sd.registry = std::make_unique<SceneRegistry>(Scene(sd.handle));
        w.sceneInfo[sd.handle] = {sd.name, sd.path, -1, &sd};
    }
    if (go->scene().handle() == w.survivorScene->handle) return;
    if (auto* sd = w.FindLoaded(go->scene().handle())) EraseOne(sd->roots, go);
    w.survivorScene->roots.push_back(go);
    std::vector<GameObject*> subtree;
    CollectSubtree(*go, subtree);
    for (GameObject* g : subtree) detail::ObjectAccess::SetScene(*g, w.survivorScene->handle);
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    auto& w = detail::CurrentState();
    detail::ObjectAccess::BeginBuild(w, nullptr);
    GameObject* root = nullptr;
    try {
        root = GameObject::Create("GameObject", parent);
        if (prefab) prefab(*root);
    } catch (...) {
        detail::ObjectAccess::EndBuild(w, nullptr);
        throw;
    }
    detail::ObjectAccess::EndBuild(w, nullptr);
    return root;
}

GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    // Placed inside the build, so Awake already sees the final pose.
    return Instantiate(
        [&](GameObject& root) {
            if (prefab) prefab(root);
            root.transform().position(position);
            root.transform().rotation(rotation);
        },
        parent);
}

namespace detail {

void ForEachRoot(const std::function<bool(GameObject&)>& visit) {
    auto& w = CurrentState();
    std::vector<GameObject*> roots;
    for (auto& sd : w.scenes) roots.insert(roots.end(), sd->roots.begin(), sd->roots.end());
    if (w.survivorScene) roots.insert(roots.end(), w.survivorScene->roots.begin(), w.survivorScene->roots.end());
    for (GameObject* r : roots)
        if (r->IsAlive() && !visit(*r)) return;
}

void LogCallbackFailure(const char* what, const Component* component, const std::exception_ptr& error) {
    std::string who = component ? base::DemangledName(typeid(*component)) : std::string("?");
    std::string objectName = component && component->gameObject() ? component->gameObject()->name : std::string();
    base::LogError("[Engine] Exception in " + who + "." + what + " on '" + objectName + "': " + base::DescribeException(error));
}

// ------------------------------------------------------------ lifecycle

GameObject* ObjectAccess::NewGameObject(WorldState& w, std::string name, Transform* parent) {
    auto* go = new GameObject(std::move(name));
    if (parent) {
        go->_transform._parent = parent;
        parent->_children.push_back(&go->_transform);
        go->_scene = parent->gameObject()->_scene;
    } else {
        SceneData* sd = w.SceneForNewObject();
        sd->roots.push_back(go);
        go->_scene = Scene(sd->handle);
    }
    if (w.buildDepth > 0) {
        go->_inBuild = true;
        w.built.push_back(go);
    }
    return go;
}

void ObjectAccess::SetScene(GameObject& go, int handle) { go._scene = Scene(handle); }

void ObjectAccess::Attach(GameObject& go, std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_gameObject = &go;
    go._components.push_back(std::move(component));
    if (!go._inBuild && !go._dying) Refresh(CurrentState(), *c);
}

void ObjectAccess::Refresh(WorldState& w, Component& c) {
    GameObject& go = *c._gameObject;
    if (c._destroyed || go._dying || go._inBuild) return;
    bool objectActive = go.activeInHierarchy();
    if (objectActive && !c._awoken) {
        c._awoken = true;
        SafeCall("Awake", &c, [&] { c.Awake(); });
        if (c._destroyed || go._dying) return;
        objectActive = go.activeInHierarchy();
    }
    bool shouldLive = objectActive && c._enabled && c._awoken;
    if (shouldLive && !c._live) {
        c._live = true;
        if (!c._started && !c._startQueued) {
            c._startQueued = true;
            w.startQueue.emplace_back(&c, c._life);
        }
        SafeCall("OnEnable", &c, [&] { c.OnEnable(); });
    } else if (!shouldLive && c._live) {
        c._live = false;
        CancelTimers(c);
        SafeCall("OnDisable", &c, [&] { c.OnDisable(); });
    }
    if (!objectActive) StopRoutines(c);
}

void ObjectAccess::RefreshSubtree(WorldState& w, GameObject& go) {
    // Snapshot first: callbacks may reshape the hierarchy.
    std::vector<GameObject*> objects;
    CollectSubtree(go, objects);
    std::vector<std::pair<Component*, std::shared_ptr<ObjectLife>>> comps;
    for (GameObject* g : objects)
        for (auto& c : g->_components) comps.emplace_back(c.get(), c->_life);
    for (auto& [c, life] : comps)
        if (life->alive) Refresh(w, *c);
}

void ObjectAccess::StopRun(const std::shared_ptr<RoutineRun>& run) {
    if (!run || run->stopped) return;
    run->stopped = true;
    if (run->running) return;  // the resume that is under way tidies up
    if (run->root) {
        auto root = std::exchange(run->root, {});
        root.destroy();
    }
    if (run->owner) {
        std::erase_if(run->owner->_routines, [&](const auto& r) { return r.get() == run.get(); });
        run->owner = nullptr;
    }
}

void ObjectAccess::StopRoutines(Component& c) {
    auto runs = std::move(c._routines);
    c._routines.clear();
    for (auto& run : runs) StopRun(run);
}

void ObjectAccess::CancelTimers(Component& c) {
    for (auto& t : c._timers) t->active = false;
    c._timers.clear();
}

void ObjectAccess::RequestDestroy(WorldState& w, GameObject& go) {
    if (go._destroyRequested) return;
    go._destroyRequested = true;
    w.destroyQueue.emplace_back(&go, go._life);
}

void ObjectAccess::RequestDestroy(WorldState& w, Component& c) {
    if (c._destroyRequested) return;
    c._destroyRequested = true;
    w.componentDestroyQueue.emplace_back(&c, c._life);
}

void ObjectAccess::FinishComponent(Component& c) {
    ObjectAccess::StopRoutines(c);
    ObjectAccess::CancelTimers(c);
    if (c._destroySource) c._destroySource->Cancel();
}

void ObjectAccess::DestroyNow(WorldState& w, GameObject& root) {
    if (root._dying || !root.IsAlive()) return;
    std::vector<GameObject*> objects;
    CollectSubtree(root, objects);
    for (GameObject* g : objects) g->_dying = true;
    // Callbacks may add components or children: work on a snapshot.
    std::vector<std::pair<Component*, std::shared_ptr<ObjectLife>>> comps;
    for (GameObject* g : objects)
        for (auto& c : g->_components) comps.emplace_back(c.get(), c->_life);
    for (auto& [c, life] : comps)
        if (life->alive && c->_live) {
            c->_live = false;
            CancelTimers(*c);
            SafeCall("OnDisable", c, [&] { c->OnDisable(); });
        }
    for (auto& [c, life] : comps) {
        if (!life->alive) continue;
        if (c->_awoken && !c->_destroyed) SafeCall("OnDestroy", c, [&] { c->OnDestroy(); });
        c->_destroyed = true;
        FinishComponent(*c);
    }
    // Unlink the subtree root.
    if (Transform* p = root._transform._parent) {
        EraseOne(p->_children, &root._transform);
    } else if (auto* sd = w.FindLoaded(root._scene.handle())) {
        EraseOne(sd->roots, &root);
    }
    // Free leaves first, including whatever the callbacks attached meanwhile.
    objects.clear();
    CollectSubtree(root, objects);
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        GameObject* g = *it;
        g->_dying = true;
        for (auto& c : g->_components) {
            if (!c->_destroyed) {
                c->_destroyed = true;
                FinishComponent(*c);
            }
            c->_life->alive = false;
        }
        g->_life->alive = false;
        g->_components.clear();
        delete g;
    }
}

void ObjectAccess::DestroyComponentNow(WorldState& w, Component& c) {
    (void)w;
    if (c._destroyed) return;
    GameObject& go = *c._gameObject;
    if (c._live) {
        c._live = false;
        CancelTimers(c);
        SafeCall("OnDisable", &c, [&] { c.OnDisable(); });
    }
    if (c._awoken) SafeCall("OnDestroy", &c, [&] { c.OnDestroy(); });
    c._destroyed = true;
    FinishComponent(c);
    c._life->alive = false;
    auto it = std::find_if(go._components.begin(), go._components.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != go._components.end()) go._components.erase(it);
}

void ObjectAccess::BeginBuild(WorldState& w, SceneData* target) {
    if (w.buildDepth++ == 0) {
        w.buildTarget = target;
        w.built.clear();
    }
}

void ObjectAccess::EndBuild(WorldState& w, SceneData* sceneToInstall) {
    if (--w.buildDepth > 0) return;
    w.buildTarget = nullptr;
    auto built = std::move(w.built);
    w.built.clear();
    std::unordered_set<GameObject*> fresh(built.begin(), built.end());

    if (sceneToInstall) {
        // Installers, then injection, over the whole scene, inactive objects included.
        Scene scene(sceneToInstall->handle);
        SceneRegistry& registry = *sceneToInstall->registry;
        auto roots = sceneToInstall->roots;
        std::vector<IInstaller*> installers;
        std::vector<IInjectable*> injectables;
        for (GameObject* r : roots) {
            auto i = r->GetComponentsInChildren<IInstaller>(true);
            installers.insert(installers.end(), i.begin(), i.end());
            auto j = r->GetComponentsInChildren<IInjectable>(true);
            injectables.insert(injectables.end(), j.begin(), j.end());
        }
        for (IInstaller* i : installers)
            SafeCall("InstallBindings", dynamic_cast<Component*>(i), [&] { i->InstallBindings(registry); });
        for (IInjectable* j : injectables) SafeCall("Inject", dynamic_cast<Component*>(j), [&] { j->Inject(registry); });
    }

    for (GameObject* g : built) g->_inBuild = false;
    // Awake/OnEnable in hierarchy order: walk each fresh object that has no
    // fresh parent, in the order they were made.
    std::vector<std::pair<Component*, std::shared_ptr<ObjectLife>>> comps;
    for (GameObject* g : built) {
        Transform* p = g->_transform._parent;
        if (p && fresh.count(p->gameObject())) continue;
        std::vector<GameObject*> subtree;
        CollectSubtree(*g, subtree);
        for (GameObject* s : subtree)
            if (fresh.count(s))
                for (auto& c : s->_components) comps.emplace_back(c.get(), c->_life);
    }
    for (auto& [c, life] : comps)
        if (life->alive) Refresh(w, *c);
}

void ObjectAccess::CollectLive(GameObject& go, std::vector<Component*>& out) {
    if (!go._activeSelf || go._inBuild || go._dying) return;
    for (auto& c : go._components) out.push_back(c.get());
    for (Transform* child : go._transform._children) CollectLive(*child->_gameObject, out);
}

void ObjectAccess::CollectUpdatable(WorldState& w, std::vector<Component*>& out) {
    out.clear();
    for (auto& sd : w.scenes)
        for (GameObject* r : sd->roots) CollectLive(*r, out);
    if (w.survivorScene)
        for (GameObject* r : w.survivorScene->roots) CollectLive(*r, out);
}

void ObjectAccess::CollectAllComponents(WorldState& w, std::vector<Component*>& out) { CollectUpdatable(w, out); }

}  // namespace detail

}  // namespace engine
