#pragma once
// The game bus: one synchronous publish/subscribe channel keyed by EventTypes.
// Each event value holds an immutable handler list; registering builds a new list
// and raising walks the list as it was when the raise began, so handlers may
// subscribe and unsubscribe (themselves included) while they are being called.
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/GameObject.h"
#include "game/framework/EventArgs.h"
#include "game/framework/EventTypes.h"

namespace detail {
template <typename M>
struct MemberClass;
template <typename C, typename R, typename... A>
struct MemberClass<R (C::*)(A...)> {
    using type = C;
};
}  // namespace detail

// A handler with an identity: the object it calls and the method. Two handlers
// built from the same object and method are equal, so a handler built anew for
// Unregister matches the one that was registered. A handler on a scene object
// or component goes quiet once that object is destroyed, so a subscription that
// outlives its owner is a dropped call rather than a call into freed memory.
class EventHandler {
public:
    using Signature = void(const EventArgsPtr&);

    EventHandler() = default;

    // EventHandler::Of<&MyClass::OnLevelStart>(this)
    template <auto Method, typename C>
    static EventHandler Of(C* owner) {
        using M = typename detail::MemberClass<decltype(Method)>::type;
        static_assert(std::is_base_of_v<M, C>, "the method must belong to the owner's class");
        M* target = owner;
        EventHandler h;
        h._target = target;
        if constexpr (std::is_polymorphic_v<M>)
            h._identity = dynamic_cast<void*>(target);
        else
            h._identity = target;
        h._thunk = &Invoke<Method>;
        if constexpr (std::is_base_of_v<engine::Object, M>) h._life = target->LifeToken();
        return h;
    }

    // A free function or lambda; its identity is this very function object, so keep
    // the returned handler to unregister it.
    static EventHandler Function(std::function<Signature> fn) {
        EventHandler h;
        h._function = std::make_shared<std::function<Signature>>(std::move(fn));
        h._target = h._function.get();
        h._identity = h._target;
        h._thunk = &CallFunction;
        return h;
    }

    explicit operator bool() const { return _thunk != nullptr; }
    // False once the owning scene object or component has been destroyed.
    bool IsAlive() const { return !_life || _life->alive; }
    void operator()(const EventArgsPtr& args) const {
        if (IsAlive()) _thunk(_target, args);
    }

    // The life token keeps a dead object and a new one made in its memory apart.
    friend bool operator==(const EventHandler& a, const EventHandler& b) {
        return a._identity == b._identity && a._thunk == b._thunk && a._life == b._life;
    }

private:
    using Thunk = void (*)(void*, const EventArgsPtr&);

    template <auto Method>
    static void Invoke(void* target, const EventArgsPtr& args) {
        using M = typename detail::MemberClass<decltype(Method)>::type;
        (static_cast<M*>(target)->*Method)(args);
    }
    static void CallFunction(void* target, const EventArgsPtr& args) {
        (*static_cast<std::function<Signature>*>(target))(args);
    }

    void* _target = nullptr;
    const void* _identity = nullptr;
    Thunk _thunk = nullptr;
    std::shared_ptr<std::function<Signature>> _function;
    std::shared_ptr<engine::detail::ObjectLife> _life;
};

// A registration made with auto-unregister, dropped at the next scene switch.
struct EventCallback {
    EventTypes eventType = EventTypes::None;
    EventHandler callback;
};

// A handler list over one argument class; a new holder's list is empty (no list).
template <typename TArgs = EventArgs>
struct EventHolder {
    static_assert(std::is_base_of_v<EventArgs, TArgs>, "event arguments derive from EventArgs");
    std::shared_ptr<const std::vector<EventHandler>> OnEvent;
};

class EventManager {
public:
    using RaiseObserver = std::function<void(EventTypes, const EventArgsPtr&)>;

    EventManager();

    // Gives every event an empty list and makes AutoUnregister the first handler of
    // LevelLoadCall, so the sweep runs before any scene handler of that event.
    void Initialize();

    // Appends `callback` (the same handler may be appended more than once).
    void Register(EventTypes eventType, EventHandler callback, bool autoUnregister);
    // Removes the last equal handler; a handler that is not there changes nothing.
    void Unregister(EventTypes eventType, const EventHandler& callback);
    // Calls every handler registered when the raise began, in registration order.
    // A handler that throws ends this raise and the failure reaches the raiser.
    void InvokeEvent(EventTypes eventType, const EventArgsPtr& eventArgs);
    void InvokeEvent(EventTypes eventType) { InvokeEvent(eventType, nullptr); }

    // The LevelLoadCall handler: drops every auto-unregister registration.
    void AutoUnregister(const EventArgsPtr& args);

    std::size_t HandlerCount(EventTypes eventType) const;
    bool IsInitialized() const { return _initialized; }

    // Called for every raise before its handlers (the runner's trace).
    RaiseObserver raiseObserver;

    std::vector<EventCallback> autoUnregisterEvents;

private:
    using HandlerList = std::shared_ptr<const std::vector<EventHandler>>;
    static constexpr std::size_t kEventCount = base::EnumCount<EventTypes>();

    HandlerList& Slot(EventTypes eventType, const char* operation);

    std::array<HandlerList, kEventCount> _events{};
    bool _initialized = false;
};

// Static raisers for the few events raised from several places.
class EventRunner {
public:
    static void LevelStart();  // with the stored "Level"
    static void LevelFail();
    static void LevelSuccess();
    static void LoadSceneStart();
    static void LoadSceneFinish();
    static void LevelRestart();  // raises LevelLoadCall
};
