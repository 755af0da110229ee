#include "engine/anim/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Log.h"

namespace engine {

TrackEntry::TrackEntry(const AnimationClip& clip, int trackIndex, bool loop)
    : Loop(loop), _clip(&clip), _trackIndex(trackIndex) {}

namespace {
// Times are compared in microseconds: frame deltas are whole microseconds, so sums stay exact.
double Micros(float seconds) { return static_cast<double>(std::llround(static_cast<double>(seconds) * 1e6)); }
}  // namespace

double TrackEntry::TrackTime() const { return _trackTime / 1e6; }

float TrackEntry::AnimationTime() const {
    const double d = Micros(_clip->duration);
    if (d <= 0.0) return 0.0f;
    if (Loop) return static_cast<float>(std::fmod(_trackTime, d) / 1e6);
    return static_cast<float>((_trackTime < d ? _trackTime : d) / 1e6);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
    if (!_data) _data = std::make_shared<SkeletonData>();
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int trackIndex, const std::string& animationName, bool loop) {
    const AnimationClip* clip = _data->FindAnimation(animationName);
    if (!clip || trackIndex < 0) {
        base::LogError("[AnimationState] Animation not found: " + animationName +
                       (_data->name.empty() ? std::string() : " (skeleton " + _data->name + ")"));
        return nullptr;
    }
    if (static_cast<size_t>(trackIndex) >= _tracks.size()) {
        const bool first = _tracks.empty();
        _tracks.resize(trackIndex + 1);
        if (first && _tracksBegun) _tracksBegun();
    }
    auto previous = _tracks[trackIndex];
    auto entry = std::make_shared<TrackEntry>(*clip, trackIndex, loop);
    Place(static_cast<size_t>(trackIndex), entry);
    if (previous) {
        previous->Interrupt(*previous);
        Interrupt(*previous);
        previous->End(*previous);
        End(*previous);
    }
    if (Current(entry)) {
        entry->Start(*entry);
        Start(*entry);
    }
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int trackIndex, const std::string& animationName) {
    const AnimationClip* clip = _data->FindAnimation(animationName);
    return SetAnimation(trackIndex, animationName, clip ? clip->loop : false);
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int trackIndex) const {
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= _tracks.size()) return nullptr;
    return _tracks[trackIndex];
}

void AnimationState::ClearTrack(int trackIndex) {
    auto entry = GetCurrent(trackIndex);
    if (!entry) return;
    Place(static_cast<size_t>(trackIndex), nullptr);
    entry->End(*entry);
    End(*entry);
}

void AnimationState::ClearTracks() {
    for (size_t i = 0; i < _tracks.size(); ++i) ClearTrack(static_cast<int>(i));
}

bool AnimationState::Current(const std::shared_ptr<TrackEntry>& entry) const {
    auto index = static_cast<size_t>(entry->_trackIndex);
    return index < _tracks.size() && _tracks[index] == entry;
}

void AnimationState::Update(double deltaSeconds) { UpdateMicros(std::round(deltaSeconds * 1e6)); }

void AnimationState::AdvanceTrack(size_t index, double delta) {
    // Handlers may replace the track: the entry is held while they run.
    auto entry = _tracks[index];
    Advance(entry, delta);
}

void AnimationState::FireEvent(const std::shared_ptr<TrackEntry>& entry, const AnimationEventData& data) {
    AnimationEvent e;
    e.data = &data;
    e.name = data.name;
    e.time = data.time;
    e.intValue = data.intValue;
    e.floatValue = data.floatValue;
    e.stringValue = data.stringValue;
    entry->Event(*entry, e);
    if (Current(entry)) Event(*entry, e);
}

void AnimationState::FireComplete(const std::shared_ptr<TrackEntry>& entry) {
    ++entry->_completions;
    entry->Complete(*entry);
    if (Current(entry)) Complete(*entry);
}

void AnimationState::Advance(const std::shared_ptr<TrackEntry>& entry, double delta) {
    FireDue(entry, delta);
    NoteQuietSpan(*entry);
}

// Where the next step from the track time would first find something to fire,
// found the way FireDue's own walk finds it. Clips do not change while they play.
void AnimationState::NoteQuietSpan(TrackEntry& entry) {
    const AnimationClip& clip = *entry._clip;
    const double t = entry._trackTime;
    const double length = Micros(clip.duration);
    entry._quietLoop = entry.Loop;
    double until = std::numeric_limits<double>::infinity();
    if (!entry.Loop) {
        if (entry._completions == 0) {
            until = length;
            for (auto& e : clip.events) {
                const double at = Micros(e.time);
                if (at > t) until = std::min(until, at);
            }
        }
    } else if (length > 0.0) {
        // The next step walks the loops from this one on. A time a hair below a
        // loop's end may have its quotient rounded up to the next loop, so the
        // span stops short of the end by more than any such rounding.
        const double k = std::max(0.0, std::floor(t / length));
        const double start = k * length;
        if (start <= t) {
            until = (start + length) * (1.0 - 1e-12);
            for (auto& e : clip.events) {
                const double at = start + Micros(e.time);
                if (at > t) until = std::min(until, at);
            }
        } else {
            until = -std::numeric_limits<double>::infinity();
        }
    } else {
        until = -std::numeric_limits<double>::infinity();  // fires on every step
    }
    entry._quietUntil = until;
}

void AnimationState::FireDue(const std::shared_ptr<TrackEntry>& entry, double delta) {
    const AnimationClip& clip = *entry->_clip;
    // Events fire when the time reaches them: after the previous time, up to and including the new
    // one. The first step also takes events at time 0.
    const double t0 = entry->_advanced ? entry->_trackTime : -1.0;
    const double t1 = entry->_trackTime + delta;
    entry->_trackTime = t1;
    entry->_advanced = true;
    const double length = Micros(clip.duration);

    if (!entry->Loop) {
        if (entry->_completions > 0) return;  // holds its last pose
        for (auto& e : clip.events) {
            const double at = Micros(e.time);
            if (at > t0 && at <= t1) {
                FireEvent(entry, e);
                if (!Current(entry)) return;
            }
        }
        if (t1 >= length) FireComplete(entry);
        return;
    }

    if (length <= 0.0) {
        for (auto& e : clip.events) {
            FireEvent(entry, e);
            if (!Current(entry)) return;
        }
        FireComplete(entry);
        return;
    }
    for (double k = std::max(0.0, std::floor(t0 / length)); k * length <= t1; k += 1.0) {
        const double start = k * length;
        for (auto& e : clip.events) {
            const double at = start + Micros(e.time);
            if (at > t0 && at <= t1) {
                FireEvent(entry, e);
                if (!Current(entry)) return;
            }
        }
        const double boundary = start + length;
        if (boundary > t0 && boundary <= t1) {
            FireComplete(entry);
            if (!Current(entry)) return;
        }
    }
}

}  // namespace engine
