/*
 * Raises common events on the bus held by the current MainManager instance. The bus is looked up
 * again on each call, so nothing here goes stale when the instance changes.
 */
#include "base/Errors.h"
#include "engine/Preferences.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"

namespace {
EventManager& Bus() {
    auto* main = MainManager::Instance;
    // Covers both a missing manager and a manager that has no bus yet.
    if (!main || !main->eventManager)
        throw base::InvalidOperationException("EventRunner was used before the event bus was initialized.");
    return *main->eventManager;
}
}  // namespace

void EventRunner::LevelStart() {
    // Read at raise time, with 0 as the fallback when no level is stored.
    auto level = engine::PlayerPrefs::GetInt(PrefKeys::kLevel, 0);
    Bus().InvokeEvent(EventTypes::LevelStart, std::make_shared<IntArgs>(level));
}
void EventRunner::LevelFail() { Bus().InvokeEvent(EventTypes::LevelFail); }
void EventRunner::LevelSuccess() { Bus().InvokeEvent(EventTypes::LevelSuccess); }
void EventRunner::LoadSceneStart() { Bus().InvokeEvent(EventTypes::LoadSceneStart); }
void EventRunner::LoadSceneFinish() { Bus().InvokeEvent(EventTypes::LoadSceneFinish); }
void EventRunner::LevelRestart() { Bus().InvokeEvent(EventTypes::LevelLoadCall); }
