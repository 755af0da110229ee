#pragma once
// Playback of a skeleton's clips on numbered tracks. Setting an animation on a
// track replaces what played there (the old entry gets Interrupt and End and
// never completes). Advancing fires, in time order, the clip's events that the
// time passed and Complete at the end of every loop; a clip that does not loop completes once and then holds.
// An event fires in the step whose time reaches it (after the previous time,
// up to and including the new one); the first step also takes events at 0.
// Entry handlers run before the state's own handlers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Signal.h"
#include "engine/anim/SkeletonData.h"

namespace engine {

struct AnimationEvent {
    const AnimationEventData* data = nullptr;
    std::string name;
    float time = 0.0f;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

class TrackEntry {
public:
    TrackEntry(const AnimationClip& clip, int trackIndex, bool loop);

    const AnimationClip& Animation() const { return *_clip; }
    const std::string& AnimationName() const { return _clip->name; }
    int TrackIndex() const { return _trackIndex; }
    // Time since the entry started, scaled; grows past the clip's length for loops.
    double TrackTime() const;
    // Position inside the clip.
    float AnimationTime() const;
    bool IsComplete() const { return _completions > 0; }
    int CompletionCount() const { return _completions; }

    bool Loop;
    float TimeScale = 1.0f;

private:
    // What a quiet step reads and writes, beside the two above: a frame's step
    // then touches one line of the entry.
    double _trackTime = 0.0;  // microseconds
    bool _advanced = false;
    // A step from the track time that ends before `_quietUntil` passes no event,
    // loop end or completion, as long as the loop flag is still `_quietLoop`:
    // most frames of a clip only move its time.
    bool _quietLoop = false;
    double _quietUntil = 0.0;

public:
    base::Signal<TrackEntry&> Start;
    base::Signal<TrackEntry&> Interrupt;
    base::Signal<TrackEntry&> End;
    base::Signal<TrackEntry&> Complete;
    base::Signal<TrackEntry&, const AnimationEvent&> Event;

private:
    friend class AnimationState;
    // Advances by `delta` and returns true when that step provably fires nothing.
    bool AdvanceQuietly(double delta) {
        const double t1 = _trackTime + delta;
        if (!_advanced || Loop != _quietLoop || !(t1 < _quietUntil)) return false;
        _trackTime = t1;
        return true;
    }

    const AnimationClip* _clip;
    int _trackIndex;
    int _completions = 0;
};

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& Data() const { return *_data; }

    // Starts `animationName` on `trackIndex`. An unknown name (or a negative track) logs an
    // error and returns null, leaving the track as it was.
    std::shared_ptr<TrackEntry> SetAnimation(int trackIndex, const std::string& animationName, bool loop);
    // Uses the clip's authored loop flag.
    std::shared_ptr<TrackEntry> SetAnimation(int trackIndex, const std::string& animationName);
    std::shared_ptr<TrackEntry> GetCurrent(int trackIndex) const;
    void ClearTrack(int trackIndex);
    void ClearTracks();

    // Advances every track by `deltaSeconds` x TimeScale x the entry's TimeScale.
    void Update(double deltaSeconds);
    // Inline: every skeleton calls it every frame, and on most frames each track
    // only moves its time.
    void UpdateMicros(double deltaMicros) {
        if (!(deltaMicros > 0.0)) return;
        const double scaled = deltaMicros * TimeScale;
        for (size_t i = 0; i < _tracks.size(); ++i) {
            TrackEntry* e = i == 0 ? _track0 : _tracks[i].get();
            if (!e) continue;
            const double d = scaled * e->TimeScale;
            if (!(d > 0.0) || e->AdvanceQuietly(d)) continue;
            AdvanceTrack(i, d);
        }
    }
    // Counted only; nothing is posed headless.
    void Apply() { ++applyCount; }

    float TimeScale = 1.0f;
    int applyCount = 0;

private:
    // Beside the time scale: these are what every frame's step reads. The
    // entry of the first track, the only one most skeletons play, is kept
    // here too, so a step does not open the list's own allocation for it.
    TrackEntry* _track0 = nullptr;
    std::vector<std::shared_ptr<TrackEntry>> _tracks;

public:
    base::Signal<TrackEntry&> Start;
    base::Signal<TrackEntry&> Interrupt;
    base::Signal<TrackEntry&> End;
    base::Signal<TrackEntry&> Complete;
    base::Signal<TrackEntry&, const AnimationEvent&> Event;

private:
    friend class SkeletonAnimation;
    // Every change of a track goes through here, which keeps _track0 in step.
    void Place(size_t index, std::shared_ptr<TrackEntry> entry) {
        _tracks[index] = std::move(entry);
        if (index == 0) _track0 = _tracks[0].get();
    }
    void AdvanceTrack(size_t index, double delta);
    void Advance(const std::shared_ptr<TrackEntry>& entry, double delta);
    void FireDue(const std::shared_ptr<TrackEntry>& entry, double delta);
    static void NoteQuietSpan(TrackEntry& entry);
    bool Current(const std::shared_ptr<TrackEntry>& entry) const;
    void FireEvent(const std::shared_ptr<TrackEntry>& entry, const AnimationEventData& data);
    void FireComplete(const std::shared_ptr<TrackEntry>& entry);

    std::shared_ptr<const SkeletonData> _data;
    // Told when the first track is made: a state without tracks has nothing to
    // advance, so its skeleton is not stepped until then.
    std::function<void()> _tracksBegun;
};

}  // namespace engine
