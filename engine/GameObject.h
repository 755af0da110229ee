#pragma once
// Scene objects: game objects with a transform, ordered children and
// components; weak handles that read as empty once their object is destroyed.
//
// Lifecycle of a component, as the frame loop drives it:
//   Awake       once, when its object is first active in the hierarchy
//               (at once in AddComponent, or when a scene/prefab build ends)
//   OnEnable    each time it becomes enabled and active in the hierarchy
//   Start       once, in the start phase of the first frame after it was enabled
//   FixedUpdate / Update / LateUpdate   each frame while started, enabled and active
//   OnDisable   each time it stops being enabled-and-active; cancels its timers;
//               deactivating its object also stops its routines
//   OnDestroy   once, in the frame's deferred-destroy phase after Destroy (or
//               when its scene is unloaded); stops its routines and timers
// An exception escaping a callback is logged and the frame goes on.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/Cancellation.h"
#include "base/Errors.h"
#include "base/TypeName.h"
#include "engine/Math.h"
#include "engine/Prefetch.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace engine {

class GameObject;
class Component;
class Transform;

namespace detail {
struct ObjectLife {
    bool alive = true;
};
struct ObjectAccess;  // the engine's back door into objects (engine sources only)

// The per-frame methods the frame dispatches through its phase lists; a
// component is listed only for the ones its type overrides.
enum PhaseBit : std::uint8_t { kFixedUpdatePhase = 1, kUpdatePhase = 2, kLateUpdatePhase = 4 };
}  // namespace detail

// Base of everything a weak handle can point at.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return _instanceId; }
    const std::shared_ptr<detail::ObjectLife>& LifeToken() const { return _life; }
    bool IsAlive() const { return _life && _life->alive; }

protected:
    std::shared_ptr<detail::ObjectLife> _life;
    int _instanceId;

    friend struct detail::ObjectAccess;
};

// Weak handle to a scene object or component. Reads as empty once the target
// has been destroyed, so a stale reference can be tested instead of crashing.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _target(target) {
        if (target) _life = static_cast<const Object*>(target)->LifeToken();
    }
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return _life && _life->alive ? _target : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* t = Get();
        if (!t) throw base::NullReferenceException("The object of type " + base::TypeName<T>() + " has been destroyed or was never set.");
        return t;
    }
    T& operator*() const { return *operator->(); }
    void Reset() {
        _target = nullptr;
        _life.reset();
    }
    // True when a target was set and has since been destroyed.
    bool IsStale() const { return _life && !_life->alive; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* _target = nullptr;
    std::shared_ptr<detail::ObjectLife> _life;
};

enum class Space { World, Self };

// Position, rotation and scale relative to the parent, and the hierarchy links.
// Part of its game object (same lifetime, same weak-handle liveness).
class Transform final : public Object {
public:
    GameObject* gameObject() const { return _gameObject; }
    const std::string& name() const;

    // Hierarchy.
    Transform* parent() const { return _parent; }
    void parent(Transform* newParent) { SetParent(newParent, true); }
    // Moves this object under `newParent` (null: to its scene's roots), last
    // among the siblings. Refuses (throws ArgumentException) to create a cycle.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;  // throws ArgumentOutOfRangeException
    const std::vector<Transform*>& children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;
    void DetachChildren();

    // Local values.
    Vector3 localPosition() const { return _localPosition; }
    void localPosition(Vector3 v) {
        _localPosition = v;
        PositionMoved();
    }
    Quaternion localRotation() const { return _localRotation; }
    void localRotation(Quaternion q) {
        _localRotation = q.normalized();
        Moved();
    }
    Vector3 localScale() const { return _localScale; }
    void localScale(Vector3 v) {
        _localScale = v;
        Moved();
    }
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void localEulerAngles(Vector3 deg) {
        _localRotation = Quaternion::Euler(deg);
        Moved();
    }

    // World values, kept from one change of this transform or a parent to the next.
    Vector3 position() const {
        if (!_worldValid) UpdateWorld();
        return _worldPosition;
    }
    void position(Vector3 v);
    Quaternion rotation() const {
        if (!_worldValid) UpdateWorld();
        return _worldTranslationOnly ? Quaternion::identity() : _worldRotation;
    }
    void rotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void eulerAngles(Vector3 deg) { rotation(Quaternion::Euler(deg)); }
    Vector3 lossyScale() const {
        if (!_worldValid) UpdateWorld();
        return _worldTranslationOnly ? Vector3::one() : _worldScale;
    }
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        position(p);
        rotation(q);
    }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    void Translate(Vector3 delta, Space space = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }

private:
    explicit Transform(GameObject* owner);
    friend class GameObject;
    friend struct detail::ObjectAccess;

    // A cached world value is invalid on this transform and on everything below it,
    // so a change stops walking down at the first transform already invalid.
    void Moved() {
        _localUnturned = LocalIsUnturned();
        _localTranslationOnly = _localUnturned && LocalHasUnitScale();
        PositionMoved();
    }
    // Only the position changed: turn and scale, and so the translation flag, are as they were.
    void PositionMoved() {
        _localIdentity = _localTranslationOnly && LocalIsAtOrigin();
        if (_worldValid) InvalidateWorld();
    }
    // No turn, bit for bit (-0 does not count); unit scale, bit for bit; a position of +0.
    bool LocalIsUnturned() const {
        auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
        return bits(_localRotation.x) == 0 && bits(_localRotation.y) == 0 && bits(_localRotation.z) == 0 &&
               bits(_localRotation.w) == 0x3f800000u;
    }
    bool LocalHasUnitScale() const {
        auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
        constexpr std::uint32_t kOne = 0x3f800000u;
        return bits(_localScale.x) == kOne && bits(_localScale.y) == kOne && bits(_localScale.z) == kOne;
    }
    bool LocalIsAtOrigin() const {
        auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
        return bits(_localPosition.x) == 0 && bits(_localPosition.y) == 0 && bits(_localPosition.z) == 0;
    }
    // Inline up to the children: most changes find none read since the last one.
    void InvalidateWorld() {
        _worldValid = false;
        ++_worldVersion;
        if (_validChildren) InvalidateChildren();
    }
    void InvalidateChildren();
    void UpdateWorld() const;
    // One level of TransformPoint / InverseTransformPoint.
    Vector3 ToParent(Vector3 p) const;
    Vector3 FromParent(Vector3 p) const;
    // TransformPoint from `from` up to the root.
    static Vector3 ToWorld(const Transform* from, Vector3 p);
    // Whether the levels from here up are known to pass points on unchanged.
    bool ChainIdentity() const { return _worldValid && _chainIdentity; }
    // Tells the parent that this child's world values are valid again.
    void NoteValidToParent() const {
        if (!_parent) return;
        Transform& up = *_parent;
        // Still the only one when none was valid before, or when it was this one.
        up._validChild = up._validChildren == 0 || up._validChild == this ? const_cast<Transform*>(this) : nullptr;
        up._validChildren |= std::uint32_t{1} << std::min(_siblingIndex, kLastChildBit);
    }
    static constexpr int kLastChildBit = 31;

    // What reading and moving a position touches comes first: the transform
    // opens its game object, which starts on a cache line, so these fill the
    // object's second line (the links, flags and positions), and turns and
    // scales the third, instead of spreading over three or four. A transform
    // whose world values are a plain translation (see _worldTranslationOnly)
    // is read and moved without its third line.
    Transform* _parent = nullptr;
    std::uint64_t _worldVersion = 0;  // counts the invalidations, for caches built on world values
    // When exactly one child may hold valid world values: that child, so a
    // change reaches it without reading the children list (null otherwise).
    mutable Transform* _validChild = nullptr;
    // Bit i: the child at sibling index i may hold valid world values (the
    // last bit stands for every child from there on), so a change visits only
    // the children read since the last one instead of every child of a fighter.
    mutable std::uint32_t _validChildren = 0;
    // Place among the parent's children, or among its scene's roots.
    int _siblingIndex = 0;
    Vector3 _localPosition;
    mutable Vector3 _worldPosition;
    bool _localIdentity = true;          // at the origin, no turn, unit scale
    bool _localUnturned = true;         // no turn (any scale)
    bool _localTranslationOnly = true;  // no turn, unit scale
    mutable bool _worldValid = false;
    // With the world values: this transform and every parent sit at the origin,
    // unturned and unscaled (pool roots and grouping objects), so the levels
    // from here up pass points on unchanged (see ToParent and FromParent).
    mutable bool _chainIdentity = false;
    // With the world values: this transform and every parent are unturned and
    // unscaled, so the world rotation is the identity and the world scale one,
    // bit for bit, and _worldRotation and _worldScale are not kept.
    mutable bool _worldTranslationOnly = false;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::one();
    mutable Quaternion _worldRotation;
    mutable Vector3 _worldScale;
    GameObject* _gameObject;
    std::vector<Transform*> _children;
};

// Base class of every behaviour. Override the callbacks you need.
class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    Transform& transform() const;
    const std::string& name() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return _enabled; }
    void enabled(bool value);
    bool isActiveAndEnabled() const { return _enabled && _live && !_destroyed; }

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Runs `routine` at once up to its first wait. Refused (logged, empty
    // handle) when the object is inactive or the component destroyed.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& coroutine);
    void StopAllCoroutines();
    // Calls `action` after `seconds` on `clock` (again every `seconds` when
    // `repeat`), in the routine phase. Disabling the component cancels it.
    TimerHandle StartTimer(float seconds, std::function<void()> action, Clock clock = Clock::Game, bool repeat = false);
    void CancelTimers();
    // Cancelled when the component is destroyed.
    base::CancellationToken destroyCancellationToken();

    // Frame callbacks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}

private:
    friend struct detail::ObjectAccess;

    // For engine services that keep their own lists and caches (physics,
    // skeletons); game code uses OnEnable/OnDisable. Called the moment the
    // component starts or stops being enabled and active (before OnEnable, before
    // OnDisable), and after its object or an ancestor moved to another parent.
    virtual void LiveChanged(bool live) { (void)live; }
    virtual void AncestryChanged() {}

    GameObject* _gameObject = nullptr;
    std::uint8_t _phases = 0;  // detail::PhaseBit of the methods its type overrides
    bool _listed = false;      // in the frame's phase lists
    bool _enabled = true;
    bool _awoken = false;
    bool _live = false;  // OnEnable delivered, OnDisable not yet
    bool _started = false;
    bool _startQueued = false;
    bool _destroyRequested = false;
    bool _destroyed = false;
    std::vector<std::shared_ptr<detail::RoutineRun>> _routines;
    std::vector<std::shared_ptr<detail::TimerState>> _timers;
    std::unique_ptr<base::CancellationTokenSource> _destroySource;
};

// Aligned to a cache line, with its transform first: see the transform's fields.
class alignas(kCacheLine) GameObject final : public Object {
    Transform _transform;

public:
    ~GameObject() override;

    // A new active object: under `parent` if given, else a root of the scene
    // being built (during a scene or prefab build) or of the active scene.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    // The first active object with this name / tag in the loaded scenes
    // (hierarchy pre-order), or null; and every active object with the tag.
    static GameObject* Find(std::string_view objectName);
    static GameObject* FindWithTag(std::string_view objectTag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view objectTag);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    Scene scene() const { return _scene; }

    void SetActive(bool value);
    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const;
    bool CompareTag(std::string_view t) const { return tag == t; }
    // Destroy() was called and the object goes at the end of the frame.
    bool IsDestroyRequested() const { return _destroyRequested; }
    // Destroy() was called, or the object is going right now (a scene unload
    // tears its objects down at once, without a request first).
    bool IsBeingDestroyed() const { return _destroyRequested || _dying; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned), OverriddenPhases<T>());
        return raw;
    }

    template <typename T>
    T* GetComponent() const {
        if constexpr (std::is_same_v<T, Transform>) {
            return const_cast<Transform*>(&_transform);
        } else {
            for (auto& c : _components)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
            return nullptr;
        }
    }
    template <typename T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        CollectOwn(found);
        return found;
    }
    // Pre-order: this object first, then each child subtree in order. Inactive
    // objects (and everything below them) are skipped unless asked for.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Visit(includeInactive, [&](const GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        Visit(includeInactive, [&](const GameObject& go) {
            go.CollectOwn(found);
            return true;
        });
        return found;
    }
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = &_transform; t; t = t->parent()) {
            const GameObject* go = t->gameObject();
            if (!includeInactive && !go->activeInHierarchy()) continue;
            if (T* c = go->GetComponent<T>()) return c;
        }
        return nullptr;
    }

    std::size_t componentCount() const { return _components.size(); }
    Component* componentAt(std::size_t index) const { return _components.at(index).get(); }

    // Pre-order walk of this object and its descendants; `visit` returns false
    // to stop. Skips inactive subtrees unless `includeInactive`.
    template <typename F>
    bool Visit(bool includeInactive, F&& visit) const {
        if (!includeInactive && !activeInHierarchy()) return true;
        return VisitFrom(includeInactive, visit);
    }

private:
    explicit GameObject(std::string objectName);
    friend struct detail::ObjectAccess;
    friend class Component;
    friend class Transform;

    void Attach(std::unique_ptr<Component> component, std::uint8_t phases);
    // The phase methods T overrides. One that cannot be named here (overloaded,
    // not public) counts as overridden.
    template <typename T>
    static constexpr std::uint8_t OverriddenPhases() {
        using Plain = void (Component::*)();
        std::uint8_t phases = 0;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Plain>; })
            phases |= detail::kFixedUpdatePhase;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Plain>; }) phases |= detail::kUpdatePhase;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Plain>; })
            phases |= detail::kLateUpdatePhase;
        return phases;
    }
    template <typename T>
    void CollectOwn(std::vector<T*>& out) const {
        if constexpr (std::is_same_v<T, Transform>) {
            out.push_back(const_cast<Transform*>(&_transform));
        } else {
            for (auto& c : _components)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    template <typename F>
    bool VisitFrom(bool includeInactive, F& visit) const {
        if (!visit(*this)) return false;
        for (Transform* child : _transform.children()) {
            const GameObject* go = child->gameObject();
            if (!includeInactive && !go->_activeSelf) continue;
            if (!go->VisitFrom(includeInactive, visit)) return false;
        }
        return true;
    }

    Scene _scene;
    bool _activeSelf = true;
    bool _destroyRequested = false;
    bool _inBuild = false;  // made during a scene/prefab build that has not ended yet
    bool _dying = false;    // being destroyed right now
    std::vector<std::unique_ptr<Component>> _components;
};

// Inline: physics, tweens and game code read it many times a frame.
inline Transform& Component::transform() const { return _gameObject->transform(); }

template <typename T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <typename T>
std::vector<T*> Component::GetComponents() const {
    return _gameObject->GetComponents<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject->GetComponentInParent<T>(includeInactive);
}

// Destroys the object (with its children and components) or the component in
// the frame's deferred-destroy phase; repeated calls are harmless. Null is ignored.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Destroys after `delaySeconds` of game time.
void Destroy(GameObject* object, float delaySeconds);
template <typename T>
void Destroy(const Ref<T>& ref) {
    Destroy(ref.Get());
}
// Moves a root object to the scene that survives single loads.
void DontDestroyOnLoad(GameObject* object);

// A prefab is a function that fills in a fresh root object (name, components,
// children). Awake/OnEnable of everything it builds run when it returns, in
// hierarchy order, as if the whole prefab appeared at once.
using Prefab = std::function<void(GameObject& root)>;
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

namespace detail {
// Every root object of every loaded scene, in scene order, then the
// surviving scene; `visit` returns false to stop.
void ForEachRoot(const std::function<bool(GameObject&)>& visit);
}  // namespace detail

// Components of type T in all loaded scenes, in scene order and hierarchy pre-order.
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> found;
    detail::ForEachRoot([&](GameObject& root) {
        auto part = root.GetComponentsInChildren<T>(includeInactive);
        found.insert(found.end(), part.begin(), part.end());
        return true;
    });
    return found;
}
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    detail::ForEachRoot([&](GameObject& root) {
        found = root.GetComponentInChildren<T>(includeInactive);
        return found == nullptr;
    });
    return found;
}

}  // namespace engine
