/*
 * Exercises the bus through its public calls, mostly by comparing a shared log of handler names
 * with the expected order. The lifecycle tests build their own bus, while the BusTest fixture
 * starts each test with a freshly initialized one. The cases cover handler equality, changes to a
 * list during a raise, failures that reach the raiser, the sweep at a scene switch, and handlers
 * whose component has been destroyed.
 */
#include "game/framework/EventManager.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace {

// Records calls by name; its methods are the handlers under test.
struct Listener {
    // Has to be set before a handler runs. The tests that leave it null just build or compare
    // handlers and never get as far as calling one.
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnA(const EventArgsPtr&) { log->push_back(name + ".A"); }
    void OnB(const EventArgsPtr&) { log->push_back(name + ".B"); }
};

class BusTest : public ::testing::Test {
protected:
    void SetUp() override { bus.Initialize(); }
    // Builds a new handler on each call, so a test that registers A(x) and later unregisters A(x)
    // depends on equality by object and method, not on a kept copy.
    EventHandler A(Listener& l) { return EventHandler::Of<&Listener::OnA>(&l); }
    EventHandler B(Listener& l) { return EventHandler::Of<&Listener::OnB>(&l); }

    EventManager bus;
    // Both listeners write here, so the order of entries shows the call order across them.
    std::vector<std::string> calls;
    Listener x{&calls, "x"};
    Listener y{&calls, "y"};
};

using Calls = std::vector<std::string>;

TEST(EventManagerLifecycle, EveryOperationBeforeInitializeFails) {
    EventManager bus;
    Listener l;
    auto h = EventHandler::Of<&Listener::OnA>(&l);
    EXPECT_THROW(bus.Register(EventTypes::LevelStart, h, false), base::InvalidOperationException);
    EXPECT_THROW(bus.Unregister(EventTypes::LevelStart, h), base::InvalidOperationException);
    EXPECT_THROW(bus.InvokeEvent(EventTypes::LevelStart), base::InvalidOperationException);
}

TEST(EventManagerLifecycle, ValueOutsideTheEnumerationIsAMissingKey) {
    EventManager bus;
    bus.Initialize();
    // 51 is one past the last event, UpdateMmIndicator = 50, and -1 covers the other end of the
    // range.
    EXPECT_THROW(bus.InvokeEvent(static_cast<EventTypes>(51)), base::KeyNotFoundException);
    EXPECT_THROW(bus.InvokeEvent(static_cast<EventTypes>(-1)), base::KeyNotFoundException);
}

TEST(EventHandlerIdentity, SameObjectAndMethodAreEqualAndNothingElseIs) {
    Listener l1, l2;
    EXPECT_EQ(EventHandler::Of<&Listener::OnA>(&l1), EventHandler::Of<&Listener::OnA>(&l1));
    EXPECT_FALSE(EventHandler::Of<&Listener::OnA>(&l1) == EventHandler::Of<&Listener::OnA>(&l2));
    EXPECT_FALSE(EventHandler::Of<&Listener::OnA>(&l1) == EventHandler::Of<&Listener::OnB>(&l1));

    auto f = EventHandler::Function([](const EventArgsPtr&) {});
    auto g = EventHandler::Function([](const EventArgsPtr&) {});
    EXPECT_EQ(f, f);
    // The two lambdas do the same thing, but each Function call allocates its own function object,
    // and that object's address is the identity.
    EXPECT_FALSE(f == g);
}

// A base-class method reached through a derived object under multiple
// inheritance has one identity whichever pointer the caller had.
struct Other {
    // Gives Other a vtable pointer and data, so the Listener part of Derived does not start where
    // Derived does. Equal identities then cannot come from equal addresses by luck.
    virtual ~Other() = default;
    int pad = 0;
};
struct Derived : Other, Listener {};

TEST(EventHandlerIdentity, BaseMethodMatchesWhateverPointerTheCallerHeld) {
    Derived d;
    Listener* asBase = &d;
    // Of converts the owner to the class that declares the method before it takes the address, so
    // both sides end up with the address of the Listener part.
    EXPECT_EQ(EventHandler::Of<&Listener::OnA>(&d), EventHandler::Of<&Listener::OnA>(asBase));
}

TEST_F(BusTest, DuplicatesAreCalledTwiceAndUnregisterRemovesTheLastMatch) {
    bus.Register(EventTypes::LevelStart, A(x), false);
    bus.Register(EventTypes::LevelStart, A(y), false);
    bus.Register(EventTypes::LevelStart, A(x), false);
    bus.InvokeEvent(EventTypes::LevelStart);
    EXPECT_EQ(calls, (Calls{"x.A", "y.A", "x.A"}));

    calls.clear();
    bus.Unregister(EventTypes::LevelStart, A(x));  // built anew: still matches
    bus.InvokeEvent(EventTypes::LevelStart);
    // The order tells which duplicate went: removing the first x instead of the last would have
    // left y.A, x.A.
    EXPECT_EQ(calls, (Calls{"x.A", "y.A"}));

    calls.clear();
    bus.Unregister(EventTypes::LevelStart, B(x));  // never registered: no change
    bus.Unregister(EventTypes::LevelFail, A(x));   // other event: no change
    bus.InvokeEvent(EventTypes::LevelStart);
    EXPECT_EQ(calls, (Calls{"x.A", "y.A"}));

    // Takes the list down to nothing, which resets the slot to a null pointer; the raise below
    // then has to cope with having no list.
    bus.Unregister(EventTypes::LevelStart, A(x));
    bus.Unregister(EventTypes::LevelStart, A(y));
    EXPECT_EQ(bus.HandlerCount(EventTypes::LevelStart), 0u);
    calls.clear();
    bus.InvokeEvent(EventTypes::LevelStart);
    EXPECT_TRUE(calls.empty());
}

TEST_F(BusTest, ARaiseWalksTheListAsItWasWhenTheRaiseBegan) {
    // Declared before it is assigned because the lambda captures it by reference. Unregister needs
    // this very handler, as a second Function call would make an unequal one.
    EventHandler self;
    self = EventHandler::Function([&](const EventArgsPtr&) {
        calls.push_back("self");
        bus.Unregister(EventTypes::WaveStarted, self);
        bus.Unregister(EventTypes::WaveStarted, A(y));       // a later handler of this raise
        bus.Register(EventTypes::WaveStarted, B(x), false);  // added during the raise
    });
    bus.Register(EventTypes::WaveStarted, self, false);
    bus.Register(EventTypes::WaveStarted, A(y), false);

    bus.InvokeEvent(EventTypes::WaveStarted);
    // y.A is still called although it was removed before its turn, and x.B is missing because it
    // was added after the snapshot was taken.
    EXPECT_EQ(calls, (Calls{"self", "y.A"}));

    calls.clear();
    bus.InvokeEvent(EventTypes::WaveStarted);
    // Both removals and the addition have taken effect, so the list now holds just B(x).
    EXPECT_EQ(calls, (Calls{"x.B"}));
}

TEST_F(BusTest, NestedRaisesAreDeliveredInsideTheOuterWalk) {
    bus.Register(EventTypes::WaveStoped, EventHandler::Function([&](const EventArgsPtr&) {
                     calls.push_back("outer-1");
                     bus.InvokeEvent(EventTypes::NextWave);
                 }),
                 false);
    bus.Register(EventTypes::WaveStoped, A(x), false);
    bus.Register(EventTypes::NextWave, A(y), false);

    bus.InvokeEvent(EventTypes::WaveStoped);
    // The NextWave raise finishes inside the first handler, which puts y.A ahead of the outer
    // event's second handler. A queued bus would have given outer-1, x.A, y.A.
    EXPECT_EQ(calls, (Calls{"outer-1", "y.A", "x.A"}));
}

TEST_F(BusTest, AThrowingHandlerEndsTheRaiseAndReachesTheRaiser) {
    bus.Register(EventTypes::LevelFail, A(x), false);
    bus.Register(EventTypes::LevelFail,
                 EventHandler::Function([](const EventArgsPtr&) { throw base::InvalidCastException(); }), false);
    bus.Register(EventTypes::LevelFail, A(y), false);
    EXPECT_THROW(bus.InvokeEvent(EventTypes::LevelFail), base::InvalidCastException);
    // x ran before the throw and keeps its entry; y, registered after the throwing handler, is not
    // reached.
    EXPECT_EQ(calls, (Calls{"x.A"}));
}

TEST_F(BusTest, HandlersReceiveTheRaisersArgumentObject) {
    int seen = -1;
    bus.Register(EventTypes::CurrencyEarned,
                 EventHandler::Function([&](const EventArgsPtr& args) { seen = ArgsAs<CurrencyArgs>(args).ChangeValue; }),
                 false);
    bus.InvokeEvent(EventTypes::CurrencyEarned, std::make_shared<CurrencyArgs>(1, 25));
    EXPECT_EQ(seen, 25);

    // The wrong class or no object at all is the raiser's fault and fails loudly.
    EXPECT_THROW(bus.InvokeEvent(EventTypes::CurrencyEarned, std::make_shared<IntArgs>(3)), base::InvalidCastException);
    // The one-argument form passes a null pointer, so ArgsAs fails on its null test and not on the
    // cast.
    EXPECT_THROW(bus.InvokeEvent(EventTypes::CurrencyEarned), base::NullReferenceException);
}

TEST_F(BusTest, EventsNobodyHandlesAreSilent) {
    bus.InvokeEvent(EventTypes::None);
    bus.InvokeEvent(EventTypes::BoosterUse);
    EXPECT_TRUE(calls.empty());
}

TEST_F(BusTest, SceneSwitchDropsAutoUnregisteredHandlersOnly) {
    bus.Register(EventTypes::LevelStart, A(x), true);   // scene object
    bus.Register(EventTypes::LevelStart, A(y), false);  // manager-scene object
    bus.Register(EventTypes::CurrencyUpdate, B(x), true);
    // Equal to the registration above, so the list holds two matching handlers but only one sweep
    // record. One sweep removes one of them and the other survives.
    bus.Register(EventTypes::CurrencyUpdate, B(x), false);  // same handler both ways

    // The second switch shows that the records were cleared. Had they been kept, it would have
    // removed the remaining B(x) too.
    for (int sceneSwitch = 0; sceneSwitch < 2; ++sceneSwitch) bus.InvokeEvent(EventTypes::LevelLoadCall);

    bus.InvokeEvent(EventTypes::LevelStart);
    bus.InvokeEvent(EventTypes::CurrencyUpdate);
    EXPECT_EQ(calls, (Calls{"y.A", "x.B"}));
    EXPECT_TRUE(bus.autoUnregisterEvents.empty());
}

TEST_F(BusTest, TheSweepRunsBeforeEveryOtherLevelLoadCallHandler) {
    // A value that neither outcome gives: the loader would see 0 after the sweep and 2 before it.
    std::size_t pendingWhenCalled = 99;
    auto sceneLoader = EventHandler::Function([&](const EventArgsPtr&) {
        pendingWhenCalled = bus.autoUnregisterEvents.size();
        calls.push_back("loader");
    });
    bus.Register(EventTypes::LevelStart, A(x), true);
    bus.Register(EventTypes::LevelLoadCall, sceneLoader, true);

    bus.InvokeEvent(EventTypes::LevelLoadCall);
    // The sweep had already run, and the loader (dropped by it) still ran in this raise.
    EXPECT_EQ(pendingWhenCalled, 0u);
    // The sweep removed the loader from the slot, but the raise was already walking its snapshot,
    // so the loader still ran once.
    EXPECT_EQ(calls, (Calls{"loader"}));

    calls.clear();
    bus.InvokeEvent(EventTypes::LevelLoadCall);
    bus.InvokeEvent(EventTypes::LevelStart);
    EXPECT_TRUE(calls.empty());
}

struct ListeningComponent : engine::Component {
    int calls = 0;
    void OnEvent(const EventArgsPtr&) { ++calls; }
};

TEST_F(BusTest, AHandlerOfADestroyedComponentIsNotCalled) {
    engine::Engine world;
    auto* object = engine::GameObject::Create("Listener");
    auto* listener = object->AddComponent<ListeningComponent>();
    bus.Register(EventTypes::PunchCamera, EventHandler::Of<&ListeningComponent::OnEvent>(listener), false);
    bus.Register(EventTypes::PunchCamera, A(x), false);
    bus.InvokeEvent(EventTypes::PunchCamera);
    EXPECT_EQ(listener->calls, 1);

    engine::Destroy(object);
    // Lets the destruction go through before the next raise.
    world.Step();
    bus.InvokeEvent(EventTypes::PunchCamera);  // must not touch the freed component
    // One x.A from each raise: the dead handler ahead of it is skipped without ending the walk.
    EXPECT_EQ(calls, (Calls{"x.A", "x.A"}));
}

// Always made in the same memory, as the allocator may do for a component made
// right after one of its kind was freed.
struct SameAddressComponent : engine::Component {
    int calls = 0;
    void OnEvent(const EventArgsPtr&) { ++calls; }
    // Hands out the same static block on each call, so there may be just one live instance at a
    // time; a second would overwrite the first.
    static void* operator new(std::size_t size) {
        static_assert(sizeof(SameAddressComponent) <= sizeof(storage));
        EXPECT_LE(size, sizeof(storage));
        return storage;
    }
    // Empty because the block is static and must not go back to the heap.
    static void operator delete(void*) {}
    alignas(std::max_align_t) static inline unsigned char storage[512];
};

TEST_F(BusTest, AHandlerOfANewObjectInADeadObjectsMemoryIsNotTheDeadOnes) {
    engine::Engine world;
    auto* sceneObject = engine::GameObject::Create("SceneListener");
    auto* dead = sceneObject->AddComponent<SameAddressComponent>();
    bus.Register(EventTypes::PunchCamera, EventHandler::Of<&SameAddressComponent::OnEvent>(dead), true);
    engine::Destroy(sceneObject);
    world.Step();

    auto* survivor = engine::GameObject::Create("ManagerListener")->AddComponent<SameAddressComponent>();
    // Stops the test if the addresses differ, since the rest would then pass without proving
    // anything.
    ASSERT_EQ(static_cast<void*>(survivor), static_cast<void*>(dead));
    bus.Register(EventTypes::PunchCamera, EventHandler::Of<&SameAddressComponent::OnEvent>(survivor), false);

    // The sweep drops the dead object's registration, not the newcomer's.
    bus.InvokeEvent(EventTypes::LevelLoadCall);
    bus.InvokeEvent(EventTypes::PunchCamera);
    EXPECT_EQ(survivor->calls, 1);
    EXPECT_EQ(bus.HandlerCount(EventTypes::PunchCamera), 1u);
}

TEST_F(BusTest, ObserverSeesEveryRaiseIncludingUnhandledOnes) {
    std::vector<EventTypes> seen;
    bus.raiseObserver = [&](EventTypes t, const EventArgsPtr&) { seen.push_back(t); };
    // No handler is registered for either event; the observer is called before InvokeEvent returns
    // on an empty list.
    bus.InvokeEvent(EventTypes::None);
    bus.InvokeEvent(EventTypes::AdsOpen);
    EXPECT_EQ(seen, (std::vector<EventTypes>{EventTypes::None, EventTypes::AdsOpen}));
}

}  // namespace
