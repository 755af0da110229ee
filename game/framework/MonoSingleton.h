#pragma once
// Generic "one component of its kind" base: T::Instance() gives the held
// component, else the first one found in the loaded scenes, else a new scene
// object "<T> (Singleton)" carrying a fresh T. The game's own managers do not
// use it (they live in the registry); it is kept for components that want a
// lazily made single instance.
#include <mutex>
#include <string>

#include "base/TypeName.h"
#include "engine/GameObject.h"

template <typename T>
class MonoSingleton : public engine::Component {
public:
    static T* Instance() {
        std::lock_guard<std::mutex> lock(Mutex());
        if (T* held = Held().Get(); held && !ShuttingDown()) return held;
        auto found = engine::FindObjectsOfType<T>();
        if (!found.empty()) {
            Held() = found.front();
            return found.front();
        }
        T* made = engine::GameObject::Create(TypeName() + " (Singleton)")->template AddComponent<T>();
        Held() = made;
        ShuttingDown() = false;
        return made;
    }

    // Once destroyed or quitting, the held component is no longer handed out.
    void OnDestroy() override { ShuttingDown() = true; }
    void OnApplicationQuit() override { ShuttingDown() = true; }

    // The type's own name, without its namespaces.
    static std::string TypeName() { return base::ShortTypeName<T>(); }

private:
    static engine::Ref<T>& Held() {
        static engine::Ref<T> held;
        return held;
    }
    static bool& ShuttingDown() {
        static bool shuttingDown = false;
        return shuttingDown;
    }
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
};
