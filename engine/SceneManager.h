#pragma once
// Scenes built by C++ functions registered by name. Loads and unloads are
// queued and run strictly first in, first out, one at a time, each taking at
// least one frame (plus an extra per-scene load time that tests can set).
//
// Building a scene: the builder runs with the scene as the target of new
// objects; then, in hierarchy order (inactive objects included), every
// IInstaller component binds into the scene's registry, every IInjectable
// component gets Inject(registry), and finally Awake/OnEnable run for the
// active objects. Start follows in the start phase of the same frame.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "base/Errors.h"
#include "base/Signal.h"
#include "base/Task.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Scene.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

using SceneBuilder = std::function<void(Scene scene)>;

// Progress of one queued scene operation.
class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    bool isDone() const { return _done; }
    float progress() const { return _done ? 1.0f : (_started ? 0.9f * _progressPart : 0.0f); }
    // Runs when the operation is done (at once if it already is).
    void OnCompleted(std::function<void()> callback);
    // Completes when done (on the main thread, in the scene phase).
    base::Task<void> AsTask();
    // `co_await op` in a routine or a task: waits (once per frame) until done.
    WaitUntilAwaiter operator co_await() const;

    // Engine side.
    void MarkStarted() { _started = true; }
    void SetProgressPart(float part) { _progressPart = part; }
    void MarkDone();

private:
    bool _started = false;
    bool _done = false;
    float _progressPart = 0.0f;
    std::vector<std::function<void()>> _callbacks;
    std::shared_ptr<base::TaskCompletionSource<void>> _source;
};
using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

// The per-scene registry that stands in for an injection container: single
// instances bound by type.
class SceneRegistry {
public:
    // Binds `instance` as the one T of this scene. Binding a type twice throws
    // InvalidOperationException; a null instance binds nothing.
    template <typename T>
    void Bind(T* instance) {
        if (!instance) return;
        auto key = std::type_index(typeid(T));
        if (auto it = _bindings.find(key); it != _bindings.end()) {
            if (!it->second.life || it->second.life->alive)
                throw base::InvalidOperationException(std::string("The type ") + typeid(T).name() +
                                                      " is already bound in this scene.");
            _bindings.erase(it);  // its object is gone: the new one takes its place
        }
        Binding binding{static_cast<void*>(instance), nullptr};
        // A bound scene object that is destroyed later resolves as unbound
        // rather than as freed memory.
        if constexpr (std::is_base_of_v<Object, T>) {
            binding.life = instance->LifeToken();
        } else if constexpr (std::is_polymorphic_v<T>) {
            if (auto* object = dynamic_cast<const Object*>(instance)) binding.life = object->LifeToken();
        }
        _bindings.emplace(key, std::move(binding));
        _order.push_back(key);
    }
    // Binds the first T found in the scene (hierarchy pre-order, inactive
    // objects included) and returns it, or binds nothing and returns null.
    template <typename T>
    T* BindFromHierarchy() {
        T* found = nullptr;
        for (GameObject* root : _scene.GetRootGameObjects()) {
            found = root->GetComponentInChildren<T>(true);
            if (found) break;
        }
        Bind(found);
        return found;
    }
    template <typename T>
    T* TryResolve() const {
        auto it = _bindings.find(std::type_index(typeid(T)));
        if (it == _bindings.end() || (it->second.life && !it->second.life->alive)) return nullptr;
        return static_cast<T*>(it->second.instance);
    }
    // Throws InvalidOperationException when T is not bound.
    template <typename T>
    T& Resolve() const {
        if (T* t = TryResolve<T>()) return *t;
        throw base::InvalidOperationException(std::string("Unable to resolve type ") + typeid(T).name() + " in scene " +
                                              _scene.name() + ".");
    }
    template <typename T>
    bool HasBinding() const {
        return TryResolve<T>() != nullptr;
    }
    std::size_t Count() const { return _bindings.size(); }
    Scene scene() const { return _scene; }
    // Calls Inject on every IInjectable below `root` (inactive included): for
    // objects made after the scene was built.
    void InjectInto(GameObject& root);

    explicit SceneRegistry(Scene scene) : _scene(scene) {}

private:
    struct Binding {
        void* instance;
        std::shared_ptr<detail::ObjectLife> life;  // set for scene objects
    };
    Scene _scene;
    std::unordered_map<std::type_index, Binding> _bindings;
    std::vector<std::type_index> _order;
};

// A component that fills its scene's registry when the scene is built.
class IInstaller {
public:
    virtual ~IInstaller() = default;
    virtual void InstallBindings(SceneRegistry& registry) = 0;
};

// A component that receives its scene's registry after the installers ran and
// before any Awake of the scene: resolve what you need, set a static Instance.
class IInjectable {
public:
    virtual ~IInjectable() = default;
    virtual void Inject(SceneRegistry& registry) = 0;
};

// Facade over the current world's scenes.
class SceneManager {
public:
    // `path` defaults to `name`; loads and unloads accept either.
    static void RegisterScene(const std::string& name, SceneBuilder builder, const std::string& path = "");
    static bool IsRegistered(const std::string& nameOrPath);
    // Extra time (unscaled seconds) a load of this scene takes beyond its one frame.
    static void SetExtraLoadTime(const std::string& nameOrPath, float seconds);

    // Queues a load. An unregistered name is logged and the operation
    // completes without loading anything.
    static AsyncOperationPtr LoadSceneAsync(const std::string& nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
    // By build index (the order scenes were registered in, from 0); an index
    // without a scene is logged and the operation completes without loading.
    static AsyncOperationPtr LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Queues an unload. A scene that is not loaded when its turn comes is
    // logged and the operation completes.
    static AsyncOperationPtr UnloadSceneAsync(const std::string& nameOrPath);
    static AsyncOperationPtr UnloadSceneAsync(Scene scene);

    // Loaded scenes in load order (the surviving scene is not counted).
    static int sceneCount();
    static Scene GetSceneAt(int index);
    static std::vector<Scene> GetLoadedScenes();
    static Scene GetSceneByName(const std::string& name);
    static Scene GetSceneByPath(const std::string& path);
    // Moves a root object (with its children) to the end of another loaded
    // scene's roots; false when either is not eligible.
    static bool MoveGameObjectToScene(GameObject* object, Scene scene);
    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    // Queued or running operations.
    static int PendingOperations();

    // Raised after a scene's objects are awake (before their Start), and after
    // a scene's objects are destroyed.
    static base::Signal<Scene, LoadSceneMode>& sceneLoaded();
    static base::Signal<Scene>& sceneUnloaded();
    // Raised with the scene's name and the reason when its builder throws. The
    // scene is still loaded with whatever the builder made before it failed, so
    // a program that cannot go on without it listens here.
    static base::Signal<const std::string&, const std::string&>& sceneBuildFailed();
};

}  // namespace engine
