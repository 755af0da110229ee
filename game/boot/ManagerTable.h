#pragma once
// The manager scene's managers, written once. Each row names a manager and
// says how the manager scene makes it, which registry field holds it and when
// the start-up starts it; the manager scene's builder, the registry's fields
// and the start order all read this table. A new manager is one row.
//
// Rows run in start order: within a phase the start-up starts the rows in
// table order, and the builder makes the rows' objects in the same order.
#include <span>

#include "base/Task.h"

class MainManager;
namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace Game::Scripts::Framework::Boot {

class GameAssets;

// When the start-up starts a manager.
enum class StartPhase {
    Never,              // the registry starts nothing of it
    Initialize,         // in the registry's Initialize
    Continuation,       // awaited first thing in the start continuation
    AfterRemoteConfig,  // in the start continuation, once remote configuration is ready or timed out
};

struct ManagerRow {
    // The manager's object in the manager scene and its name in the start-up log
    // ("[MainManager] Initialize <name>").
    const char* name;
    // Adds the manager's component to its object (made under the scene's
    // "Managers" object); null for a manager that is not an object of its own
    // there (made at start, or part of the scene's user interface).
    engine::Component* (*factory)(engine::GameObject& object, GameAssets& assets);
    // Puts what the factory made into its registry field; null when no field
    // holds it. A component of another type than the field's fails the build.
    void (*slot)(MainManager& registry, engine::Component& made);
    StartPhase phase;
    // Starts it: set for the Initialize and AfterRemoteConfig phases.
    void (*start)(MainManager& registry);
    // Starts it and completes once it has started: set for the Continuation phase.
    base::Task<void> (*startAsync)(MainManager& registry);
};

std::span<const ManagerRow> ManagerTable();

}  // namespace Game::Scripts::Framework::Boot
