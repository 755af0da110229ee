#pragma once
// Generic pool of one component type, the simple design of the particle pool:
// free objects wait inactive in a queue under `parentTransform`, handed-out
// ones are listed, and a scene switch can pull every handed-out one back. No
// game pool uses it; GameObjectPoolingManager and ParticlePoolingManager are
// the game's pools.
#include <algorithm>
#include <cstddef>
#include <deque>
#include <vector>

#include "engine/GameObject.h"

template <typename T>
class ObjectPool {
public:
    ObjectPool(engine::Prefab prefab_, int size, engine::Transform* parent)
        : prefab(std::move(prefab_)), parentTransform(parent) {
        for (int i = 0; i < size; ++i) CreateObject();
    }

    engine::Prefab prefab;
    std::deque<engine::Ref<T>> objects;
    // Weak handles: a handed-out object may be destroyed behind the pool's back.
    std::vector<engine::Ref<T>> activeObjects;
    engine::Transform* parentTransform;

    // Grows by one when no object is free.
    T* GetObject() {
        T* item = nullptr;
        while (!item) {
            if (objects.empty()) CreateObject();
            item = objects.front().Get();  // one destroyed while free is dropped
            objects.pop_front();
        }
        item->gameObject()->SetActive(true);
        activeObjects.emplace_back(item);
        return item;
    }

    // Only a handed-out object goes back, and only once.
    void ReturnObject(T* item) {
        if (!item) return;
        auto it = std::find_if(activeObjects.begin(), activeObjects.end(),
                               [item](const engine::Ref<T>& r) { return r.Get() == item; });
        if (it == activeObjects.end()) return;
        item->transform().SetParent(parentTransform, true);
        activeObjects.erase(it);
        item->gameObject()->SetActive(false);
        objects.emplace_back(item);
    }

    void LevelLoadedAndObjectsGoToPool() {
        std::erase_if(activeObjects, [](const engine::Ref<T>& r) { return !r; });
        const std::size_t count = activeObjects.size();
        for (std::size_t i = 0; i < count && !activeObjects.empty(); ++i) ReturnObject(activeObjects.front().Get());
    }

    // A template without a T gets one, so the pool always serves its type.
    void CreateObject() {
        engine::GameObject* obj = engine::Instantiate(prefab, parentTransform);
        T* item = obj->GetComponent<T>();
        if (!item) item = obj->AddComponent<T>();
        obj->SetActive(false);
        obj->transform().SetParent(parentTransform, false);
        objects.emplace_back(item);
    }
};
