/*
 * Dispatches events synchronously through one copy-on-write handler list per event. Initialize has
 * to run first, since Register, Unregister and InvokeEvent reach their list through Slot, which
 * throws until then. Registrations flagged for auto-unregister are also recorded aside, and
 * raising LevelLoadCall removes them.
 */
#include "game/framework/EventManager.h"

#include <string>

#include "base/Errors.h"

EventManager::EventManager() = default;

void EventManager::Initialize() {
    for (auto& list : _events) list = EventHolder<>{}.OnEvent;
    autoUnregisterEvents.clear();
    // Set before the Register call below, which would otherwise throw in Slot.
    _initialized = true;
    // The false keeps the sweep out of its own records; with true, the first scene switch would
    // remove it and later ones would sweep nothing.
    Register(EventTypes::LevelLoadCall, EventHandler::Of<&EventManager::AutoUnregister>(this), false);
}

EventManager::HandlerList& EventManager::Slot(EventTypes eventType, const char* operation) {
    if (!_initialized)
        throw base::InvalidOperationException(std::string("EventManager.") + operation +
                                              " was called before the event bus was initialized.");
    auto index = static_cast<std::int64_t>(eventType);
    if (index < 0 || static_cast<std::size_t>(index) >= kEventCount)
        throw base::KeyNotFoundException("The given key '" + std::to_string(index) +
                                         "' was not present in the dictionary.");
    return _events[static_cast<std::size_t>(index)];
}

void EventManager::Register(EventTypes eventType, EventHandler callback, bool autoUnregister) {
    auto& slot = Slot(eventType, "Register");
    auto next = slot ? std::make_shared<std::vector<EventHandler>>(*slot) : std::make_shared<std::vector<EventHandler>>();
    next->push_back(callback);
    slot = std::move(next);
    if (autoUnregister) autoUnregisterEvents.push_back({eventType, std::move(callback)});
}

void EventManager::Unregister(EventTypes eventType, const EventHandler& callback) {
    auto& slot = Slot(eventType, "Unregister");
    if (!slot) return;
    // Searches from the back: with x, y, x registered, removing x takes index 2 and leaves x, y.
    for (auto i = slot->size(); i-- > 0;) {
        if ((*slot)[i] == callback) {
            if (slot->size() == 1) {
                slot.reset();
            } else {
                auto next = std::make_shared<std::vector<EventHandler>>(*slot);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                slot = std::move(next);
            }
            return;
        }
    }
}

void EventManager::InvokeEvent(EventTypes eventType, const EventArgsPtr& eventArgs) {
    // This copy of the pointer keeps the list alive while handlers replace the slot.
    HandlerList snapshot = Slot(eventType, "InvokeEvent");
    if (raiseObserver) raiseObserver(eventType, eventArgs);
    if (!snapshot) return;
    for (const auto& handler : *snapshot) handler(eventArgs);
}

void EventManager::AutoUnregister(const EventArgsPtr&) {
    // Handlers registered during the sweep are for the next scene and stay.
    auto records = std::move(autoUnregisterEvents);
    autoUnregisterEvents.clear();
    for (const auto& record : records) Unregister(record.eventType, record.callback);
}

std::size_t EventManager::HandlerCount(EventTypes eventType) const {
    auto index = static_cast<std::size_t>(eventType);
    // A negative value converts to a huge index, so it gives 0 here where Slot would throw.
    if (!_initialized || index >= kEventCount || !_events[index]) return 0;
    return _events[index]->size();
}
