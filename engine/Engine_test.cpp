/*
 * Steps a world by hand and checks what a frame does: clocks, callback order, object lifetime,
 * routines, timers, tasks and services. Each test makes its own Engine first, because
 * GameObject::Create, Time and the frame awaiters take no engine and work on the current world.
 * Small components and lambdas then write what happened, often with Time::frameCount(), into
 * vectors or counters that the test compares after a known number of steps. At 1/60 s a frame,
 * delays turn into exact frame numbers, so 0.25 s is 15 frames and 0.5 s is 30.
 */
#include "engine/Engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/Task.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Records its callbacks as "<name>.<callback>".
class Recorder : public Component {
public:
    // Keeps the log by reference, so the vector has to outlive the component. OnDisable and
    // OnDestroy still write to it while the world is being torn down, which is why tests declare
    // the vector before the Engine.
    Recorder(std::vector<std::string>& log, std::string tag) : _log(log), _tag(std::move(tag)) {}
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void FixedUpdate() override {
        if (recordFrames) Add("FixedUpdate");
    }
    void Update() override {
        if (recordFrames) Add("Update");
    }
    void LateUpdate() override {
        if (recordFrames) Add("LateUpdate");
    }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
    // Read on every per-frame callback, so a test can switch it halfway through. It silences only
    // FixedUpdate, Update and LateUpdate; the lifecycle callbacks are recorded regardless.
    bool recordFrames = true;

private:
    void Add(const char* what) { _log.push_back(_tag + "." + what); }
    std::vector<std::string>& _log;
    std::string _tag;
};

// Gives routines and timers an owner, since both are started on a component, while adding no
// callbacks of its own.
class Host : public Component {};

// Sets a flag when the routine frame holding it is destroyed.
struct FrameGuard {
    // Must point at a bool that outlives the routine. The destructor runs whether the routine
    // finishes or its suspended frame is destroyed, so the flag tells that the frame is gone, not
    // how it ended. A copied guard would set the flag early, so it is built in place.
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

}  // namespace

// One frame is 16,666.67 microseconds, so adding a rounded 16,666 each time would give 999,960
// after sixty frames. The exact comparison holds only if the remainder is carried from frame to
// frame.
TEST(EngineClock, SixtyFramesAreExactlyOneSecondAndScaleZeroFreezesGameTime) {
    Engine engine;
    engine.StepFrames(60);
    EXPECT_EQ(engine.timeMicros(), 1'000'000);
    EXPECT_EQ(engine.unscaledTimeMicros(), 1'000'000);
    EXPECT_EQ(Time::frameCount(), 60);

    int fixedSteps = 0;
    // Registered after the first second has passed, so it counts only what follows: 1,000,000 /
    // 20,000 = 50 steps. The dt it receives is the fixed step and not the length of the frame.
    engine.AddPhaseHook(FramePhase::Physics, [&](float dt) {
        ++fixedSteps;
        EXPECT_FLOAT_EQ(dt, 0.02f);
    });
    engine.StepSeconds(1.0);
    EXPECT_EQ(fixedSteps, 50);

    Time::timeScale(0.0f);
    // Unscaled time goes from 2,000,000 to 4,000,000 while game time stays at 2,000,000. Fixed
    // steps are fed by game time, so their count stays at 50 as well.
    engine.StepSeconds(2.0);
    EXPECT_EQ(engine.timeMicros(), 2'000'000);
    EXPECT_EQ(engine.unscaledTimeMicros(), 4'000'000);
    EXPECT_EQ(fixedSteps, 50);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_GT(Time::unscaledDeltaTime(), 0.0f);

    Time::timeScale(-1.0f);  // refused
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // At half scale one unscaled second adds 500,000 microseconds of game time, giving 2,500,000.
    Time::timeScale(0.5f);
    engine.StepSeconds(1.0);
    EXPECT_EQ(engine.timeMicros(), 2'500'000);
}

TEST(EngineClock, ScaleZeroStopsGameWaitsButNotUnscaledOnes) {
    Engine engine;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    int gameDone = -1, unscaledDone = -1;
    // Captures nothing on purpose: parameters are copied into the coroutine frame, whereas
    // captures stay in the lambda object and are reachable only while that object lives.
    auto waiter = [](Clock clock, int* doneFrame) -> Routine {
        co_await Delay(1.0f, clock);
        *doneFrame = Time::frameCount();
    };
    host->StartCoroutine(waiter(Clock::Game, &gameDone));
    host->StartCoroutine(waiter(Clock::Unscaled, &unscaledDone));
    engine.timeScale(0.0f);
    // The unscaled wait ends at frame 60 of these 120. The game wait makes no progress here, so
    // its full second is still ahead when the scale returns to 1, and it ends at 120 + 60 = 180. A
    // value of -1 means not finished.
    engine.StepFrames(120);
    EXPECT_EQ(unscaledDone, 60);
    EXPECT_EQ(gameDone, -1);
    engine.timeScale(1.0f);
    engine.StepFrames(60);
    EXPECT_EQ(gameDone, 180);
}

TEST(EngineFrame, PhasesRunInTheDocumentedOrder) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still calls back
    Engine engine;
    auto* rec = GameObject::Create("r")->AddComponent<Recorder>(log, "c");
    engine.MainQueue().Enqueue([&] { log.push_back("drain"); });
    // Registered in a scrambled order, so the order in the log can come only from the phases. The
    // number in each entry is the enum value: 0 is EarlyUpdate, 1 Physics, 2 Update, 3 Animation,
    // 4 Tweens, 5 LateUpdate and 6 EndOfFrame.
    for (auto phase : {FramePhase::EndOfFrame, FramePhase::Tweens, FramePhase::Animation, FramePhase::Physics,
                       FramePhase::EarlyUpdate, FramePhase::Update, FramePhase::LateUpdate}) {
        engine.AddPhaseHook(phase, [&log, phase](float) { log.push_back("hook" + std::to_string(static_cast<int>(phase))); });
    }
    // A zero delay does not fire inside StartTimer. The action waits for the routine phase, which
    // is why "timer" lands between the Update hook and the Animation hook.
    rec->StartTimer(0.0f, [&] { log.push_back("timer"); });
    log.clear();
    // A frame of 0.02 s is exactly one fixed step, so FixedUpdate and the Physics hook appear once
    // each. With 1/60 s the first frame would have no fixed step at all.
    engine.Step(0.02);
    EXPECT_THAT(log, ElementsAre("drain", "c.Start", "c.FixedUpdate", "hook1", "hook0", "c.Update", "hook2", "timer",
                                 "hook3", "hook4", "c.LateUpdate", "hook5", "hook6"));
}

TEST(EngineFrame, HooksMayRemoveThemselvesAndAFailingHookIsLogged) {
    Engine engine;
    int once = 0, always = 0;
    PhaseHookId self = 0;
    // The id is known only after AddPhaseHook returns, so the hook captures the variable by
    // reference and reads it when it runs. Removing itself in the middle of the phase must not
    // make the next Update hook skip its turn in that frame.
    self = engine.AddPhaseHook(FramePhase::Update, [&](float) {
        ++once;
        engine.RemovePhaseHook(self);
    });
    engine.AddPhaseHook(FramePhase::Update, [&](float) { ++always; });
    engine.AddPhaseHook(FramePhase::Tweens, [](float) { throw std::runtime_error("hook broke"); });
    // The predicate is checked before each frame, so the run ends at the check after frame 3 and
    // frameCount is 3, not 4. The Tweens hook throws in all three frames without ending any of
    // them.
    EXPECT_TRUE(engine.StepUntil([&] { return always == 3; }, 10));
    EXPECT_EQ(once, 1);
    EXPECT_EQ(engine.frameCount(), 3);
    EXPECT_TRUE(engine.Logs().Contains(base::LogLevel::Error, "hook broke"));
}

TEST(EngineLifecycle, CallbacksFollowEnableDisableAndDestroy) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still calls back
    Engine engine;
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform());
    auto* rec = child->AddComponent<Recorder>(log, "c");
    rec->recordFrames = false;
    // Awake and OnEnable run inside AddComponent when the object is active. Start waits for the
    // next frame, and the second of the two frames below must not repeat it.
    EXPECT_THAT(log, ElementsAre("c.Awake", "c.OnEnable"));

    engine.StepFrames(2);
    EXPECT_THAT(log, ElementsAre("c.Awake", "c.OnEnable", "c.Start"));

    log.clear();
    rec->enabled(false);
    rec->enabled(true);  // no second Start
    // Deactivating the parent disables the child's component too, although neither the child's own
    // active flag nor the component's enabled flag was touched. Reactivating the parent brings
    // OnEnable back without another Start.
    parent->SetActive(false);
    engine.Step();
    parent->SetActive(true);
    engine.Step();
    EXPECT_THAT(log, ElementsAre("c.OnDisable", "c.OnEnable", "c.OnDisable", "c.OnEnable"));

    log.clear();
    Ref<Recorder> ref = rec;
    Ref<GameObject> childRef = child;
    Destroy(parent);
    EXPECT_TRUE(ref);  // still there until the frame's destroy phase
    // Turned on to show that an object marked for destruction still gets its whole last frame
    // before OnDisable and OnDestroy.
    rec->recordFrames = true;
    engine.Step();
    // FixedUpdate appears once because of the time already gathered. Four earlier frames make
    // 66,666 microseconds and three fixed steps; this fifth one reaches 83,333 and passes 80,000,
    // which brings the fourth step.
    EXPECT_THAT(log, ElementsAre("c.FixedUpdate", "c.Update", "c.LateUpdate", "c.OnDisable", "c.OnDestroy"));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(ref.IsStale());
    // A stale reference gives null from Get() but throws on the arrow operator, so code that may
    // hold a destroyed object has to test the reference first.
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_THROW(ref->enabled(), base::NullReferenceException);
    log.clear();
    engine.Step();
    EXPECT_TRUE(log.empty());
}

TEST(EngineLifecycle, InactiveObjectsWaitForAwakeAndComponentDestroyKeepsTheObject) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still calls back
    Engine engine;
    GameObject* go = GameObject::Create("go");
    go->SetActive(false);
    // Adding a component to an inactive object runs no callback, not even Awake. Activation then
    // brings Awake and OnEnable, and Start follows in the next frame.
    auto* a = go->AddComponent<Recorder>(log, "a");
    a->recordFrames = false;
    engine.Step();
    EXPECT_TRUE(log.empty());
    go->SetActive(true);
    engine.Step();
    EXPECT_THAT(log, ElementsAre("a.Awake", "a.OnEnable", "a.Start"));

    log.clear();
    Destroy(a);
    engine.Step();
    EXPECT_THAT(log, ElementsAre("a.OnDisable", "a.OnDestroy"));
    // Taken from the raw pointer after the destroy phase, which is valid only because destroying a
    // component leaves its object alive.
    Ref<GameObject> goRef = go;
    EXPECT_TRUE(goRef);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
}

TEST(EngineLifecycle, ObjectsMadeByDestroyCallbacksGoWithTheDestroyedObject) {
    Engine engine;
    // Changes its own object while that object is being destroyed. OnDisable adds nine components
    // to it and OnDestroy adds a child beneath it, so the teardown has to cope with a list that
    // grows and still take the newcomers along.
    struct Spawner : Component {
        Ref<GameObject> spawned;
        Ref<Host> added;
        void OnDisable() override {
            added = gameObject()->AddComponent<Host>();
            for (int i = 0; i < 8; ++i) gameObject()->AddComponent<Host>();  // grows the list being walked
        }
        void OnDestroy() override { spawned = GameObject::Create("late", &transform()); }
    };
    GameObject* go = GameObject::Create("go");
    auto* spawner = go->AddComponent<Spawner>();
    Ref<Spawner> ref = spawner;
    Destroy(go);
    engine.Step();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref.IsStale());
    // The pieces the callbacks made were destroyed with it, not left dangling.
    EXPECT_EQ(FindObjectsOfType<Host>(true).size(), 0u);
    // Counts the object's own transform and that of the child made in OnDestroy, so zero proves
    // that both are gone.
    EXPECT_EQ(FindObjectsOfType<Transform>(true).size(), 0u);
}

TEST(EngineLifecycle, UpdateRunsInHierarchyPreOrderAndAnExceptionDoesNotStopTheFrame) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still calls back
    Engine engine;
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* a1 = GameObject::Create("a1", &a->transform());
    GameObject* a2 = GameObject::Create("a2", &a->transform());
    GameObject* a11 = GameObject::Create("a11", &a1->transform());
    // Components are added in an order unlike the hierarchy, so a walk by creation or registration
    // order would fail. The tree is a with a1 and a2 below it, a11 below a1, and b as a second
    // root.
    for (auto* go : {b, a2, a11, a1, a}) {
        go->AddComponent<Recorder>(log, go->name);
    }
    // Throws in each Update on the first object of the walk, so the four objects after it are
    // reached only if exceptions are caught per callback and not per phase.
    a->AddComponent<Thrower>();
    engine.Step();
    log.clear();
    engine.Step();
    std::vector<std::string> updates;
    for (auto& l : log)
        if (l.ends_with(".Update")) updates.push_back(l);
    EXPECT_THAT(updates, ElementsAre("a.Update", "a1.Update", "a11.Update", "a2.Update", "b.Update"));
    EXPECT_TRUE(engine.Logs().Contains(base::LogLevel::Error, "boom"));
}

namespace {

// Logs its id from each per-frame callback; `lateOnly` ones override LateUpdate alone.
struct PhaseLog {
    std::vector<int> fixed, update, late;
};
class Stepper : public Component {
public:
    Stepper(PhaseLog& log, int id) : log(log), id(id) {}
    void FixedUpdate() override { log.fixed.push_back(id); }
    void Update() override { log.update.push_back(id); }
    void LateUpdate() override { log.late.push_back(id); }
    PhaseLog& log;
    int id;
};
// Must show up in the late list alone. It catches a frame that calls the right objects but mixes
// up which component overrides which callback.
class LateStepper : public Component {
public:
    LateStepper(PhaseLog& log, int id) : log(log), id(id) {}
    void LateUpdate() override { log.late.push_back(id); }
    PhaseLog& log;
    int id;
};
// Overrides no callback, so it adds nothing to the expected lists. It still takes up a place among
// an object's components, which must not upset the order of the others.
class Idle : public Component {};

// What the frame must call, found the plain way: every loaded scene in order,
// the surviving scene last, each walked in pre-order through active objects.
void Expected(GameObject& go, std::vector<int>& update, std::vector<int>& late) {
    // An inactive object cuts off its whole subtree, whatever the active flags of the objects
    // below it say.
    if (!go.activeSelf()) return;
    for (std::size_t i = 0; i < go.componentCount(); ++i) {
        Component* c = go.componentAt(i);
        if (!c->enabled()) continue;
        if (auto* s = dynamic_cast<Stepper*>(c)) {
            update.push_back(s->id);
            late.push_back(s->id);
        } else if (auto* l = dynamic_cast<LateStepper*>(c)) {
            late.push_back(l->id);
        }
    }
    // Children come after the object's own components, which makes the walk pre-order. Component
    // order within an object and sibling order among children both count.
    for (Transform* child : go.transform().children()) Expected(*child->gameObject(), update, late);
}

// Yields the same sequence for the same seed on every platform, so a failure can be replayed from
// the seed in the trace. Unsigned arithmetic wraps on overflow, and the shift drops the low bits,
// which repeat quickly in such a generator. Below needs n > 0, as it takes a remainder by n. From
// state 1 the next state is 1,015,568,748, shifted 3,967,065, so Below(4) gives 1.
struct Draw {
    std::uint32_t state;
    int Below(int n) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(n));
    }
};

}  // namespace

// Compares the engine with a plain walk. Random edits reshape the hierarchy between frames, the
// expected calls are worked out from scratch, one frame runs, and the lists must match exactly,
// order included.
TEST(EngineFrame, PhasesCallWhatAWalkOfTheHierarchyFindsWhileItIsReshaped) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        PhaseLog log;
        Engine engine;
        Draw draw{seed};
        SceneManager::RegisterScene("Second", [](Scene) { GameObject::Create("second root"); });
        SceneManager::LoadSceneAsync("Second", LoadSceneMode::Additive);
        engine.StepFrames(2);
        std::vector<Ref<GameObject>> objects{GameObject::Find("second root")};
        int nextId = 0;
        // Get() cannot give null here. Destroys land only inside Step, stale references are erased
        // right after it, and an emptied list is refilled, which also keeps Below from being
        // called with 0.
        auto any = [&] { return objects[static_cast<std::size_t>(draw.Below(static_cast<int>(objects.size())))].Get(); };
        for (int frame = 0; frame < 60; ++frame) {
            // Runs one to four edits: a draw of 1 gives op 1 and op 0, so two edits.
            for (int op = draw.Below(4); op >= 0; --op) {
                GameObject* go = any();
                switch (draw.Below(11)) {
                    case 0: objects.push_back(GameObject::Create("o", draw.Below(3) ? &go->transform() : nullptr)); break;
                    case 1: go->AddComponent<Stepper>(log, nextId++); break;
                    case 2: go->AddComponent<LateStepper>(log, nextId++); break;
                    case 3: go->AddComponent<Idle>(); break;
                    case 4: go->SetActive(!go->activeSelf()); break;
                    case 5:
                        if (go->componentCount() > 0) {
                            Component* c = go->componentAt(static_cast<std::size_t>(draw.Below(static_cast<int>(go->componentCount()))));
                            c->enabled(!c->enabled());
                        }
                        break;
                    case 6: {
                        GameObject* to = any();
                        if (draw.Below(4) == 0) to = nullptr;
                        // Skips the move when the target already lies beneath go, since that would
                        // close a loop in the hierarchy and the walk would never end. A null
                        // target makes go a root.
                        if (!to || !to->transform().IsChildOf(&go->transform())) go->transform().SetParent(to ? &to->transform() : nullptr, draw.Below(2));
                        break;
                    }
                    case 7: go->transform().SetSiblingIndex(draw.Below(4)); break;
                    case 8:
                        if (!go->transform().parent() && draw.Below(3) == 0) DontDestroyOnLoad(go);
                        break;
                    case 9: {
                        // Reserves two ids, because the builder makes one Stepper on the root and
                        // one on its child. With id 7 they log 7 and 8, and the next component
                        // gets 9. The id is captured by value, so later edits cannot change it.
                        int id = nextId;
                        nextId += 2;
                        objects.push_back(Instantiate(
                            [&log, id](GameObject& root) {
                                root.AddComponent<Stepper>(log, id);
                                GameObject::Create("child", &root.transform())->AddComponent<Stepper>(log, id + 1);
                            },
                            draw.Below(2) ? &go->transform() : nullptr));
                        break;
                    }
                    case 10:
                        // The object still belongs in this frame's expected lists, since it is
                        // destroyed only after LateUpdate. Its descendants go with it, so the list
                        // can still run empty despite the size check.
                        if (objects.size() > 3 && draw.Below(3) == 0) Destroy(go);
                        break;
                }
            }
            std::vector<int> update, late;
            for (int i = 0; i < SceneManager::sceneCount(); ++i)
                for (GameObject* root : SceneManager::GetSceneAt(i).GetRootGameObjects()) Expected(*root, update, late);
            // The surviving scene is walked last; any object still in it leads to it.
            for (auto& g : objects)
                if (g && g->scene().name() == "DontDestroyOnLoad") {
                    for (GameObject* root : g->scene().GetRootGameObjects()) Expected(*root, update, late);
                    // One hit is enough, because the root list covers the whole scene. Carrying on
                    // would add the same calls again for each further object found there.
                    break;
                }
            log = {};
            // The two loading frames left 33,333 - 20,000 = 13,333 microseconds towards the next
            // fixed step. Each frame here adds 20,000 and uses up 20,000, so the remainder never
            // builds up to a second step.
            engine.Step(0.02);  // one fixed step a frame
            // Compared with the update list because Stepper overrides both callbacks, and with one
            // fixed step a frame both phases walk the same unchanged hierarchy.
            ASSERT_EQ(log.fixed, update) << "frame " << frame;
            ASSERT_EQ(log.update, update) << "frame " << frame;
            ASSERT_EQ(log.late, late) << "frame " << frame;
            std::erase_if(objects, [](const Ref<GameObject>& g) { return !g; });
            // Keeps at least one object for the next round of edits to pick from.
            if (objects.empty()) objects.push_back(GameObject::Create("o"));
        }
    }
}

TEST(EngineFrame, AChangeDuringAPhaseShowsFromTheNextPhaseOnward) {
    PhaseLog log;
    Engine engine;
    struct Switcher : Component {
        Component* enable = nullptr;
        GameObject* activate = nullptr;
        void Update() override {
            if (enable) enable->enabled(true);
            if (activate) activate->SetActive(true);
        }
    };
    // Created before the other two roots, so its Update runs first and can change objects whose
    // turn has not yet come. Both pointers are still null in the first step, which therefore
    // switches nothing.
    GameObject* first = GameObject::Create("first");
    auto* switcher = first->AddComponent<Switcher>();
    GameObject* second = GameObject::Create("second");
    auto* disabled = second->AddComponent<Stepper>(log, 1);
    GameObject* inactive = GameObject::Create("third");
    inactive->AddComponent<Stepper>(log, 2);
    engine.Step(0.02);
    disabled->enabled(false);
    inactive->SetActive(false);
    switcher->enable = disabled;
    switcher->activate = inactive;
    log = {};
    engine.Step(0.02);
    // Switched on later in the same walk: called at its turn. Activated: its object was not
    // walked when the phase began, so it joins at LateUpdate.
    EXPECT_THAT(log.update, ElementsAre(1));
    EXPECT_THAT(log.late, ElementsAre(1, 2));
}

TEST(EngineRoutine, WaitUntilTimesOutOnTheFrameTheTimeoutIsReached) {
    Engine engine;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    // Both defaults differ from a timeout's outcome: frame -1 means the routine has not got past
    // its wait, and result starts true so that a false can only have been written by WaitUntil.
    struct Outcome {
        int frame = -1;
        bool result = true;
    };
    auto wait = [](std::function<bool()> pred, Outcome* out) -> Routine {
        out->result = co_await WaitUntil(std::move(pred), 0.5f);
        out->frame = Time::frameCount();
    };
    Outcome never, soon, already;
    host->StartCoroutine(wait([] { return false; }, &never));
    host->StartCoroutine(wait([] { return Time::frameCount() >= 10; }, &soon));
    host->StartCoroutine(wait([] { return true; }, &already));
    EXPECT_EQ(already.frame, 0);  // checked at once, no suspension
    EXPECT_TRUE(already.result);

    // After 29 frames 483,333 microseconds have passed, just short of the 500,000 of the timeout.
    // The next frame reaches it exactly.
    engine.StepFrames(29);
    EXPECT_EQ(never.frame, -1);
    EXPECT_EQ(soon.frame, 10);
    EXPECT_TRUE(soon.result);
    engine.Step();
    EXPECT_EQ(never.frame, 30);  // 30 frames of 1/60 s are exactly 0.5 s
    EXPECT_FALSE(never.result);
}

TEST(EngineRoutine, NextFrameDelayAndChildRoutinesResumeInOrder) {
    Engine engine;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    std::vector<std::string> log;
    auto child = [](std::vector<std::string>* log) -> Routine {
        log->push_back("child start " + std::to_string(Time::frameCount()));
        co_await NextFrame();
        log->push_back("child end " + std::to_string(Time::frameCount()));
    };
    // Captures child by reference and uses it after a suspension, so both lambda objects must stay
    // alive until the routine is past that call. They are locals of the test and do.
    auto parent = [&child](std::vector<std::string>* log) -> Routine {
        log->push_back("parent " + std::to_string(Time::frameCount()));
        co_await NextFrame();
        co_await child(log);
        co_await Delay(0.1f);
        log->push_back("parent end " + std::to_string(Time::frameCount()));
    };
    Coroutine c = host->StartCoroutine(parent(&log));
    EXPECT_TRUE(c.IsRunning());
    engine.StepFrames(10);
    // The parent runs inside StartCoroutine at frame 0. Resumed at frame 1, it enters the child at
    // once; the child ends at frame 2 and the parent goes on in that same frame. The 0.1 s delay
    // is then 6 frames, counted from 2, which gives 8.
    EXPECT_THAT(log, ElementsAre("parent 0", "child start 1", "child end 2", "parent end 8"));
    EXPECT_FALSE(c.IsRunning());
}

TEST(EngineRoutine, OwnershipDisableCancelsTimersDeactivateAndDestroyStopRoutines) {
    Engine engine;
    GameObject* go = GameObject::Create("go");
    auto* host = go->AddComponent<Host>();
    bool frameGone = false;
    int ticks = 0;
    auto loop = [](bool* gone, int* ticks) -> Routine {
        FrameGuard guard{gone};
        for (;;) {
            co_await NextFrame();
            ++*ticks;
        }
    };
    int timerFired = 0;
    host->StartCoroutine(loop(&frameGone, &ticks));
    TimerHandle timer = host->StartTimer(0.1f, [&] { ++timerFired; });
    host->enabled(false);  // timers go, routines stay
    EXPECT_FALSE(timer.IsActive());
    engine.StepFrames(10);
    EXPECT_EQ(timerFired, 0);
    EXPECT_EQ(ticks, 10);

    // The routine's frame is destroyed inside this call, not at the next step, so locals such as
    // the guard are already gone when SetActive returns.
    go->SetActive(false);  // deactivation stops routines
    EXPECT_TRUE(frameGone);
    engine.StepFrames(3);
    EXPECT_EQ(ticks, 10);

    go->SetActive(true);
    host->enabled(true);
    frameGone = false;
    host->StartCoroutine(loop(&frameGone, &ticks));
    // Taken before the destroy, because host is a dangling pointer after the next step. The token
    // itself stays usable and reports the cancellation.
    auto token = host->destroyCancellationToken();
    Destroy(host);
    engine.Step();
    EXPECT_TRUE(frameGone);
    EXPECT_TRUE(token.IsCancellationRequested());
    engine.StepFrames(3);
    // The destroy is deferred to the end of the frame, so the new loop still gets one tick in that
    // frame, 10 + 1 = 11. The three frames after it add none.
    EXPECT_EQ(ticks, 11);
}

TEST(EngineRoutine, StoppingItselfAndExceptionsAtTheRootAreSafe) {
    Engine engine;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    bool gone = false;
    Coroutine self;
    // Takes the address of the handle because StartCoroutine returns it only after the body has
    // run to its first suspension. The handle can therefore be used only after the first co_await.
    auto stopper = [](Host* host, Coroutine* self, bool* gone) -> Routine {
        FrameGuard guard{gone};
        co_await NextFrame();
        // Stops the routine from within its own running body. A coroutine frame may be destroyed
        // only while suspended, so the code runs on to the next co_await and is let go there,
        // which the guard reports.
        host->StopCoroutine(*self);
        co_await NextFrame();  // never resumes
        ADD_FAILURE() << "resumed after stop";
    };
    self = host->StartCoroutine(stopper(host, &self, &gone));
    auto thrower = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("routine failed");
    };
    host->StartCoroutine(thrower());
    engine.StepFrames(3);
    EXPECT_TRUE(gone);
    EXPECT_FALSE(self.IsRunning());
    EXPECT_TRUE(engine.Logs().Contains(base::LogLevel::Error, "routine failed"));
}

TEST(EngineTimers, OneShotAndRepeatingTimersFireOnTheirFramesInCreationOrder) {
    Engine engine;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    std::vector<std::string> log;
    host->StartTimer(0.5f, [&] { log.push_back("b@" + std::to_string(Time::frameCount())); });
    host->StartTimer(0.25f, [&] { log.push_back("r@" + std::to_string(Time::frameCount())); }, Clock::Game, true);
    host->StartTimer(0.5f, [&] { log.push_back("c@" + std::to_string(Time::frameCount())); });
    TimerHandle disposed = host->StartTimer(0.1f, [&] { log.push_back("never"); });
    disposed.Dispose();
    engine.StepFrames(60);
    // The repeating timer is due every 15 frames. At frame 30 three timers are due together and
    // fire as they were made: b, then r, then c, although r has already fired once.
    EXPECT_THAT(log, ElementsAre("r@15", "b@30", "r@30", "c@30", "r@45", "r@60"));
}

// Timers and waits made after others have ended take the places those left,
// and still go in the order they were made.
TEST(EngineTimers, TimersAndWaitsMadeAfterOthersEndedStillGoInCreationOrder) {
    Engine engine;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    std::vector<std::string> log;
    auto note = [&](std::string what) { return [&log, what] { log.push_back(what + "@" + std::to_string(Time::frameCount())); }; };
    host->StartTimer(0.0f, note("a"));
    host->StartTimer(0.0f, note("b"));
    host->StartTimer(0.5f, note("r"), Clock::Game, true);
    host->StartTimer(0.0f, note("c"));
    engine.StepFrames(2);  // a, b and c have gone, r waits
    // The lambda is a temporary that dies at the end of this statement, long before the routine
    // resumes. It must capture nothing, and gets the log as a parameter that refers to a vector of
    // the test.
    host->StartCoroutine([](std::vector<std::string>& out) -> Routine {
        co_await Delay(0.25f);
        out.push_back("w@" + std::to_string(Time::frameCount()));
    }(log));
    host->StartTimer(0.25f, note("d"));
    host->StartTimer(0.25f, note("e"));
    engine.StepFrames(60);
    // Made after frame 2, w, d and e are due 15 frames later at 17. The wait comes before the
    // timers because it was made first, so waits and timers share one order.
    EXPECT_THAT(log, ElementsAre("a@1", "b@1", "c@1", "w@17", "d@17", "e@17", "r@30", "r@60"));
}

// However a timer ends, its action (and what it captured) is let go in the
// routine phase of the first frame after, never sooner and never later.
TEST(EngineTimers, AnEndedTimerLetsGoOfItsActionInTheNextRoutinePhase) {
    struct Case {
        const char* how;
        std::function<void(GameObject&, Host&, TimerHandle&)> end;
        int framesUntilGone;  // a destroy lands at the end of the frame it was asked in
    };
    const Case cases[] = {
        {"disposed", [](GameObject&, Host&, TimerHandle& h) { h.Dispose(); }, 1},
        {"owner disabled", [](GameObject&, Host& host, TimerHandle&) { host.enabled(false); }, 1},
        {"object deactivated", [](GameObject& go, Host&, TimerHandle&) { go.SetActive(false); }, 1},
        {"owner destroyed", [](GameObject&, Host& host, TimerHandle&) { Destroy(&host); }, 2},
        {"object destroyed", [](GameObject& go, Host&, TimerHandle&) { Destroy(&go); }, 2},
        {"one-shot fired", [](GameObject&, Host&, TimerHandle&) {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Engine engine;
        GameObject* go = GameObject::Create("go");
        auto* host = go->AddComponent<Host>();
        auto captured = std::make_shared<int>(0);
        std::weak_ptr<int> watch = captured;
        const bool fires = std::string(c.how) == "one-shot fired";
        int fired = 0;
        TimerHandle handle = host->StartTimer(fires ? 0.0f : 10.0f, [captured, &fired] { ++fired; });
        // Leaves the copy inside the timer's action as the only owner, so watch expires exactly
        // when the timer lets go of the action.
        captured.reset();
        bool heldBeforeRoutines = false;
        bool heldAfterRoutines = false;
        // This hook runs just before the routine phase and the Animation hook just after it, so
        // the two flags show on which side of that phase the action was released.
        engine.AddPhaseHook(FramePhase::Update, [&](float) { heldBeforeRoutines = !watch.expired(); });
        engine.AddPhaseHook(FramePhase::Animation, [&](float) { heldAfterRoutines = !watch.expired(); });
        // The one-shot case skips this part: its zero delay would fire it in this step, and the
        // loop below is meant to watch that frame.
        if (!fires) {
            engine.Step();  // walked once while pending
            ASSERT_FALSE(watch.expired());
            c.end(*go, *host, handle);
        }
        for (int frame = 1; frame <= c.framesUntilGone; ++frame) {
            engine.Step();
            EXPECT_TRUE(heldBeforeRoutines) << "frame " << frame;
            // For a disposed timer the action is gone after frame 1. For a destroyed owner, frame
            // 1 has its routine phase before the deferred destroy, so the action is still held
            // then and goes in frame 2.
            EXPECT_EQ(heldAfterRoutines, frame < c.framesUntilGone) << "frame " << frame;
        }
        EXPECT_EQ(fired, fires ? 1 : 0);
    }
}

// However a cancel lands in the frame (before the routine phase, by a timer
// earlier or later in the same pass, on a timer made this very frame), the
// timer never fires after it, and its action is let go in the first routine
// phase that reaches the timer after the cancel.
TEST(EngineTimers, ACancelStopsTheTimerWhereverItLandsInTheFrame) {
    struct Rig {
        Host* host = nullptr;
        std::vector<std::string> log;
        // Needed because a weak_ptr that was never assigned also reports expired. Without the
        // flag, cases that make their timer later would count as released in the first frame.
        bool started = false;
        std::weak_ptr<int> watch;
        TimerHandle watched;
        void Log(const std::string& what) { log.push_back(what + "@" + std::to_string(Time::frameCount())); }
        // Makes the timer's action the only lasting owner of the captured value, since the local
        // pointer ends with this call. Returns the stored handle, so a caller can cancel in the
        // same expression.
        TimerHandle& StartWatched(bool repeat) {
            auto captured = std::make_shared<int>(0);
            started = true;
            watch = captured;
            watched = host->StartTimer(0.0f, [this, captured] { Log("w"); }, Clock::Game, repeat);
            return watched;
        }
    };
    struct Case {
        const char* how;
        std::function<void(Engine&, Rig&)> setup;
        std::vector<std::string> log;  // after five frames
        int goneInFrame;               // the frame whose routine phase lets go of the watched action
    };
    const Case cases[] = {
        {"by an earlier timer of the same pass",
         [](Engine&, Rig& r) {
             // Made first, so it runs first in the pass of frame 2. The watched timer is also due
             // then but is cancelled before its turn, so it never logs and is released in that
             // same pass.
             r.host->StartTimer(0.0f, [&r] {
                 r.Log("a");
                 r.watched.Dispose();
             });
             r.StartWatched(false);
         },
         {"a@2"}, 2},
        {"by a later timer of the same pass",
         [](Engine&, Rig& r) {
             // Here the watched timer has its turn before the cancel and logs w@2. The pass has
             // already gone by it, so its action is let go only in frame 3.
             r.StartWatched(true);
             r.host->StartTimer(0.0f, [&r] {
                 r.Log("b");
                 r.watched.Dispose();
             });
         },
         {"w@2", "b@2"}, 3},
        {"in an update, on a timer made in that update",
         [](Engine& engine, Rig& r) {
             engine.AddPhaseHook(FramePhase::Update, [&r](float) {
                 // A timer made during a frame is first reached by the routine phase of the next
                 // one. Made and cancelled in frame 3, it is released in frame 4.
                 if (Time::frameCount() == 3) r.StartWatched(false).Dispose();
             });
         },
         {}, 4},
        {"by a timer, on a timer it has just made",
         [](Engine&, Rig& r) {
             r.host->StartTimer(0.0f, [&r] {
                 r.Log("a");
                 r.StartWatched(false).Dispose();
             });
         },
         {"a@2"}, 3},
        {"by the owner finishing, on a repeating timer",
         [](Engine& engine, Rig& r) {
             r.StartWatched(true);
             engine.AddPhaseHook(FramePhase::Update, [&r](float) {
                 // Disabling the owner in Update comes before the routine phase of frame 3, so the
                 // repeating timer fires once, at frame 2, and is released in frame 3.
                 if (Time::frameCount() == 3) r.host->enabled(false);
             });
         },
         {"w@2"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Engine engine;
        Rig rig;
        rig.host = GameObject::Create("host")->AddComponent<Host>();
        engine.Step();  // a first pass, so that the cases' passes begin with no cancel unseen
        c.setup(engine, rig);
        int goneIn = 0;
        engine.AddPhaseHook(FramePhase::Animation, [&](float) {
            // Keeps the first frame in which the action is found gone. Animation hooks follow the
            // routine phase directly, so that is the frame whose pass released it.
            if (goneIn == 0 && rig.started && rig.watch.expired())
                goneIn = Time::frameCount();
        });
        engine.StepFrames(4);
        EXPECT_THAT(rig.log, ElementsAreArray(c.log));
        EXPECT_EQ(goneIn, c.goneInFrame);
    }
}

// A handle may outlive its world; cancelling through it then is harmless, and
// the next world's timers are not disturbed by it.
TEST(EngineTimers, AHandleOutlivingItsWorldCanStillBeDisposed) {
    TimerHandle kept;
    {
        Engine engine;
        kept = GameObject::Create("host")->AddComponent<Host>()->StartTimer(10.0f, [] {});
    }
    // The world that ran this timer is already destroyed while the timer was still pending, so the
    // handle must not reach into that world's storage.
    kept.Dispose();
    EXPECT_FALSE(kept.IsActive());
    Engine engine;
    int fired = 0;
    GameObject::Create("host")->AddComponent<Host>()->StartTimer(0.0f, [&] { ++fired; });
    engine.StepFrames(2);
    EXPECT_EQ(fired, 1);
}

namespace {
base::Task<int> AwaitOnMain(base::Task<int> work, std::thread::id* resumedOn) {
    int v = co_await work;
    *resumedOn = std::this_thread::get_id();
    co_return v + 1;
}

// Uses the frame awaiters in a plain task, with no component as owner. The last wait can never
// succeed, so only a cancel ends it, and a -1 in the list would mean that it had resumed normally.
base::Task<void> FrameWaitsInATask(std::vector<int>* frames, base::CancellationToken token) {
    co_await Delay(0.5f, Clock::Unscaled);
    frames->push_back(Time::frameCount());
    co_await NextFrame();
    frames->push_back(Time::frameCount());
    co_await WaitUntil([] { return false; }, token);
    frames->push_back(-1);
}
}  // namespace

TEST(EngineAsync, TaskCompletedOnAWorkerResumesItsMainThreadAwaiterAtTheNextDrain) {
    Engine engine;
    EXPECT_EQ(base::CurrentScheduler(), &engine.MainQueue());
    base::TaskCompletionSource<int> source;
    std::thread::id resumedOn;
    // The await happens on the main thread, whose current scheduler is the world's queue, so the
    // continuation goes back there and not to the thread that sets the result.
    auto task = AwaitOnMain(source.Task(), &resumedOn);
    std::thread worker([&] { source.SetResult(41); });
    // Joining first makes the next check certain: the result is already set, yet the awaiter has
    // not run, as its continuation waits in the queue until the step drains it.
    worker.join();
    EXPECT_FALSE(task.IsCompleted());  // posted, not run on the worker
    engine.Step();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Get(), 42);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST(EngineAsync, FrameAwaitersWorkInTasksAndCancelThroughTheToken) {
    Engine engine;
    engine.timeScale(0.0f);
    base::CancellationTokenSource cts;
    std::vector<int> frames;
    auto task = FrameWaitsInATask(&frames, cts.Token());
    engine.StepFrames(40);
    // With game time frozen, the unscaled 0.5 s still ends at frame 30, and NextFrame follows at
    // 31 because it counts frames, not time. The other 9 frames are spent in the wait that never
    // succeeds.
    EXPECT_THAT(frames, ElementsAre(30, 31));
    cts.Cancel();
    engine.Step();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.IsCanceled());
}

base::Task<void> AwaitWorkInTheWorld(base::Task<int> work, std::vector<std::string>* log) {
    try {
        int v = co_await work;
        log->push_back("got " + std::to_string(v));
    } catch (const base::TaskCanceledException&) {
        // Catching the cancellation lets this task end successfully. FrameWaitsInATask does not
        // catch it, so that task ends as canceled.
        log->push_back("canceled");
    }
}

// Waits on frames and waits on work that would come back through the main queue
// both end with the world, before its objects go; work that completes on another
// thread afterwards runs nothing and posts into no freed queue.
TEST(EngineAsync, TasksStillWaitingWhenTheWorldEndsAreCanceled) {
    base::Task<void> task, awaitingWork;
    base::TaskCompletionSource<int> work;
    std::vector<int> frames;
    std::vector<std::string> log;
    {
        Engine engine;
        GameObject::Create("object")->AddComponent<Recorder>(log, "object");
        // An empty token leaves the end of the world as the only thing that can cancel this task.
        task = FrameWaitsInATask(&frames, {});
        awaitingWork = AwaitWorkInTheWorld(work.Task(), &log);
        engine.Step();
        log.clear();
    }
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_TRUE(frames.empty());
    // "canceled" comes first, so the waits are ended while the world's objects still exist, and
    // code that resumes on a cancel can still reach them.
    EXPECT_THAT(log, ElementsAre("canceled", "object.OnDisable", "object.OnDestroy"));
    // The result arrives after the queue is gone. The awaiter was already resumed by the
    // cancellation, so it must not run again, and the log stays at three entries.
    std::thread([&] { work.SetResult(1); }).join();
    EXPECT_TRUE(awaitingWork.IsCompletedSuccessfully());
    EXPECT_EQ(log.size(), 3u);
}

TEST(EngineWorld, ServicesAreMadeOncePerWorldAndTheLastWorldIsCurrent) {
    struct Counter {
        explicit Counter(Engine& e) : engine(&e) {}
        Engine* engine;
        int value = 0;
    };
    Engine first;
    first.Service<Counter>().value = 5;
    EXPECT_EQ(first.Service<Counter>().value, 5);
    {
        Engine second;
        EXPECT_EQ(&World(), &second);
        // TryService only looks and never creates, so it gives null until Service has been called
        // on this world. The first world's counter is not visible from here.
        EXPECT_EQ(second.TryService<Counter>(), nullptr);
        EXPECT_EQ(second.Service<Counter>().engine, &second);
    }
    // When the newer world ends, the older one becomes current again, and the thread's scheduler
    // goes back to its queue with it.
    EXPECT_EQ(&World(), &first);
    EXPECT_EQ(base::CurrentScheduler(), &first.MainQueue());
}

TEST(EngineWorld, PauseAndQuitReachComponentsAndSaveThePreferences) {
    Engine engine;
    struct PauseWatcher : Component {
        std::vector<std::string> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
        void OnApplicationQuit() override { seen.push_back("quit"); }
    };
    auto* w = GameObject::Create("w")->AddComponent<PauseWatcher>();
    // The cast relies on the default options, where a null preference store is replaced by a
    // MemoryPreferences. An engine made with another store would make it invalid.
    auto& prefs = static_cast<MemoryPreferences&>(engine.Prefs());
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    engine.Quit();
    EXPECT_THAT(w->seen, ElementsAre("pause", "resume", "quit"));
    // One save comes from the pause and one from the quit; the resume adds none. Quit calls the
    // components and sets the request but leaves the world alive, so w can still be read here.
    EXPECT_EQ(prefs.saveCount, 2);
    EXPECT_TRUE(engine.QuitRequested());
}
