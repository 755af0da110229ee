#pragma once
// Pools of the objects the battle spawns in numbers (fighters, projectiles,
// hit numbers, drops). Objects are made at start-up or on demand and never
// destroyed; a scene switch (LevelLoadCall) pulls every handed-out object
// back, so none survives into the next content scene.
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Signal.h"
#include "engine/Component.h"
#include "engine/tween/Tween.h"
#include "game/framework/EventArgs.h"
#include "game/framework/PoolIds.h"

namespace detail {
// True while the object or one of its parents is being destroyed: a pooled
// object torn down with what it was re-parented under must not be handed back
// (moving it out of the dying hierarchy would leave a half-destroyed object in
// the pool).
bool IsBeingTornDown(const engine::GameObject& obj);
}  // namespace detail

struct GameObjectPoolObjectInfo {
    std::string PoolName;  // a GameObjectPoolID name
    engine::Prefab Prefab;
    int GameObjectPoolSize = 0;
    bool goBackToPoolDisable = false;
};

class ScriptableGameObjectPooling {
public:
    std::vector<GameObjectPoolObjectInfo> GameObjectObjectPools;
};

// On every pooled object. Its own components add their reset to
// onGoBackToPoolAction, which runs whenever the object returns.
class GameObjectPoolElement : public engine::Component {
public:
    ::GameObjectPoolID GameObjectPoolID = ::GameObjectPoolID::ArrowProjectile;
    base::Signal<> onGoBackToPoolAction;
    bool goBackOnDisable = false;
    bool IsInPool = true;
    bool isApplicationQuitting = false;
    engine::Tween delayTween;

    void Initialize(bool goBackOnDisable_, ::GameObjectPoolID poolId);
    // delay 0 returns at once; a positive delay returns after that many unscaled
    // seconds. Either cancels a pending delayed return.
    void GoBackToPool(float delay = 0.0f);
    void ForceGoBackToPoolCallAction() { onGoBackToPoolAction(); }
    void Deactivator();

    void OnDisable() override;
    void OnApplicationQuit() override { isApplicationQuitting = true; }
};

class GameObjectObjectPool {
public:
    GameObjectObjectPool(::GameObjectPoolID id, engine::Prefab prefab, int size, engine::Transform* parent, bool goBackOnDisable);

    ::GameObjectPoolID gameObjectPoolID;
    engine::Prefab prefab;
    std::deque<engine::Ref<engine::GameObject>> objects;
    engine::Transform* parentTransform;

    engine::GameObject* GetObject();
    // False for a gone object, one without an element, one of another pool, or
    // one already in the pool; nothing changes then.
    bool ReturnObject(engine::GameObject* obj);
    void LevelLoadedAndObjectsGoToPool();
    void CreateObject();

    // Handed-out objects still alive.
    std::size_t ActiveCount() const;
    std::size_t FreeCount() const { return objects.size(); }
    bool IsActive(engine::GameObject* obj) const;

private:
    struct ActiveEntry {
        engine::GameObject* key;
        // A handed-out object may be destroyed with whatever it was re-parented
        // under; the weak handle keeps the set from touching freed memory.
        engine::Ref<engine::GameObject> object;
    };
    void AddActive(engine::GameObject* obj);
    void RemoveActive(engine::GameObject* obj);
    void RemoveAt(std::size_t index);

    bool _goBackOnDisable;
    // Handed-out objects in a deterministic order, with O(1) removal.
    std::vector<ActiveEntry> _active;
    std::unordered_map<engine::GameObject*, std::size_t> _activeIndex;
};

class GameObjectPoolingManager : public engine::Component {
public:
    std::shared_ptr<ScriptableGameObjectPooling> scriptableGameObjectPooling;
    std::map<::GameObjectPoolID, std::unique_ptr<GameObjectObjectPool>> GameObjectObjectPoolsDictionary;

    void Initialize();
    // The object, active. An id without a pool fails (base::KeyNotFoundException).
    engine::GameObject* GetGameObject(::GameObjectPoolID id);
    GameObjectObjectPool& GetGameObjectObjectPool(::GameObjectPoolID id);
    void ResetPool(const EventArgsPtr& args);
    void LevelStart(const EventArgsPtr&) {}
};
