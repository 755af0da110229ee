/*
 * Hands out prefab instances by id and takes them back for reuse. A pool holds free objects in a
 * queue and handed-out ones in a vector with an index map, while the element on each object
 * carries the flag that says which side it is on. Returns come from the element, by call, timer or
 * disabling, or from the manager at a scene switch, and all end in ReturnObject. Initialize must
 * run before anything is requested.
 */
#include "game/framework/GameObjectPoolingManager.h"

#include "base/Errors.h"
#include "base/Log.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"

bool detail::IsBeingTornDown(const engine::GameObject& obj) {
    // The walk starts at the object itself and ends at the root, so a dying grandparent counts
    // too.
    for (const engine::Transform* t = &obj.transform(); t; t = t->parent())
        if (t->gameObject()->IsBeingDestroyed()) return true;
    return false;
}

void GameObjectPoolElement::Initialize(bool goBackOnDisable_, ::GameObjectPoolID poolId) {
    goBackOnDisable = goBackOnDisable_;
    GameObjectPoolID = poolId;
    IsInPool = true;
}

void GameObjectPoolElement::GoBackToPool(float delay) {
    // Killed before the flag test, so an old timer cannot pull the object back after it has been
    // handed out again. Calling with 2 and then with 5 returns it 5 seconds after the second call.
    delayTween.Kill(false);
    if (IsInPool) return;
    if (delay <= 0.0f) {
        MainManager* registry = MainManager::Instance;
        // While the game shuts down the manager may be gone; the object then simply stays out.
        if (!registry || !registry->GameObjectPoolingManager) return;
        registry->GameObjectPoolingManager->GetGameObjectObjectPool(GameObjectPoolID).ReturnObject(gameObject());
        return;
    }
    // The timer comes back with 0 and takes the immediate path. The link ties it to this element,
    // because the lambda holds a plain this pointer.
    delayTween = engine::Tweens::DelayedCall(delay, [this] { GoBackToPool(0.0f); }, engine::Clock::Unscaled)
                     .SetLink(engine::Ref<GameObjectPoolElement>(this));
}

void GameObjectPoolElement::Deactivator() { gameObject()->SetActive(false); }

void GameObjectPoolElement::OnDisable() {
    // An object being destroyed (its scene or the world ending) is not handed back.
    if (isApplicationQuitting || !goBackOnDisable || IsInPool || detail::IsBeingTornDown(*gameObject())) return;
    GoBackToPool(0.0f);
}

GameObjectObjectPool::GameObjectObjectPool(::GameObjectPoolID id, engine::Prefab prefab_, int size,
                                           engine::Transform* parent, bool goBackOnDisable)
    : gameObjectPoolID(id), prefab(std::move(prefab_)), parentTransform(parent), _goBackOnDisable(goBackOnDisable) {
    // A size of 0 makes nothing up front; GetObject then creates objects when asked.
    for (int i = 0; i < size; ++i) CreateObject();
}

void GameObjectObjectPool::CreateObject() {
    engine::GameObject* obj = engine::Instantiate(prefab, parentTransform);
    // Deactivated before Initialize, while the element still has its defaults of goBackOnDisable
    // false and IsInPool true, so OnDisable does not try to return it.
    obj->SetActive(false);
    obj->transform().SetParent(parentTransform, false);
    if (auto* element = obj->GetComponent<GameObjectPoolElement>()) element->Initialize(_goBackOnDisable, gameObjectPoolID);
    objects.emplace_back(obj);
}

engine::GameObject* GameObjectObjectPool::GetObject() {
    engine::GameObject* obj = nullptr;
    // Dead handles are popped until a live one turns up: with one dead and one live entry the loop
    // runs twice. An empty queue gets a new object first.
    while (!obj) {
        if (objects.empty()) CreateObject();
        obj = objects.front().Get();  // an object destroyed behind the pool's back is dropped
        objects.pop_front();
    }
    if (auto* element = obj->GetComponent<GameObjectPoolElement>()) element->IsInPool = false;
    obj->SetActive(true);
    AddActive(obj);
    return obj;
}

bool GameObjectObjectPool::ReturnObject(engine::GameObject* obj) {
    if (!obj || !obj->IsAlive()) return false;
    auto* element = obj->GetComponent<GameObjectPoolElement>();
    // The flag test stops a double return, which would queue the object twice and later hand it to
    // two users.
    if (!element || element->GameObjectPoolID != gameObjectPoolID || element->IsInPool) return false;
    element->IsInPool = true;
    RemoveActive(obj);
    obj->transform().SetParent(parentTransform, true);
    // The reset handlers run before deactivation, with the object already marked as pooled, so a
    // return requested from inside them does nothing.
    element->onGoBackToPoolAction();
    if (obj->activeSelf()) obj->SetActive(false);
    // Returned objects join the back while GetObject takes from the front, so the one that has
    // been free longest is reused first.
    objects.emplace_back(obj);
    return true;
}

void GameObjectObjectPool::LevelLoadedAndObjectsGoToPool() {
    // Iterates over a copy, because ReturnObject removes entries from _active and moves the last
    // one into the gap.
    const auto handedOut = _active;
    for (const ActiveEntry& entry : handedOut) {
        if (engine::GameObject* obj = entry.object.Get()) {
            ReturnObject(obj);
            continue;
        }
        // Destroyed while handed out: forget it, unless its address already
        // belongs to a newer handed-out object.
        auto it = _activeIndex.find(entry.key);
        if (it != _activeIndex.end() && !_active[it->second].object) RemoveAt(it->second);
    }
}

std::size_t GameObjectObjectPool::ActiveCount() const {
    std::size_t n = 0;
    for (const ActiveEntry& entry : _active) n += entry.object ? 1 : 0;
    return n;
}

bool GameObjectObjectPool::IsActive(engine::GameObject* obj) const {
    auto it = _activeIndex.find(obj);
    // The address alone is not enough: a destroyed object's entry may still be stored under it, so
    // the weak handle must match too.
    return it != _activeIndex.end() && _active[it->second].object == obj;
}

void GameObjectObjectPool::AddActive(engine::GameObject* obj) {
    // The index is the size before the push, which is where the new entry lands.
    auto [it, added] = _activeIndex.emplace(obj, _active.size());
    if (added)
        _active.push_back({obj, engine::Ref<engine::GameObject>(obj)});
    else
        _active[it->second].object = engine::Ref<engine::GameObject>(obj);  // a destroyed one's address, reused
}

void GameObjectObjectPool::RemoveActive(engine::GameObject* obj) {
    auto it = _activeIndex.find(obj);
    if (it != _activeIndex.end()) RemoveAt(it->second);
}

void GameObjectObjectPool::RemoveAt(std::size_t index) {
    // The key is erased before the slot is overwritten. Removing index 0 from A, B, C moves C to
    // 0, updates its index and leaves C, B; the last entry needs no move.
    _activeIndex.erase(_active[index].key);
    if (index + 1 != _active.size()) {
        _active[index] = _active.back();
        _activeIndex[_active[index].key] = index;
    }
    _active.pop_back();
}

void GameObjectPoolingManager::Initialize() {
    // Without a configuration no pools exist, and a request for any id throws.
    if (scriptableGameObjectPooling) {
        for (const auto& info : scriptableGameObjectPooling->GameObjectObjectPools) {
            ::GameObjectPoolID id{};
            if (!base::TryParseEnum(info.PoolName, id)) {
                // Serving such an entry as pool 0 would hand out the wrong objects.
                base::LogError("[GameObjectPoolingManager] Pool name is no pool id, entry skipped: " + info.PoolName);
                continue;
            }
            // Tested before the pool is built, since its constructor already instantiates objects.
            if (GameObjectObjectPoolsDictionary.count(id))
                throw base::ArgumentException("An item with the same key has already been added. Key: " + info.PoolName);
            GameObjectObjectPoolsDictionary.emplace(
                id, std::make_unique<GameObjectObjectPool>(id, info.Prefab, info.GameObjectPoolSize, &transform(),
                                                           info.goBackToPoolDisable));
        }
    }
    auto& bus = *MainManager::Instance->eventManager;
    bus.Register(EventTypes::LevelLoadCall, EventHandler::Of<&GameObjectPoolingManager::ResetPool>(this), false);
    bus.Register(EventTypes::LevelStart, EventHandler::Of<&GameObjectPoolingManager::LevelStart>(this), false);
}

GameObjectObjectPool& GameObjectPoolingManager::GetGameObjectObjectPool(::GameObjectPoolID id) {
    // Uses find, because operator[] would insert an empty pointer for an unknown id.
    auto it = GameObjectObjectPoolsDictionary.find(id);
    if (it == GameObjectObjectPoolsDictionary.end())
        throw base::KeyNotFoundException("The given key '" + base::EnumName(id) + "' was not present in the dictionary.");
    return *it->second;
}

engine::GameObject* GameObjectPoolingManager::GetGameObject(::GameObjectPoolID id) {
    return GetGameObjectObjectPool(id).GetObject();
}

void GameObjectPoolingManager::ResetPool(const EventArgsPtr&) {
    // Pools are emptied in id order, as the map is sorted. Objects already free are not touched.
    for (auto& [id, pool] : GameObjectObjectPoolsDictionary) pool->LevelLoadedAndObjectsGoToPool();
}
