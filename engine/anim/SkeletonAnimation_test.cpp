/*
 * Checks playback at two levels. The fixture tests run a whole engine with a scene object and
 * compare logged events, stamped with the frame number, against frames worked out from the clip
 * times at 60 frames a second. The randomised test drives an animation state directly and compares
 * it with PlainTrack, a simple model that takes no shortcut, so a step wrongly treated as quiet
 * shows up as a missing entry. The last test covers the reading and tidying of skeleton documents.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {
namespace {

// START is listed last although its time is 0, so tests that see it fire first also rely on the
// sorting in AddAnimation. HIT leaves out its loop flag, which then reads as false.
std::shared_ptr<SkeletonData> MinerData() {
    return SkeletonData::FromJson(nlohmann::json::parse(R"({
        "name": "miner", "skins": ["gold"],
        "animations": [
            {"name": "Miners_MINE", "duration": 1.0, "loop": true, "events": [{"name": "MINE", "time": 0.5}]},
            {"name": "HIT", "duration": 0.6, "events": [{"name": "HIT", "time": 0.2}, {"name": "HIT", "time": 0.4},
                                                         {"name": "START", "time": 0}]},
            {"name": "IDLE", "duration": 2.0, "loop": true}
        ]})"));
}

class SkeletonTest : public ::testing::Test {
public:
    // Declared before the objects, since members are initialised in this order and the skeleton's
    // constructor asks the world for its animator.
    Engine engine;
    GameObject* go = GameObject::Create("miner");
    SkeletonAnimation* skeleton = go->AddComponent<SkeletonAnimation>(MinerData());
    std::vector<std::string> log;

    // Both handlers write to one log, so its order also shows whether an event came before or
    // after a completion.
    void SetUp() override {
        skeleton->AnimationState()->Event.Connect([this](TrackEntry& entry, const AnimationEvent& e) {
            log.push_back(e.name + "@" + std::to_string(Time::frameCount()) + ":" + entry.AnimationName());
        });
        skeleton->AnimationState()->Complete.Connect([this](TrackEntry& entry) {
            log.push_back("complete@" + std::to_string(Time::frameCount()) + ":" + entry.AnimationName());
        });
    }
};

// The clip lasts 1 s, or 60 frames, with its beat at 0.5 s: over 120 frames the beats fall on 30
// and 90 and the loop ends on 60 and 120.
TEST_F(SkeletonTest, LoopingEventsAndCompletionsFollowGameTimeAndTimeScale) {
    skeleton->AnimationState()->SetAnimation(0, "Miners_MINE", true);
    engine.StepSeconds(2.0);
    EXPECT_EQ(log, (std::vector<std::string>{"MINE@30:Miners_MINE", "complete@60:Miners_MINE", "MINE@90:Miners_MINE",
                                             "complete@120:Miners_MINE"}));
    log.clear();
    skeleton->timeScale = 2.0f;  // twice as fast: a beat every half second
    engine.StepSeconds(1.0);
    // One second of game time now moves the clip by two, which is two loops with a beat and a
    // completion each.
    EXPECT_EQ(log.size(), 4u);
    log.clear();
    Time::timeScale(0.0f);  // paused game: no beats
    engine.StepSeconds(1.0);
    EXPECT_TRUE(log.empty());
    Time::timeScale(1.0f);
    go->SetActive(false);  // hidden skeleton does not run either
    engine.StepSeconds(1.0);
    EXPECT_TRUE(log.empty());
}

// At 60 frames a second 0.2, 0.4 and 0.6 s are frames 12, 24 and 36. START at time 0 belongs to
// the first step, hence frame 1. The remaining 84 frames add nothing to the log, and the position
// stays at the clip's end.
TEST_F(SkeletonTest, OneShotFiresItsEventsCompletesOnceAndHolds) {
    auto entry = skeleton->AnimationState()->SetAnimation(0, "HIT", false);
    int entryCompletes = 0;
    entry->Complete.Connect([&](TrackEntry&) { ++entryCompletes; });
    engine.StepSeconds(2.0);
    EXPECT_EQ(log, (std::vector<std::string>{"START@1:HIT", "HIT@12:HIT", "HIT@24:HIT", "complete@36:HIT"}));
    EXPECT_EQ(entryCompletes, 1);
    EXPECT_TRUE(entry->IsComplete());
    EXPECT_FLOAT_EQ(entry->AnimationTime(), 0.6f);
}

TEST_F(SkeletonTest, ReplacedEntryNeverCompletesAndHandlersMaySwitchAnimations) {
    auto* state = skeleton->AnimationState();
    auto first = state->SetAnimation(0, "HIT", false);
    int firstCompletes = 0;
    auto connection = first->Complete.Connect([&](TrackEntry&) { ++firstCompletes; });
    int interrupts = 0;
    first->Interrupt.Connect([&](TrackEntry&) { ++interrupts; });
    // Six frames are 0.1 s, well before the clip's end at 0.6 s, so the entry is replaced while
    // still unfinished.
    engine.StepFrames(6);
    state->SetAnimation(0, "IDLE", true);
    engine.StepSeconds(1.0);
    EXPECT_EQ(firstCompletes, 0);
    EXPECT_EQ(interrupts, 1);
    first->Complete.Disconnect(connection);

    // The pet's pattern: play "HIT" once, loop "IDLE" from its completion.
    auto hit = state->SetAnimation(0, "HIT", false);
    // The handler replaces the very entry whose completion is being raised, so the state has to
    // cope with a track changing under it in the middle of a step.
    hit->Complete.Connect([state](TrackEntry&) { state->SetAnimation(0, "IDLE", true); });
    engine.StepSeconds(1.0);
    EXPECT_EQ(state->GetCurrent(0)->AnimationName(), "IDLE");
    // HIT, IDLE, HIT and the IDLE set by the handler make four records, which shows that calls
    // from inside a handler are recorded too.
    ASSERT_GE(skeleton->played.size(), 4u);
    EXPECT_EQ(skeleton->played.back().name, "IDLE");
    EXPECT_TRUE(skeleton->played.back().loop);
}

// Whatever replaces or clears the first track, a step moves the entry playing
// there now and none it held before.
TEST_F(SkeletonTest, AStepMovesTheEntriesPlayingNowAndNoneReplacedOrCleared) {
    auto* state = skeleton->AnimationState();
    // Runs three frames and tells, entry by entry, whether its track time changed. The shared
    // pointers keep replaced entries alive, so their times can still be read.
    auto moved = [&](const std::vector<std::shared_ptr<TrackEntry>>& entries) {
        std::vector<double> before;
        for (auto& e : entries) before.push_back(e->TrackTime());
        engine.StepFrames(3);
        std::vector<bool> moves;
        for (std::size_t i = 0; i < entries.size(); ++i) moves.push_back(entries[i]->TrackTime() != before[i]);
        return moves;
    };
    auto idle = state->SetAnimation(0, "IDLE", true);
    EXPECT_EQ(moved({idle}), (std::vector<bool>{true}));
    auto mine = state->SetAnimation(0, "Miners_MINE", true);
    EXPECT_EQ(moved({idle, mine}), (std::vector<bool>{false, true}));
    state->ClearTrack(0);
    EXPECT_EQ(moved({mine}), (std::vector<bool>{false}));
    // Track 0 is empty here while track 1 plays, so a step must pass over the missing first entry
    // and still reach the second.
    auto second = state->SetAnimation(1, "IDLE", true);
    EXPECT_EQ(moved({mine, second}), (std::vector<bool>{false, true}));
    auto first = state->SetAnimation(0, "IDLE", true);
    EXPECT_EQ(moved({first, second}), (std::vector<bool>{true, true}));
    // Replaced from a handler in the middle of a step.
    auto hit = state->SetAnimation(0, "HIT", false);
    std::shared_ptr<TrackEntry> after;
    // START fires in the first step, so a single frame is enough to have the entry replaced from
    // within its own event. Afterwards `hit` must stand still while its successor and track 1 move
    // on.
    hit->Event.Connect([&](TrackEntry&, const AnimationEvent& e) {
        if (e.name == "START") after = state->SetAnimation(0, "Miners_MINE", true);
    });
    engine.Step();
    ASSERT_TRUE(after);
    EXPECT_EQ(moved({hit, after, second}), (std::vector<bool>{false, true, true}));
    state->ClearTracks();
    EXPECT_EQ(moved({after, second}), (std::vector<bool>{false, false}));
}

// A failed SetAnimation leaves the track empty and logs an error, whereas a failed SetSkin still
// records the name it was given.
TEST_F(SkeletonTest, MissingDataAnimationsAndSkins) {
    EXPECT_EQ(skeleton->AnimationState()->SetAnimation(0, "Nope", true), nullptr);
    EXPECT_TRUE(engine.Logs().Contains(base::LogLevel::Error, "Animation not found: Nope"));
    EXPECT_EQ(skeleton->AnimationState()->GetCurrent(0), nullptr);

    EXPECT_TRUE(skeleton->SetSkin("gold"));
    EXPECT_FALSE(skeleton->SetSkin("silver"));
    EXPECT_EQ(skeleton->skinName(), "silver");

    // Made without data, so it has no state and is never put on the animator's list.
    auto* bare = GameObject::Create("bare")->AddComponent<SkeletonGraphic>();
    EXPECT_EQ(bare->AnimationState(), nullptr);
    engine.Step();  // an empty skeleton is simply skipped
}

TEST_F(SkeletonTest, ASkeletonSwitchedOnByAHandlerMovesInTheSameStepWhenItsTurnIsStillToCome) {
    skeleton->AnimationState()->SetAnimation(0, "Miners_MINE", true);
    // Made after the miner, so its turn in a step comes after the miner's.
    auto* later = GameObject::Create("later")->AddComponent<SkeletonAnimation>(MinerData());
    later->AnimationState()->SetAnimation(0, "IDLE", true);
    later->gameObject()->SetActive(false);
    skeleton->AnimationState()->Event.Connect([&](TrackEntry&, const AnimationEvent&) { later->gameObject()->SetActive(true); });
    // The beat is due on frame 30, so 29 frames stop just short of it and the hidden skeleton has
    // not moved yet.
    engine.StepFrames(29);
    EXPECT_EQ(later->AnimationState()->GetCurrent(0)->TrackTime(), 0.0);
    // The miner's handler adds `later` to the live list during the step. The animator notices the
    // edit, looks for the next id above the miner's and finds `later`, so it moves in this same
    // frame.
    engine.Step();  // the MINE beat
    ASSERT_EQ(log, (std::vector<std::string>{"MINE@30:Miners_MINE"}));
    EXPECT_GT(later->AnimationState()->GetCurrent(0)->TrackTime(), 0.0);
    // Switched off again it holds where it is.
    later->gameObject()->SetActive(false);
    const double held = later->AnimationState()->GetCurrent(0)->TrackTime();
    engine.StepFrames(10);
    EXPECT_EQ(later->AnimationState()->GetCurrent(0)->TrackTime(), held);
}

namespace {

// One track as a plain walk over every loop each step touches: what a step
// fires, with nothing skipped.
struct PlainTrack {
    // Refers to the clip stored in the data rather than a copy, so the data must outlive the model
    // and events come in the stored, sorted order.
    const AnimationClip& clip;
    double time = 0.0;
    bool advanced = false;
    int completions = 0;

    // Rounds to whole microseconds: 0.6f is slightly more than 0.6, yet gives exactly 600000.
    // Without this, steps meant to end on an event could miss it by a fraction.
    static double Micros(float seconds) { return static_cast<double>(std::llround(static_cast<double>(seconds) * 1e6)); }

    void Step(double delta, bool loop, std::vector<std::string>& log) {
        // Before the first step the previous time counts as -1, so an event at 0 passes the strict
        // `> t0` test once and is not taken again by the next step.
        const double t0 = advanced ? time : -1.0;
        const double t1 = time + delta;
        time = t1;
        advanced = true;
        const double length = Micros(clip.duration);
        auto fire = [&](const std::string& what) { log.push_back(what); };
        if (!loop) {
            // The time above has already moved, so a finished clip goes on counting track time but
            // fires nothing. Completions made while looping count as well: switching the loop flag
            // off after one silences the track.
            if (completions > 0) return;
            for (auto& e : clip.events)
                if (Micros(e.time) > t0 && Micros(e.time) <= t1) fire(e.name);
            if (t1 >= length) {
                ++completions;
                fire("complete");
            }
            return;
        }
        // A looping clip of no length fires everything once per step; this also keeps the division
        // below away from zero.
        if (length <= 0.0) {
            for (auto& e : clip.events) fire(e.name);
            ++completions;
            fire("complete");
            return;
        }
        // Starts at the loop holding the previous time and visits each one begun by the new time.
        // With a length of 50000, going from 40000 to 120000 visits k = 0, 1 and 2 and completes
        // at 50000 and 100000. Events come before their own loop's end, so one at the clip's end
        // fires before the completion and one at 0 of the next loop after it.
        for (double k = std::max(0.0, std::floor(t0 / length)); k * length <= t1; k += 1.0) {
            for (auto& e : clip.events)
                if (k * length + Micros(e.time) > t0 && k * length + Micros(e.time) <= t1) fire(e.name);
            if ((k + 1) * length > t0 && (k + 1) * length <= t1) {
                ++completions;
                fire("complete");
            }
        }
    }
};

// A small generator of our own, so the cases are the same with any standard library.
struct Draw {
    std::uint32_t state;
    std::uint32_t Next() {
        state = state * 1664525u + 1013904223u;
        // Drops the low eight bits, leaving a 24-bit value; divided by 2^24 in Unit it gives a
        // number from 0 up to but not including 1.
        return state >> 8;
    }
    double Unit() { return static_cast<double>(Next()) / static_cast<double>(1u << 24); }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
};

}  // namespace

// Each seed builds one random clip and plays it for 400 steps through both the state and the
// model. The seed fixes every draw, so a failure can be repeated from the number in the trace.
TEST(AnimationStateTest, StepsThatOnlyMoveTheTimeFireWhatAPlainWalkOfEveryStepFires) {
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        Draw draw{seed};
        auto data = std::make_shared<SkeletonData>();
        AnimationClip clip;
        clip.name = "clip";
        // Zero and one millisecond are shorter than a frame: a first step of 16667 microseconds
        // passes 16 loop ends of the 0.001 s clip.
        const float durations[] = {0.0f, 0.001f, 0.05f, 0.6f, 1.0f, 2.5f};
        clip.duration = durations[draw.Below(6)];
        const int events = draw.Below(4);
        for (int i = 0; i < events; ++i) {
            // About a quarter of the events are put exactly at the start or the end, where an
            // event and a loop boundary share the same time.
            const float at = draw.Below(4) == 0 ? (draw.Below(2) ? 0.0f : clip.duration)
                                                : static_cast<float>(draw.Unit() * clip.duration);
            clip.events.push_back({"e" + std::to_string(i), at});
        }
        clip.loop = draw.Below(3) != 0;
        data->AddAnimation(clip);
        AnimationState state(data);
        auto entry = state.SetAnimation(0, "clip", clip.loop);
        std::vector<std::string> got, expected;
        entry->Event.Connect([&](TrackEntry&, const AnimationEvent& e) { got.push_back(e.name); });
        entry->Complete.Connect([&](TrackEntry&) { got.push_back("complete"); });
        PlainTrack plain{*data->FindAnimation("clip")};
        for (int step = 0; step < 400; ++step) {
            // Frame-sized steps mostly, with slowed, sped-up and odd-sized ones, and the loop flag switched now and then.
            // Frame-sized steps mostly, with slowed, sped-up and odd-sized ones,
            // steps that end exactly on (or a hair off) the next event or loop
            // end, and the loop flag switched now and then.
            double delta = 16667;
            switch (draw.Below(10)) {
                case 0: delta = draw.Unit() * 2e5; break;
                case 1: delta = draw.Unit() * 10; break;
                // The new scale stays for later steps until it is drawn again or case 4 sets it
                // back to 1.
                case 2: entry->TimeScale = static_cast<float>(draw.Unit() * 3); break;
                case 3:
                    if (draw.Below(10) == 0) entry->Loop = !entry->Loop;
                    break;
                // Aims at the nearest event or loop end ahead. With a length of 50000, time 60000
                // and an event at 20000, the loop end is at 100000 and the event at 70000, so the
                // step is 10000, then shifted by -0.5, 0 or 0.5. The scale is set to 1 so that the
                // step lands where it was aimed. For a clip of no length the result can be
                // negative, which both sides ignore.
                case 4: {
                    const double length = PlainTrack::Micros(clip.duration);
                    double next = length > 0 ? (std::floor(plain.time / length) + 1) * length : 1;
                    for (auto& e : clip.events) {
                        const double at = std::floor(plain.time / std::max(length, 1.0)) * length + PlainTrack::Micros(e.time);
                        if (at > plain.time) next = std::min(next, at);
                    }
                    entry->TimeScale = 1;
                    delta = next - plain.time + (draw.Below(3) - 1) * draw.Below(2) * 0.5;
                    break;
                }
                default: break;
            }
            const double d = delta * entry->TimeScale;
            state.UpdateMicros(delta);
            // UpdateMicros ignores steps that are not positive, so the model must not take them
            // either: its first step would otherwise use up the events at 0.
            if (d > 0.0) plain.Step(d, entry->Loop, expected);
            // Compared after every step, so a failure names the step where the two first part.
            ASSERT_EQ(got, expected) << "step " << step;
        }
        // Exact equality is intended: both sides add the same doubles in the same order, whether
        // or not a step was quiet.
        EXPECT_EQ(entry->TrackTime(), plain.time / 1e6);
    }
}

// In turn: a document that is not an object, a clip without a name, a negative duration and an
// event without a name.
TEST(SkeletonDataTest, MalformedDocumentsAreRefused) {
    for (const char* text : {R"([])", R"({"animations": [{"duration": 1}]})",
                             R"({"animations": [{"name": "A", "duration": -1}]})",
                             R"({"animations": [{"name": "A", "events": [{"time": 0.1}]}]})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(SkeletonData::FromJson(nlohmann::json::parse(text)), base::ArgumentException);
    }
    // LATE lies past the end of a one-second clip and is listed first, so this checks both that it
    // is pulled back to 1 and that E at 0.2 moves ahead of it.
    auto data = SkeletonData::FromJson(nlohmann::json::parse(
        R"({"animations": [{"name": "A", "duration": 1, "events": [{"name": "LATE", "time": 5}, {"name": "E", "time": 0.2}]}]})"));
    const AnimationClip* clip = data->FindAnimation("A");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->events.front().name, "E");        // sorted by time
    EXPECT_FLOAT_EQ(clip->events.back().time, 1.0f);  // clamped to the end
}

}  // namespace
}  // namespace engine
