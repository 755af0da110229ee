/*
 * Checks tweens, sequences, transform tweens and easing curves by stepping an Engine by hand and
 * comparing the outcome with figures worked out beforehand. In most tests a tween reads and writes
 * a plain float through its getter and setter, so each Step shows directly in that float, while
 * counters and a log record which callbacks ran and in what order. Step takes a length in seconds;
 * StepFrames and StepSeconds use frames of 1/60 s, which is why 15 frames stand for 0.25 s. The
 * last tests leave the world out: they drive bare nodes through two step routes and evaluate the
 * curves directly.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenNode.h"

namespace engine {
namespace {

// GoogleTest builds a new fixture for each test, so every test here starts with its own world, a
// zero value and an empty log. Callbacks capture `this` or test locals by reference, so a tween
// that is still stepped must not outlive what it captured.
class TweenTest : public ::testing::Test {
public:
    Engine engine;
    float value = 0.0f;
    std::vector<std::string> log;

    // Linear ease is set because new tweens start as OutQuad, which would give 0.75 rather than
    // 0.5 at half time and upset the midpoint figures in the tests. The returned handle is a copy
    // that refers to the same running tween.
    Tween FloatTo(float end, float duration) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration).SetEase(Ease::Linear);
    }
};

TEST_F(TweenTest, DelayThenLinearProgressAndOneCompletion) {
    int completions = 0;
    FloatTo(10.0f, 1.0f).SetDelay(0.5f).OnComplete([&] { ++completions; });
    engine.Step(0.25);
    EXPECT_FLOAT_EQ(value, 0.0f);  // still in its delay
    engine.Step(0.25);
    EXPECT_FLOAT_EQ(value, 0.0f);  // the delay just ended
    // Position is now 1.0 s; less the 0.5 s delay that is half of the 1 s run, hence 5 of 10. The
    // next step reaches 1.4 of 1.5 s, just short of completion.
    engine.Step(0.5);
    EXPECT_NEAR(value, 5.0f, 1e-4);
    engine.Step(0.4);
    EXPECT_EQ(completions, 0);
    engine.Step(0.1);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
    // Stepping on past the end shows that completion runs once and that auto-kill has taken the
    // tween out of the world's count.
    engine.StepFrames(5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    FloatTo(10.0f, 1.0f).SetDelay(0.5f);
    engine.Step(0.25);
    value = 6.0f;  // moved by someone else during the delay
    engine.Step(0.25);
    engine.Step(0.5);
    // The start is read as 6 when the delay ends, so half-way is 6 + (10 - 6) * 0.5 = 8. A start
    // read at creation would have been 0 and given 5 here.
    EXPECT_NEAR(value, 8.0f, 1e-4);
}

TEST_F(TweenTest, TweenMadeDuringAFrameFirstAdvancesNextFrame) {
    struct Maker : Component {
        TweenTest* test = nullptr;
        void Update() override {
            // Makes the tween in the middle of frame 2, the last frame of StepFrames(2) below. An
            // advance in that same frame would already have moved the value off 0.
            if (Time::frameCount() == 2) test->FloatTo(1.0f, 0.5f);
        }
    };
    GameObject::Create("maker")->AddComponent<Maker>()->test = this;
    engine.StepFrames(2);
    EXPECT_FLOAT_EQ(value, 0.0f);
    engine.StepSeconds(0.5);  // exactly 30 frames after the frame that made it
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, TimeScaleZeroFreezesOnlyGameClockTweens) {
    float game = 0.0f, unscaled = 0.0f;
    Tweens::To([&] { return game; }, [&](float v) { game = v; }, 1.0f, 0.3f).SetDelay(0.05f);
    Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 0.25f)
        .SetDelay(0.05f)
        .SetUpdate(Clock::Unscaled);
    bool called = false;
    Tweens::DelayedCall(0.2f, [&] { called = true; }, Clock::Unscaled);
    // One ordinary frame at normal scale comes first. It moves the game tween by 1/60 s, still
    // within its 0.05 s delay, so its value is 0 when the clock freezes.
    engine.Step();
    Time::timeScale(0.0f);
    // The unscaled tween needs 0.05 + 0.25 = 0.3 s and has had one frame more than that. The game
    // tween has gained nothing, and needs the 0.35 s given after the scale is restored.
    engine.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(unscaled, 1.0f);
    EXPECT_TRUE(called);
    EXPECT_FLOAT_EQ(game, 0.0f);
    Time::timeScale(1.0f);
    engine.StepSeconds(0.35);
    EXPECT_FLOAT_EQ(game, 1.0f);
}

TEST_F(TweenTest, KillStopsWhereItIsAndCompleteJumpsToTheEnd) {
    struct Case {
        const char* name;
        int mode;  // 0 Kill(), 1 Kill(true), 2 Complete()
        float value;
        int completes;
    };
    for (Case c : {Case{"kill", 0, 5.0f, 0}, Case{"kill complete", 1, 10.0f, 1}, Case{"complete", 2, 10.0f, 1}}) {
        SCOPED_TRACE(c.name);
        value = 0.0f;
        int completes = 0, kills = 0;
        // The counters live for one pass of the loop and are captured by reference. That holds
        // because each of the three modes ends the tween before the pass is over.
        Tween t = FloatTo(10.0f, 1.0f).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
        engine.Step(0.5);
        if (c.mode == 0) t.Kill();
        if (c.mode == 1) t.Kill(true);
        if (c.mode == 2) t.Complete();
        EXPECT_NEAR(value, c.value, 1e-4);
        EXPECT_EQ(completes, c.completes);
        // OnKill runs once in all three modes: with auto-kill on, Complete() ends in a kill as
        // well.
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(t.IsActive());
        engine.StepSeconds(1.0);
        EXPECT_NEAR(value, c.value, 1e-4);  // nothing moves it any more
        t.Kill(true);                       // harmless on a dead tween
        EXPECT_EQ(completes, c.completes);
    }
}

TEST_F(TweenTest, CompleteBeforeTheDelayEndsStillAppliesTheEnd) {
    Tween t = FloatTo(3.0f, 1.0f).SetDelay(1.0f);
    engine.Step();
    // Only one frame of the 1 s delay has passed, so the node has not started. Completing has to
    // start it first, which reads the start value, and then apply the end.
    t.Complete();
    EXPECT_FLOAT_EQ(value, 3.0f);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncremental) {
    struct Case {
        LoopType type;
        float atEndOfEachLoop[3];
    };
    // Yoyo runs odd loops with t = 1 - t, so its second loop ends at 0. Incremental adds the loop
    // index to the eased progress, so the third loop ends at 0 + (1 - 0) * (1 + 2) = 3.
    for (Case c : {Case{LoopType::Restart, {1, 1, 1}}, Case{LoopType::Yoyo, {1, 0, 1}},
                   Case{LoopType::Incremental, {1, 2, 3}}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        value = 0.0f;
        int steps = 0, completes = 0;
        FloatTo(1.0f, 0.5f).SetLoops(3, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
        engine.Step(0.25);
        if (c.type == LoopType::Restart) {
            EXPECT_NEAR(value, 0.5f, 1e-4);
        }
        engine.Step(0.25);
        // Position 0.5 s is both the end of the first loop and the start of the second. The end is
        // what must show: Restart would read 0 here if the second loop were applied instead.
        EXPECT_NEAR(value, c.atEndOfEachLoop[0], 1e-4);
        engine.Step(0.5);
        EXPECT_NEAR(value, c.atEndOfEachLoop[1], 1e-4);
        EXPECT_EQ(completes, 0);
        engine.Step(0.5);
        EXPECT_NEAR(value, c.atEndOfEachLoop[2], 1e-4);
        // The last loop counts as a step too, so three loops give three OnStepComplete calls
        // beside the single OnComplete.
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, EndlessYoyoNeverCompletes) {
    int completes = 0;
    Tween t = FloatTo(1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completes; });
    // 0.75 s is 0.25 s into the second loop, which runs backwards: t = 1 - 0.5 = 0.5.
    engine.Step(0.75);  // half-way back down
    EXPECT_NEAR(value, 0.5f, 1e-4);
    engine.StepSeconds(20.0);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(t.IsPlaying());
}

TEST_F(TweenTest, SequencePlacesAppendJoinInsertIntervalsAndCallbacks) {
    float a = 0, b = 0, c = 0;
    auto rec = [this](const char* what) { log.push_back(std::string(what) + "@" + std::to_string(Time::frameCount())); };
    // Timeline in seconds: a runs 0 to 0.5, b joins it at 0 and ends at 0.25, the interval fills
    // 0.5 to 0.75 and the callback sits at 0.75. Insert puts c at 0.25, where its own delay holds
    // it until 0.5, so it ends at 0.75 and does not lengthen the sequence.
    Sequence seq = Tweens::CreateSequence();
    seq.Append(Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 0.5f).OnComplete([&] { rec("a"); }))
        .Join(Tweens::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 0.25f).OnComplete([&] { rec("b"); }))
        .AppendInterval(0.25f)
        .AppendCallback([&] { rec("cb"); })
        .Insert(0.25f, Tweens::To([&] { return c; }, [&](float v) { c = v; }, 1.0f, 0.25f).SetDelay(0.25f))
        .OnComplete([&] { rec("seq"); });
    EXPECT_EQ(Tweens::ActiveCount(), 1);  // the nested tweens run only through it
    engine.StepFrames(15);                // 0.25 s: b ends
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(c, 0.0f);  // inserted at 0.25 with its own 0.25 delay
    engine.StepFrames(15);     // 0.5 s: a ends
    engine.StepFrames(15);     // 0.75 s: interval over, callback; c ends with the sequence
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(c, 1.0f);
    // The callback shares frame 45 with the end of the sequence and must come first, since the
    // sequence completes after everything placed on its timeline.
    EXPECT_EQ(log, (std::vector<std::string>{"b@15", "a@30", "cb@45", "seq@45"}));
}

TEST_F(TweenTest, AFinishedTweenInARunningSequenceNoLongerWritesItsValue) {
    Sequence seq = Tweens::CreateSequence();
    // The tween ends at 0.25 s and the interval keeps the sequence running to 1.25 s. A child
    // applied again on each step would overwrite the 7 set below.
    seq.Append(FloatTo(1.0f, 0.25f)).AppendInterval(1.0f);
    engine.StepSeconds(0.5);
    value = 7.0f;  // someone else moves it while the sequence waits
    engine.StepSeconds(0.25);
    EXPECT_FLOAT_EQ(value, 7.0f);
    EXPECT_TRUE(seq.IsActive());
}

TEST_F(TweenTest, SequenceLoopsRewindItsTweensAndRefireCallbacks) {
    int calls = 0;
    Sequence seq = Tweens::CreateSequence();
    seq.Append(FloatTo(1.0f, 0.5f)).AppendCallback([&] { ++calls; }).SetLoops(2, LoopType::Restart);
    // One step passes the whole first loop and lands 0.25 s into the second. The callback at 0.5 s
    // must fire on the way, and the tween must go back to 0 before it is moved to 0.5.
    engine.Step(0.75);  // second loop, half-way
    EXPECT_NEAR(value, 0.5f, 1e-4);
    EXPECT_EQ(calls, 1);
    engine.Step(0.5);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, CompletingASequenceRunsWhatItSkips) {
    Sequence seq = Tweens::CreateSequence();
    seq.Append(FloatTo(1.0f, 1.0f).OnComplete([&] { log.push_back("tween"); }))
        .AppendCallback([&] { log.push_back("callback"); })
        .AppendInterval(5.0f)
        .OnComplete([&] { log.push_back("sequence"); });
    engine.Step(0.25);
    seq.Complete();
    EXPECT_FLOAT_EQ(value, 1.0f);
    // The skipped parts run in timeline order, with the sequence's own completion last, although
    // one call jumps over all of them and over the 5 s interval.
    EXPECT_EQ(log, (std::vector<std::string>{"tween", "callback", "sequence"}));
    engine.StepSeconds(6.0);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(TweenTest, YoyoSequencePlaysItsTimelineBackwards) {
    int completes = 0;
    Sequence seq = Tweens::CreateSequence();
    seq.Append(FloatTo(1.0f, 0.5f)).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completes; });
    engine.Step(0.5);
    EXPECT_FLOAT_EQ(value, 1.0f);
    // In the second loop the timeline runs from 0.5 back to 0, so 0.25 s into it the child stands
    // at 0.25 of its 0.5 s. The sequence then completes with the value back at its start.
    engine.Step(0.25);
    EXPECT_NEAR(value, 0.5f, 1e-4);
    engine.Step(0.25);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, KillingASequenceKillsItsTweens) {
    Sequence seq = Tweens::CreateSequence();
    seq.Append(FloatTo(1.0f, 1.0f));
    engine.Step(0.5);
    seq.Kill();
    engine.StepSeconds(1.0);
    // The child stays at 0.5: it neither jumps to its end nor goes on by itself in the world's
    // list once its sequence is gone.
    EXPECT_NEAR(value, 0.5f, 1e-4);
}

// Tweens inside a linked sequence may rely on the link alone: once it fails,
// none of them reads or writes its value again, even when the sequence is
// completed or killed with completion afterwards.
TEST_F(TweenTest, ALinkedSequenceStopsItsTweensQuietly) {
    for (bool completeAfter : {false, true}) {
        SCOPED_TRACE(completeAfter ? "completed afterwards" : "left running");
        bool alive = true;
        int reads = 0, writes = 0;
        // Reads are counted as well as writes, because a child that starts calls its getter before
        // it writes anything.
        auto getter = [&] {
            ++reads;
            return value;
        };
        auto setter = [&](float v) {
            ++writes;
            value = v;
        };
        value = 0.0f;
        Sequence seq = Tweens::CreateSequence();
        // The second tween starts at 0.2 s, after the check has begun to fail at 0.1 s, so
        // starting it by mistake would show as an extra read.
        seq.Append(Tweens::To(getter, setter, 1.0f, 0.2f)).Append(Tweens::To(getter, setter, 0.0f, 0.2f));
        seq.SetAlive([&] { return alive; }).OnComplete([&] { log.push_back("complete"); });
        engine.StepSeconds(0.1);
        // Without this the test could pass on a sequence that never ran at all.
        ASSERT_GT(writes, 0);
        alive = false;
        const int readsBefore = reads, writesBefore = writes;
        // Kill(true) would normally write the end values and run OnComplete. The failed check has
        // to win over the requested completion.
        if (completeAfter) seq.Kill(true);
        engine.StepSeconds(0.5);
        EXPECT_EQ(reads, readsBefore);
        EXPECT_EQ(writes, writesBefore);
        EXPECT_TRUE(log.empty());
        EXPECT_FALSE(seq.IsActive());
    }
}

// A link to an object (engine::Ref) and a check of the caller's replace each
// other: the one set last decides, and a link to an object already gone never runs.
TEST_F(TweenTest, TheLivenessSetLastDecides) {
    enum class Order { LinkOnly, LinkThenCheck, CheckThenLink, LinkToTheDestroyed };
    struct Case {
        const char* name;
        Order order;
        bool writesAfterDestroy;
        bool completes;
    };
    const Case cases[] = {
        {"link", Order::LinkOnly, false, false},
        {"link, then a check that holds", Order::LinkThenCheck, true, true},
        {"a check that fails, then the link", Order::CheckThenLink, false, false},
        {"link to an object already destroyed", Order::LinkToTheDestroyed, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create("linked");
        Ref<GameObject> ref(go);
        if (c.order == Order::LinkToTheDestroyed) {
            Destroy(go);
            // Destroy is deferred to a step, so the object must be stepped away before SetLink for
            // the link to meet a handle that is already empty.
            engine.Step();
        }
        value = 0.0f;
        int writes = 0, completes = 0;
        Tween t = Tweens::To([this] { return value; },
                             [&](float v) {
                                 ++writes;
                                 value = v;
                             },
                             1.0f, 1.0f)
                      .SetEase(Ease::Linear)
                      .OnComplete([&] { ++completes; });
        // The order of these three lines is what the cases differ in. In CheckThenLink the check
        // answers false, so writes seen while the object lives prove that the link replaced it.
        if (c.order == Order::CheckThenLink) t.SetAlive([] { return false; });
        t.SetLink(ref);
        if (c.order == Order::LinkThenCheck) t.SetAlive([] { return true; });
        engine.Step();  // the frame that makes a tween does not advance it
        engine.StepSeconds(0.3);
        if (c.order == Order::LinkToTheDestroyed) {
            EXPECT_EQ(writes, 0);
        } else {
            EXPECT_GT(writes, 0) << "runs while the object lives";
            Destroy(go);
            engine.Step();
        }
        // Counted after the step that carries out the destruction, so a write made during that
        // step is not mistaken for one made afterwards.
        const int writesBefore = writes;
        engine.StepSeconds(1.0);
        EXPECT_EQ(writes > writesBefore, c.writesAfterDestroy);
        EXPECT_EQ(completes, c.completes ? 1 : 0);
        // The exact comparison works because a linear run from 0 to 1 ends at 0 + (1 - 0) * 1,
        // while a tween stopped by the link is left near a third of the way.
        EXPECT_EQ(value == 1.0f, c.completes);
    }
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweens) {
    // Declared before it is assigned so that the callback can capture the variable by reference;
    // by the time the callback runs, it holds the handle.
    Tween first;
    first = FloatTo(1.0f, 0.1f).OnUpdate([&] {
        if (value > 0.5f) first.Kill();  // kills itself mid-step
    });
    // The outer call creates the inner one while the manager is walking its list, so the list has
    // to accept additions in mid-step. Both delays fit well within the 0.5 s below.
    Tween second = Tweens::DelayedCall(0.05f, [&] { Tweens::DelayedCall(0.05f, [&] { log.push_back("chained"); }); });
    engine.StepSeconds(0.5);
    EXPECT_LT(value, 1.0f);
    EXPECT_FALSE(first.IsActive());
    EXPECT_EQ(log, std::vector<std::string>{"chained"});
}

// A callback may drop the last handle of the very tween that runs it: the
// world's list lets go of killed tweens at once outside a step (KillAll), and
// the handle is the callback's to reset. The tween must live to the end of
// the call that ran the callback; the captured text is on the heap, so
// reaching freed memory shows under the sanitizers.
TEST_F(TweenTest, ACallbackMayDropTheLastHandleOfItsOwnTween) {
    struct Case {
        const char* name;
        bool sequence;                  // the handle is a sequence's, the callback its child's
        void (*finish)(Tween& handle);  // how the tween is made to end
        bool completes;                 // the callback is OnComplete (else OnKill)
    };
    const Case cases[] = {
        {"kill", false, [](Tween& t) { t.Kill(); }, false},
        {"kill and complete", false, [](Tween& t) { t.Kill(true); }, true},
        {"complete", false, [](Tween& t) { t.Complete(); }, true},
        {"complete a sequence", true, [](Tween& t) { t.Complete(); }, true},
        {"kill and complete a sequence", true, [](Tween& t) { t.Kill(true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> seen;
        Tween handle;
        const std::string text(64, 'x');
        // The text is captured by copy and so lives inside the callback that the node owns.
        // KillAll drops the list's hold and the assignment drops the handle's, which leaves the
        // running call as the one thing keeping node and callback alive.
        auto drop = [&handle, &seen, text] {
            seen.push_back(text);
            Tweens::KillAll();
            handle = Tween();
        };
        Tween inner = FloatTo(1.0f, 0.5f);
        if (c.completes) inner.OnComplete(drop);
        else inner.OnKill(drop);
        if (c.sequence) {
            // Keeping a Sequence in a plain Tween loses nothing: Sequence adds no data of its own,
            // and both hold the same shared node.
            handle = Tweens::CreateSequence().Append(inner);
        } else {
            handle = inner;
        }
        // The test's own handle must go as well, or it would keep the node alive and the callback
        // would not be dropping the last one.
        inner = Tween();
        engine.Step(0.1);
        // `finish` takes the handle by reference, so the callback empties the very object whose
        // Kill or Complete is still running.
        c.finish(handle);
        EXPECT_FALSE(handle);
        // One entry means the callback ran once, even though it calls KillAll while its own tween
        // is being ended.
        EXPECT_EQ(seen, std::vector<std::string>{text});
        engine.Step(0.1);
        EXPECT_EQ(Tweens::ActiveCount(), 0);
    }
}

TEST_F(TweenTest, AThrowingCallbackStopsOnlyItsTween) {
    // Created first, so that an exception escaping from this call would keep the tween after it
    // from moving.
    Tweens::DelayedCall(0.0f, [] { throw std::runtime_error("boom"); });
    FloatTo(1.0f, 0.1f);
    engine.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_TRUE(engine.Logs().Contains(base::LogLevel::Error, "boom"));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KillByTargetAndDestroyedTargetsDieQuietly) {
    GameObject* go = GameObject::Create("panel");
    Transform& t = go->transform();
    int completes = 0;
    DOScale(t, 2.0f, 1.0f).OnComplete([&] { ++completes; });
    DOMoveX(t, 5.0f, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(&t));
    engine.Step(0.5);
    // Both helpers set the transform as the target, so one call finds the two tweens. The kill
    // does not complete them, so `completes` stays 0.
    EXPECT_EQ(Tweens::Kill(&t), 2);
    EXPECT_FALSE(Tweens::IsTweening(&t));

    DOScale(t, 3.0f, 1.0f).OnComplete([&] { ++completes; });
    engine.Step();
    Destroy(go);
    engine.Step();  // deferred destroy happens here
    // Well past the 1 s length: a scale tween that had survived its object would have completed by
    // now. `t` refers to a destroyed transform from here on and must not be used.
    engine.StepSeconds(2.0);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, PunchScaleSwingsAndEndsAtTheStart) {
    Transform& t = GameObject::Create("button")->transform();
    Tween punch = DOPunchScale(t, Vector3(0.1f, 0.1f, 0.1f), 0.3f, 6, 1.0f).SetUpdate(Clock::Unscaled);
    engine.Step();
    float biggest = 1.0f, smallest = 1.0f;
    // 0.3 s is 18 frames: the one above and these 17. The last of them lands on the end, where the
    // scale must equal the start exactly and not merely come close.
    for (int i = 0; i < 17; ++i) {
        engine.Step();
        biggest = std::max(biggest, t.localScale().x);
        smallest = std::min(smallest, t.localScale().x);
    }
    EXPECT_GT(biggest, 1.03f);
    EXPECT_LT(smallest, 0.98f);  // elasticity 1 swings below too
    EXPECT_EQ(t.localScale(), Vector3::one());
    EXPECT_FALSE(punch.IsActive());

    // Completing a running punch puts the scale back at once.
    Tween again = DOPunchScale(t, Vector3(0.1f, 0.1f, 0.1f), 0.3f, 6, 1.0f);
    engine.StepFrames(4);
    EXPECT_NE(t.localScale(), Vector3::one());
    again.Kill(true);
    EXPECT_EQ(t.localScale(), Vector3::one());
}

TEST_F(TweenTest, JumpPeaksAtItsPowerAndLands) {
    Transform& t = GameObject::Create("coin")->transform();
    DOJump(t, Vector3(4, 0, 0), 2.0f, 1, 1.0f).SetEase(Ease::Linear);
    // With linear ease, half the time is half the way: x is 4 * 0.5 = 2 while y is at its peak,
    // the jump power of 2. Another ease would shift both figures.
    engine.Step(0.5);
    EXPECT_NEAR(t.position().x, 2.0f, 1e-4);
    EXPECT_NEAR(t.position().y, 2.0f, 1e-4);
    engine.Step(0.5);
    EXPECT_EQ(t.position(), Vector3(4, 0, 0));
}

TEST_F(TweenTest, ShakeReturnsToRestAndStaysNearIt) {
    Transform& t = GameObject::Create("camera")->transform();
    t.localPosition(Vector3(0, 0, -10));
    DOShakePosition(t, 0.2f, 0.35f, 6, 60.0f);
    float furthest = 0.0f;
    // 0.2 s is 12 frames, so 14 run past the end. The rest position is away from the origin, which
    // shows that the shake moves around the start value.
    for (int i = 0; i < 14; ++i) {
        engine.Step();
        furthest = std::max(furthest, Vector3::Distance(t.localPosition(), Vector3(0, 0, -10)));
    }
    EXPECT_GT(furthest, 0.0f);
    EXPECT_LE(furthest, 0.35f + 1e-4f);
    EXPECT_EQ(t.localPosition(), Vector3(0, 0, -10));
}

TEST(TweenWorldTest, HandlesKeptPastTheirWorldAreInert) {
    // Declared ahead of the world and the handle because the setter refers to it. The inner scope
    // destroys the world while `kept` still holds the node.
    float v = 0.0f;
    Tween kept;
    {
        Engine first;
        kept = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
        first.Step(0.5);
    }
    const float before = v;
    kept.Kill(true);  // must not jump the value of a world that is gone
    EXPECT_FLOAT_EQ(v, before);
    EXPECT_FALSE(kept.IsActive());
}

// A node that notes every body it applies and every callback it runs, and
// can be moved by the general walk alone.
struct NotingNode final : tween_detail::Node {
    std::vector<std::string>* notes = nullptr;
    void Body(int loopIndex, std::int64_t inLoop, bool forward) override {
        notes->push_back("body " + std::to_string(loopIndex) + " " + std::to_string(inLoop) + (forward ? " +" : " -"));
    }
    void Walk(std::int64_t pos) {
        // GotoGeneral expects a node already found alive, so this makes the same check that Goto
        // makes before its shortcut.
        if (!Dead()) GotoGeneral(pos);
    }
};

// The usual step is a shortcut through the general walk: over random delays,
// lengths, loops and positions, forward and back, both apply the same bodies
// and run the same callbacks, and leave the same state.
TEST(TweenStepTest, TheUsualStepMatchesTheGeneralWalk) {
    // A fixed seed repeats the same rounds on each run, so the round and step named in a failure
    // can be reached again.
    std::mt19937 rng(1234567);
    for (int round = 0; round < 400; ++round) {
        std::vector<std::string> quick, plain;
        NotingNode a, b;
        // About a third of the rounds have no delay and a fifth have zero length. With zero length
        // `pos - delay < duration` cannot hold, so Goto must take the general route too.
        const std::int64_t delay = rng() % 3 == 0 ? 0 : static_cast<std::int64_t>(rng() % 500);
        const std::int64_t duration = rng() % 5 == 0 ? 0 : static_cast<std::int64_t>(1 + rng() % 1000);
        const int loops = static_cast<int>(rng() % 4) - 1;  // -1 (endless) to 2
        const auto type = static_cast<LoopType>(rng() % 3);
        // Both nodes get the same settings but separate note lists. They live on the stack, with
        // no world or handle involved.
        for (auto* n : {&a, &b}) {
            n->notes = n == &a ? &quick : &plain;
            n->delay = delay;
            n->duration = duration;
            n->loops = loops;
            n->loopType = type;
            for (auto e : {tween_detail::Node::kStart, tween_detail::Node::kUpdate, tween_detail::Node::kStepComplete,
                           tween_detail::Node::kComplete})
                n->On(e) = [n, e] { n->notes->push_back("event " + std::to_string(e)); };
        }
        std::int64_t pos = 0;
        for (int step = 0; step < 30; ++step) {
            // Three moves in four go forward by 0 to 399; the fourth subtracts 500 and so goes
            // back by 101 to 500, held at 0. From 300, a draw of 150 with the subtraction gives
            // -50 and becomes 0.
            pos = std::max<std::int64_t>(0, pos + static_cast<std::int64_t>(rng() % 400) - (rng() % 4 == 0 ? 500 : 0));
            a.Goto(pos);
            b.Walk(pos);
            // ASSERT ends the test at the first difference, since each later step builds on the
            // state left by this one.
            ASSERT_EQ(quick, plain) << "round " << round << " step " << step;
            ASSERT_EQ(a.position, b.position);
            ASSERT_EQ(a.currentLoop, b.currentLoop);
            ASSERT_EQ(a.completedLoops, b.completedLoops);
            ASSERT_EQ(a.completed, b.completed);
            ASSERT_EQ(a.started, b.started);
        }
    }
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum itself, so a curve added later is covered without a change here. A curve that
    // missed 1 at the end would leave finished tweens off their end value.
    for (auto ease : base::EnumValues<Ease>()) {
        SCOPED_TRACE(base::EnumName(ease));
        EXPECT_FLOAT_EQ(EaseEvaluate(ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(EaseEvaluate(ease, 1.0f), 1.0f);
    }
}

TEST(EaseTest, ShapesAtTheMiddle) {
    EXPECT_FLOAT_EQ(EaseEvaluate(Ease::Linear, 0.25f), 0.25f);
    // InQuad is 0.5 squared, OutQuad is 1 - 0.5 squared, and OutCubic below is 1 - 0.5 cubed =
    // 0.875. The sine curves get a small tolerance for rounding.
    EXPECT_FLOAT_EQ(EaseEvaluate(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(EaseEvaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_NEAR(EaseEvaluate(Ease::InOutSine, 0.5f), 0.5f, 1e-6);
    EXPECT_NEAR(EaseEvaluate(Ease::OutSine, 0.5f), 0.70710677f, 1e-6);
    EXPECT_FLOAT_EQ(EaseEvaluate(Ease::OutCubic, 0.5f), 0.875f);
    // Back curves leave the range 0 to 1 on purpose, so a setter can receive values beyond the
    // start or the end in mid-run.
    EXPECT_GT(EaseEvaluate(Ease::OutBack, 0.7f), 1.0f);  // overshoots
    EXPECT_LT(EaseEvaluate(Ease::InBack, 0.2f), 0.0f);
}

}  // namespace
}  // namespace engine
