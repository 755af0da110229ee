#include "engine/GameObject.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_set>
#include <xmmintrin.h>  // SSE, which every x86-64 has

#include "base/Log.h"
#include "engine/WorldState.h"

namespace engine {

namespace {
std::atomic<int> gNextInstanceId{1};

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

    // Out of the phase lists while it moves: what stays listed keeps its order.
    detail::ObjectAccess::UnlistSubtree(w, *_gameObject);
    if (_parent) {
        detail::ObjectAccess::UnlinkChild(*_parent, *this);
    } else if (auto* sd = w.FindLoaded(_gameObject->_scene.handle())) {
        detail::ObjectAccess::UnlinkRoot(*sd, *_gameObject);
    }
    int handle = 0;
    if (newParent) {
        detail::ObjectAccess::LinkChild(*newParent, *this);
        handle = newParent->_gameObject->_scene.handle();
    } else {
        auto* sd = w.FindLoaded(_gameObject->_scene.handle());
        if (!sd) sd = w.SceneForNewObject();
        detail::ObjectAccess::LinkRoot(*sd, *_gameObject);
        handle = sd->handle;
    }
    InvalidateWorld();
    std::vector<GameObject*> subtree;
    CollectSubtree(*_gameObject, subtree);
    for (GameObject* go : subtree) {
        detail::ObjectAccess::SetScene(*go, handle);
        detail::ObjectAccess::AncestryChanged(*go);
    }
    if (worldPositionStays) {
        position(worldPos);
        rotation(worldRot);
        Vector3 parentScale = _parent ? _parent->lossyScale() : Vector3::one();
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        localScale({div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y), div(worldScale.z, parentScale.z)});
    }
    if (wasActive != _gameObject->activeInHierarchy()) detail::ObjectAccess::RefreshSubtree(w, *_gameObject);
    detail::ObjectAccess::Relist(w, *_gameObject);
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
    if (_parent || detail::CurrentState().FindLoaded(_gameObject->_scene.handle())) return _siblingIndex;
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto& w = detail::CurrentState();
    detail::SceneData* sd = _parent ? nullptr : w.FindLoaded(_gameObject->_scene.handle());
    if (!_parent && !sd) return;
    detail::ObjectAccess::UnlistSubtree(w, *_gameObject);
    if (_parent) {
        detail::ObjectAccess::MoveChild(*_parent, *this, index);
    } else {
        detail::ObjectAccess::MoveRoot(*sd, *_gameObject, index);
    }
    detail::ObjectAccess::Relist(w, *_gameObject);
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

namespace {
// The walks keep a point in the first three lanes of one register: each
// lane's sum or product is the same single operation the scalar expressions
// make of that coordinate.
__m128 Lanes(Vector3 p) { return _mm_setr_ps(p.x, p.y, p.z, 0.0f); }
__m128 LoadLanes(const Vector3& p) {
    return _mm_movelh_ps(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&p.x)), _mm_load_ss(&p.z));
}
// A point leaves a function with x and y packed into one register and z in
// another. Built from three separate stores, that pair would be read back as
// one load the stores cannot feed, which waits for them to reach the cache;
// stored as one pair here, it goes out at once.
Vector3 FromLanes(__m128 p) {
    Vector3 r;
    _mm_storel_pi(reinterpret_cast<__m64*>(&r.x), p);
    r.z = _mm_cvtss_f32(_mm_movehl_ps(p, p));
    return r;
}
// The first three lanes finite, tested at once: a coordinate less itself is
// zero when it is finite and NaN when it is infinite or NaN. Nothing computed
// here reaches a result.
bool FiniteLanes(__m128 p) {
    const __m128 d = _mm_sub_ps(p, p);
    return (_mm_movemask_ps(_mm_cmpunord_ps(d, d)) & 7) == 0;
}
bool Finite(Vector3 v) { return FiniteLanes(Lanes(v)); }
// What turning a finite point by the identity makes of it: each -0 becomes +0,
// every other coordinate stays as it is (see ToParent).
Vector3 PlusZero(Vector3 v) { return {v.x + 0.0f, v.y + 0.0f, v.z + 0.0f}; }
bool IdentityBits(Quaternion q) {
    return std::bit_cast<std::uint32_t>(q.x) == 0 && std::bit_cast<std::uint32_t>(q.y) == 0 &&
           std::bit_cast<std::uint32_t>(q.z) == 0 && std::bit_cast<std::uint32_t>(q.w) == 0x3f800000u;
}
}  // namespace

// A level that does not turn (a fighter, a pop-up, a grouping object such as
// a pool's parent) is passed without the rotation, with exactly the result the
// full arithmetic gives. Turning a finite point by the identity (or by its
// inverse) adds signed zeros to each coordinate in an order that always ends
// in +0 where the coordinate is zero, and leaves every other coordinate as it
// is: the same as adding +0. A unit scale multiplies and divides by one, which
// changes nothing. Only a non-finite point takes the full arithmetic (its
// products with the zeros of the turn are NaN).
// The walks are written out in one function each (forced inline) so the point
// stays in registers from level to level.
[[gnu::always_inline]] inline Vector3 Transform::ToParent(Vector3 p) const {
    if (_localUnturned) {
        const Vector3 scaled = _localTranslationOnly ? p : Vector3::Scale(_localScale, p);
        if (Finite(scaled)) {
            const Vector3 turned = PlusZero(scaled);
            if (_localIdentity) return turned;  // +0 plus a point without -0 is that point
            const Vector3 o = _localPosition;
            return {o.x + turned.x, o.y + turned.y, o.z + turned.z};
        }
    }
    return _localPosition + _localRotation * Vector3::Scale(_localScale, p);
}

[[gnu::always_inline]] inline Vector3 Transform::FromParent(Vector3 p) const {
    const Vector3 u = p - _localPosition;
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    if (_localUnturned && Finite(u)) {
        const Vector3 v = PlusZero(u);
        if (_localTranslationOnly) return v;
        return {div(v.x, _localScale.x), div(v.y, _localScale.y), div(v.z, _localScale.z)};
    }
    Vector3 v = Quaternion::Inverse(_localRotation) * u;
    return {div(v.x, _localScale.x), div(v.y, _localScale.y), div(v.z, _localScale.z)};
}

// A level at the origin, unturned and unscaled gives a finite point forth as
// itself plus zero, and the sum of a zero stays as it is: once the levels
// left are all such, the walk ends at once.
// ToParent's short way is taken here in lanes; what it does not cover goes
// through ToParent itself, which then takes its full arithmetic.
Vector3 Transform::ToWorld(const Transform* from, Vector3 point) {
    const __m128 zero = _mm_setzero_ps();
    __m128 p = Lanes(point);
    for (const Transform* t = from; t; t = t->_parent) {
        if (t->ChainIdentity() && FiniteLanes(p)) return FromLanes(_mm_add_ps(p, zero));
        if (t->_localUnturned) {
            const __m128 scaled = t->_localTranslationOnly ? p : _mm_mul_ps(LoadLanes(t->_localScale), p);
            if (FiniteLanes(scaled)) {
                const __m128 turned = _mm_add_ps(scaled, zero);
                p = t->_localIdentity ? turned : _mm_add_ps(LoadLanes(t->_localPosition), turned);
                continue;
            }
        }
        p = Lanes(t->ToParent(FromLanes(p)));
    }
    return FromLanes(p);
}

Vector3 Transform::TransformPoint(Vector3 p) const { return ToWorld(this, p); }

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // From the root down; a chain deeper than the buffer starts with its upper part.
    // Levels at the origin, unturned and unscaled take a finite point back as
    // itself plus zero (see FromParent), so the walk starts below them.
    constexpr int kChain = 16;
    const Transform* chain[kChain];
    int n = 0;
    const Transform* t = this;
    const bool finite = Finite(p);
    for (; t && n < kChain && !(finite && t->ChainIdentity()); t = t->_parent) chain[n++] = t;
    if (t) p = finite && t->ChainIdentity() ? PlusZero(p) : t->InverseTransformPoint(p);
    while (n > 0) p = chain[--n]->FromParent(p);
    return p;
}

void Transform::InvalidateChildren() {
    const std::uint32_t valid = _validChildren;
    _validChildren = 0;
    if (Transform* only = _validChild) {  // the common case: one child read since the last change
        if (only->_worldValid) only->InvalidateWorld();
        return;
    }
    const std::size_t count = _children.size();
    for (std::uint32_t rest = valid; rest;) {
        const auto first = static_cast<std::size_t>(std::countr_zero(rest));
        rest &= rest - 1;
        const std::size_t end = first == kLastChildBit ? count : std::min(first + 1, count);
        for (std::size_t i = first; i < end; ++i)
            if (Transform* child = _children[i]; child->_worldValid) child->InvalidateWorld();
    }
}

// The same expressions a walk up the parent chain gives on every read, so a
// cached value is bit for bit what an uncached one would be. The parent's own
// cache is brought up to date first, which keeps "invalid here means invalid
// below" true.
void Transform::UpdateWorld() const {
    if (_parent) {
        const Transform& up = *_parent;
        if (!up._worldValid) up.UpdateWorld();
        // A plain translation under plain translations: the identity times the
        // identity is the identity and one times one is one, bit for bit.
        _worldTranslationOnly = _localTranslationOnly && up._worldTranslationOnly;
        if (!_worldTranslationOnly) {
            const Quaternion r = up.rotation();
            _worldRotation = _localTranslationOnly && IdentityBits(r) ? r : r * _localRotation;
            _worldScale = Vector3::Scale(up.lossyScale(), _localScale);
        }
        _worldPosition = ToWorld(_parent, _localPosition);
        _chainIdentity = _localIdentity && up._chainIdentity;
    } else {
        _worldTranslationOnly = _localTranslationOnly;
        if (!_worldTranslationOnly) {
            _worldRotation = _localRotation;
            _worldScale = _localScale;
        }
        _worldPosition = _localPosition;
        _chainIdentity = _localIdentity;
    }
    _worldValid = true;
    NoteValidToParent();
}

void Transform::position(Vector3 v) {
    // Under levels that pass points on unchanged, the local position is `v`
    // plus zero and the world position is that again (see FromParent and
    // ToParent); a root's are `v` itself. Either way the cached world values
    // stay valid, turn and scale as they were.
    const bool known = !_parent || (_parent->ChainIdentity() && Finite(v));
    if (!known) {
        // One level that neither turns nor scales under a root or under levels
        // that pass points on unchanged (a pop-up's label under its pop-up):
        // InverseTransformPoint's walk, written out for that shape.
        const Transform& up = *_parent;
        const Transform* top = up._parent;
        if (up._localTranslationOnly && Finite(v) && (!top || top->ChainIdentity())) {
            const Vector3 u = (top ? PlusZero(v) : v) - up._localPosition;
            if (Finite(u)) {
                _localPosition = PlusZero(u);
                PositionMoved();
                return;
            }
        }
        _localPosition = _parent->InverseTransformPoint(v);
        PositionMoved();
        return;
    }
    const bool wasValid = _worldValid;
    _localPosition = _parent ? PlusZero(v) : v;
    PositionMoved();
    if (!wasValid) return;
    _worldPosition = _localPosition;
    _chainIdentity = _localIdentity && (!_parent || _parent->_chainIdentity);
    _worldValid = true;
    NoteValidToParent();
}

void Transform::rotation(Quaternion q) {
    _localRotation = (_parent ? Quaternion::Inverse(_parent->rotation()) * q : q).normalized();
    Moved();
}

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

const std::string& Component::name() const { return _gameObject->name; }
bool Component::CompareTag(std::string_view tag) const { return _gameObject->tag == tag; }

void Component::enabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    if (_gameObject && !_destroyed) detail::ObjectAccess::Refresh(detail::CurrentState(), *this);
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
    detail::ScheduledHead h;
    h.isTimer = true;
    h.createdFrame = w.frame;
    // A component is finished (its timers cancelled) before it goes, so an active timer has a live owner.
    h.ownerCancels = true;
    h.clock = clock;
    std::int64_t micros = SecondsToMicros(seconds);
    h.due = w.Now(clock) + micros;
    detail::ScheduledEntry e;
    e.timer = state;
    e.ownerLife = _life;
    e.action = std::move(action);
    e.period = repeat ? micros : -1;
    w.Schedule(h, std::move(e));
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

GameObject::GameObject(std::string objectName) : _transform(this), name(std::move(objectName)) {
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
    if (wasActive == activeInHierarchy()) return;
    auto& w = detail::CurrentState();
    detail::ObjectAccess::Relist(w, *this);
    detail::ObjectAccess::RefreshSubtree(w, *this);
}

void GameObject::Attach(std::unique_ptr<Component> component, std::uint8_t phases) {
    detail::ObjectAccess::Attach(*this, std::move(component), phases);
}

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
    detail::ScheduledHead h;
    h.isTimer = true;
    h.createdFrame = w.frame;
    h.clock = Clock::Game;
    h.due = w.game + SecondsToMicros(delaySeconds);
    detail::ScheduledEntry e;
    e.timer = std::make_shared<detail::TimerState>();
    e.ownerLife = object->LifeToken();
    Ref<GameObject> ref(object);
    e.action = [ref] { Destroy(ref.Get()); };
    w.Schedule(h, std::move(e));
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
    detail::ObjectAccess::MoveToScene(w, *go, *w.survivorScene);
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
        LinkChild(*parent, go->_transform);
        go->_scene = parent->gameObject()->_scene;
    } else {
        SceneData* sd = w.SceneForNewObject();
        LinkRoot(*sd, *go);
        go->_scene = Scene(sd->handle);
    }
    if (w.buildDepth > 0) {
        go->_inBuild = true;
        w.built.push_back(go);
    }
    return go;
}

void ObjectAccess::SetScene(GameObject& go, int handle) { go._scene = Scene(handle); }

void ObjectAccess::Attach(GameObject& go, std::unique_ptr<Component> component, std::uint8_t phases) {
    Component* c = component.get();
    c->_gameObject = &go;
    c->_phases = phases;
    go._components.push_back(std::move(component));
    if (go._inBuild || go._dying) return;
    auto& w = CurrentState();
    ListOne(w, *c);
    Refresh(w, *c);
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
        SetLive(c, true);
        if (!c._started && !c._startQueued) {
            c._startQueued = true;
            w.startQueue.emplace_back(&c, c._life);
        }
        SafeCall("OnEnable", &c, [&] { c.OnEnable(); });
    } else if (!shouldLive && c._live) {
        SetLive(c, false);
        CancelTimers(c);
        SafeCall("OnDisable", &c, [&] { c.OnDisable(); });
    }
    if (!objectActive) StopRoutines(c);
}

void ObjectAccess::RefreshSubtree(WorldState& w, GameObject& go) {
    // Snapshot first: callbacks may reshape the hierarchy. A deque keeps each
    // level's snapshot in place while a callback nests a deeper one.
    if (w.refreshSnapshots.size() <= w.refreshDepth) w.refreshSnapshots.emplace_back();
    auto& snapshot = w.refreshSnapshots[w.refreshDepth];
    struct Level {
        WorldState& w;
        WorldState::RefreshSnapshot& snapshot;
        ~Level() {
            snapshot.objects.clear();
            snapshot.components.clear();
            --w.refreshDepth;
        }
    } level{w, snapshot};
    ++w.refreshDepth;
    CollectSubtree(go, snapshot.objects);
    for (GameObject* g : snapshot.objects)
        for (auto& c : g->_components) snapshot.components.emplace_back(c.get(), c->_life);
    for (auto& [c, life] : snapshot.components)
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
    for (auto& t : c._timers) CancelTimer(*t);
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
    UnlistSubtree(w, root);
    // Callbacks may add components or children: work on a snapshot.
    std::vector<std::pair<Component*, std::shared_ptr<ObjectLife>>> comps;
    for (GameObject* g : objects)
        for (auto& c : g->_components) comps.emplace_back(c.get(), c->_life);
    for (auto& [c, life] : comps)
        if (life->alive && c->_live) {
            SetLive(*c, false);
            CancelTimers(*c);
            SafeCall("OnDisable", c, [c = c] { c->OnDisable(); });
        }
    for (auto& [c, life] : comps) {
        if (!life->alive) continue;
        if (c->_awoken && !c->_destroyed) SafeCall("OnDestroy", c, [c = c] { c->OnDestroy(); });
        c->_destroyed = true;
        FinishComponent(*c);
    }
    // Unlink the subtree root.
    if (Transform* p = root._transform._parent) {
        UnlinkChild(*p, root._transform);
    } else if (auto* sd = w.FindLoaded(root._scene.handle())) {
        UnlinkRoot(*sd, root);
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
    if (c._destroyed) return;
    GameObject& go = *c._gameObject;
    UnlistOne(w, c);
    if (c._live) {
        SetLive(c, false);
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
        Relist(w, *g);
        std::vector<GameObject*> subtree;
        CollectSubtree(*g, subtree);
        for (GameObject* s : subtree)
            if (fresh.count(s))
                for (auto& c : s->_components) comps.emplace_back(c.get(), c->_life);
    }
    for (auto& [c, life] : comps)
        if (life->alive) Refresh(w, *c);
}

// ------------------------------------------------------------ sibling lists

namespace {
Transform& TransformOf(Transform* t) { return *t; }
Transform& TransformOf(GameObject* go) { return go->transform(); }

// Every place in a children or roots list carries its index, so order questions need no search.
template <typename T>
void Renumber(std::vector<T*>& list, std::size_t from) {
    for (std::size_t i = from; i < list.size(); ++i) ObjectAccess::SiblingIndex(TransformOf(list[i])) = static_cast<int>(i);
}

template <typename T>
void Link(std::vector<T*>& list, T* item) {
    ObjectAccess::SiblingIndex(TransformOf(item)) = static_cast<int>(list.size());
    list.push_back(item);
}

constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);

// Returns where the item was, or kNotListed.
template <typename T>
std::size_t Unlink(std::vector<T*>& list, T* item) {
    auto at = static_cast<std::size_t>(ObjectAccess::SiblingIndex(TransformOf(item)));
    if (at >= list.size() || list[at] != item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return kNotListed;
        at = static_cast<std::size_t>(it - list.begin());
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    Renumber(list, at);
    return at;
}

template <typename T>
void Move(std::vector<T*>& list, T* item, int index) {
    std::size_t from = Unlink(list, item);
    if (from == kNotListed) return;
    auto to = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), item);
    Renumber(list, std::min(from, to));
}
}  // namespace

// Taking a child out or moving one renumbers its siblings, so every child may
// then stand where a valid one's bit is not: the parent checks them all once.
void ObjectAccess::LinkChild(Transform& parent, Transform& child) {
    child._parent = &parent;
    Link(parent._children, &child);
    if (child._worldValid) child.NoteValidToParent();
}
void ObjectAccess::UnlinkChild(Transform& parent, Transform& child) {
    Unlink(parent._children, &child);
    child._parent = nullptr;
    parent._validChildren = ~std::uint32_t{0};
    parent._validChild = nullptr;
}
void ObjectAccess::LinkRoot(SceneData& sd, GameObject& go) { Link(sd.roots, &go); }
void ObjectAccess::UnlinkRoot(SceneData& sd, GameObject& go) { Unlink(sd.roots, &go); }
void ObjectAccess::MoveChild(Transform& parent, Transform& child, int index) {
    Move(parent._children, &child, index);
    parent._validChildren = ~std::uint32_t{0};
    parent._validChild = nullptr;
}
void ObjectAccess::MoveRoot(SceneData& sd, GameObject& go, int index) { Move(sd.roots, &go, index); }

void ObjectAccess::MoveToScene(WorldState& w, GameObject& root, SceneData& target) {
    UnlistSubtree(w, root);
    if (auto* from = w.FindLoaded(root._scene.handle())) UnlinkRoot(*from, root);
    LinkRoot(target, root);
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    for (GameObject* g : subtree) SetScene(*g, target.handle);
    Relist(w, root);
}

// ------------------------------------------------------------ phase lists
//
// Each phase walks a list of the components that override its method and sit
// on objects the frame would walk (active, built, not being torn down), kept
// in the frame's walk order: scene order, hierarchy pre-order, component
// order. Whatever changes that set or that order brings the list up to date
// at once, so a frame never walks the hierarchy and never visits inactive
// objects or components with nothing to do.

bool ObjectAccess::Walked(const GameObject& go) { return go._activeSelf && !go._inBuild && !go._dying; }

bool ObjectAccess::WalkedChain(const GameObject& go) {
    for (const Transform* t = &go._transform; t; t = t->_parent)
        if (!Walked(*t->_gameObject)) return false;
    return true;
}

namespace {
int Depth(const Transform* t) {
    int d = 0;
    for (; t->parent(); t = t->parent()) ++d;
    return d;
}

std::size_t SceneRank(const WorldState& w, int handle) {
    for (std::size_t i = 0; i < w.scenes.size(); ++i)
        if (w.scenes[i]->handle == handle) return i;
    return w.scenes.size();  // the surviving scene is walked last
}

constexpr std::uint8_t kPhaseBits[3] = {kFixedUpdatePhase, kUpdatePhase, kLateUpdatePhase};
}  // namespace

bool ObjectAccess::WalkBefore(const WorldState& w, const Component* a, const Component* b) {
    const GameObject* ga = a->_gameObject;
    const GameObject* gb = b->_gameObject;
    if (ga == gb) {
        for (auto& c : ga->_components) {
            if (c.get() == a) return true;
            if (c.get() == b) return false;
        }
        return false;
    }
    const Transform* ta = &ga->_transform;
    const Transform* tb = &gb->_transform;
    int da = Depth(ta), db = Depth(tb);
    for (int d = da; d > db; --d) ta = ta->_parent;
    for (int d = db; d > da; --d) tb = tb->_parent;
    if (ta == tb) return da < db;  // an object comes before what lies below it
    while (ta->_parent != tb->_parent) {
        ta = ta->_parent;
        tb = tb->_parent;
    }
    if (!ta->_parent && ta->_gameObject->_scene != tb->_gameObject->_scene)
        return SceneRank(w, ta->_gameObject->_scene.handle()) < SceneRank(w, tb->_gameObject->_scene.handle());
    return ta->_siblingIndex < tb->_siblingIndex;
}

void ObjectAccess::ListOne(WorldState& w, Component& c) {
    if (c._listed || !c._phases || c._destroyed || !WalkedChain(*c._gameObject)) return;
    c._listed = true;
    for (int p = 0; p < 3; ++p) {
        if (!(c._phases & kPhaseBits[p])) continue;
        w.BeforePhaseListChange(static_cast<std::size_t>(p));
        auto& list = w.phaseLists[static_cast<std::size_t>(p)];
        auto at = std::upper_bound(list.begin(), list.end(), &c,
                                   [&](const Component* x, const Component* y) { return WalkBefore(w, x, y); });
        list.insert(at, &c);
    }
}

void ObjectAccess::UnlistOne(WorldState& w, Component& c) {
    if (!c._listed) return;
    c._listed = false;
    for (int p = 0; p < 3; ++p)
        if (c._phases & kPhaseBits[p]) {
            w.BeforePhaseListChange(static_cast<std::size_t>(p));
            std::erase(w.phaseLists[static_cast<std::size_t>(p)], &c);
        }
}

void ObjectAccess::UnlistSubtree(WorldState& w, GameObject& root) {
    std::uint8_t touched = 0;
    auto walk = [&](auto& self, GameObject& go) -> void {
        for (auto& c : go._components)
            if (c->_listed) {
                c->_listed = false;
                touched |= c->_phases;
            }
        for (Transform* child : go._transform._children) self(self, *child->_gameObject);
    };
    walk(walk, root);
    for (int p = 0; p < 3; ++p)
        if (touched & kPhaseBits[p]) {
            w.BeforePhaseListChange(static_cast<std::size_t>(p));
            std::erase_if(w.phaseLists[static_cast<std::size_t>(p)], [](const Component* c) { return !c->_listed; });
        }
}

void ObjectAccess::Relist(WorldState& w, GameObject& root) {
    UnlistSubtree(w, root);
    if (root._transform._parent && !WalkedChain(*root._transform._parent->_gameObject)) return;
    // A subtree is one stretch of the walk: gather it in order, then place it whole.
    auto& found = w.listScratch;
    for (auto& f : found) f.clear();
    auto walk = [&](auto& self, GameObject& go) -> void {
        if (!Walked(go)) return;
        for (auto& c : go._components) {
            if (!c->_phases || c->_destroyed) continue;
            c->_listed = true;
            for (int p = 0; p < 3; ++p)
                if (c->_phases & kPhaseBits[p]) found[static_cast<std::size_t>(p)].push_back(c.get());
        }
        for (Transform* child : go._transform._children) self(self, *child->_gameObject);
    };
    walk(walk, root);
    for (std::size_t p = 0; p < 3; ++p) {
        if (found[p].empty()) continue;
        w.BeforePhaseListChange(p);
        auto& list = w.phaseLists[p];
        auto at = std::upper_bound(list.begin(), list.end(), found[p].front(),
                                   [&](const Component* x, const Component* y) { return WalkBefore(w, x, y); });
        list.insert(at, found[p].begin(), found[p].end());
    }
}

void ObjectAccess::AncestryChanged(GameObject& go) {
    for (auto& c : go._components) c->AncestryChanged();
}

void ObjectAccess::SetLive(Component& c, bool live) {
    c._live = live;
    c.LiveChanged(live);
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
