#pragma once
// Test support: a world with a bare registry (MainManager::Instance and its
// bus) and no start-up, for testing one manager or component at a time.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"

namespace Game::Scripts::Framework::fixtures {

class TestRegistry {
public:
    explicit TestRegistry(std::unique_ptr<engine::MemoryPreferences> prefs = nullptr) {
        engine::EngineOptions options;
        options.preferences = std::move(prefs);
        world = std::make_unique<engine::Engine>(std::move(options));
        // Inactive, so the registry's creation does not run the whole start-up.
        holder = engine::GameObject::Create("Registry");
        holder->SetActive(false);
        registry = holder->AddComponent<MainManager>();
        registry->eventManager = std::make_shared<EventManager>();
        registry->eventManager->Initialize();
        MainManager::Instance = registry;
    }
    ~TestRegistry() {
        MainManager::Instance = nullptr;
        world.reset();
    }

    EventManager& Bus() { return *registry->eventManager; }

    // Every raise of `type` from now on, with the game time it came at.
    std::shared_ptr<std::vector<float>> Record(EventTypes type) {
        auto times = std::make_shared<std::vector<float>>();
        Bus().Register(type, EventHandler::Function([times](const EventArgsPtr&) { times->push_back(engine::Time::time()); }),
                       false);
        return times;
    }

    // A component on a fresh active root object.
    template <typename T>
    T* Make(const std::string& name = "Object") {
        return engine::GameObject::Create(name)->AddComponent<T>();
    }

    std::unique_ptr<engine::Engine> world;
    engine::GameObject* holder = nullptr;
    MainManager* registry = nullptr;
};

}  // namespace Game::Scripts::Framework::fixtures
