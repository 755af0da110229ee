/*
 * Moves skeletons by game time and keeps the list of those worth moving. Once a frame the animator
 * turns the clock's advance into a delta and passes it to each listed skeleton, which scales it
 * and hands it to its animation state. A skeleton is listed while it is live and its state has a
 * track; each change of either ends in Relist, which has the animator insert or erase the entry.
 * The list stays sorted by instance id, which lets a step survive edits made by handlers while it
 * runs.
 */
#include "engine/anim/SkeletonAnimation.h"

#include "base/History.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/Engine.h"

namespace engine {

SkeletonAnimation::SkeletonAnimation() : _animator(&World().Service<SkeletonAnimator>()) { _animator->Register(this); }

SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data) : SkeletonAnimation() {
    SetSkeletonData(std::move(data));
}

// The animator is a service of the world, which outlives every object in it.
SkeletonAnimation::~SkeletonAnimation() { _animator->Unregister(this); }

// The flag is cleared first, so a later Relist, say from new data, cannot list the skeleton again.
// The destructor's second Unregister then finds nothing and changes nothing.
void SkeletonAnimation::OnDestroy() {
    _liveNow = false;
    _animator->Unregister(this);
}

void SkeletonAnimation::LiveChanged(bool live) {
    _liveNow = live;
    Relist();
}

void SkeletonAnimation::Relist() { _animator->SetLive(this, _liveNow && _state && !_state->_tracks.empty()); }

// A new state has no tracks and fresh signals, so the hooks are connected again and Relist drops
// the skeleton until an animation is set.
void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    _data = std::move(data);
    if (_data)
        _state.emplace(_data);
    else
        _state.reset();
    Hook();
    Relist();
}

void SkeletonAnimation::Hook() {
    if (!_state) return;
    _state->_tracksBegun = [this] { Relist(); };
    _state->Start.Connect([this](TrackEntry& entry) {
        base::AppendBounded(played, Played{entry.TrackIndex(), entry.AnimationName(), entry.Loop});
    });
}

bool SkeletonAnimation::SetSkin(const std::string& skinName) {
    _skin = skinName;
    if (_data && !_data->HasSkin(skinName)) {
        base::LogWarning("[SkeletonAnimation] Skin not found: " + skinName);
        return false;
    }
    return true;
}

void SkeletonAnimation::Advance(std::int64_t gameDeltaMicros) {
    if (_state) AdvanceListed(gameDeltaMicros);
}

SkeletonAnimator::SkeletonAnimator(Engine& engine) : _lastGame(Time::timeMicros()) {
    engine.AddPhaseHook(FramePhase::Animation, [this](float) { Step(); });
}

void SkeletonAnimator::Register(SkeletonAnimation* skeleton) { _newest = std::max(_newest, skeleton->GetInstanceID()); }

void SkeletonAnimator::SetLive(SkeletonAnimation* skeleton, bool live) {
    const int id = skeleton->GetInstanceID();
    // The sorted position serves both lookup and insertion, and a request that matches the present
    // state leaves `_changes` alone.
    auto at = std::lower_bound(_live.begin(), _live.end(), id, [](const Live& l, int v) { return l.id < v; });
    const bool there = at != _live.end() && at->skeleton == skeleton;
    if (live == there) return;
    if (live)
        _live.insert(at, Live{id, skeleton});
    else
        _live.erase(at);
    ++_changes;
}

void SkeletonAnimator::Unregister(SkeletonAnimation* skeleton) { SetLive(skeleton, false); }

void SkeletonAnimator::Step() {
    const auto now = Time::timeMicros();
    const std::int64_t delta = now - _lastGame;
    // Stored before the early return, so a clock that stood still or went back leaves no debt for
    // the next step.
    _lastGame = now;
    if (delta <= 0) return;
    // In creation order, each skeleton live when its turn comes; one switched
    // on by a handler before its turn still moves, one made during the step
    // starts next frame. Handlers may edit the list, so the place is found
    // again after an edit.
    const int newest = _newest;
    int lastDone = 0;
    std::size_t i = 0;
    std::uint64_t seen = _changes;
    while (true) {
        // With ids 3, 5, 8 and 5 just done, `i` is 2. If its handler removed 3, index 2 would be
        // past the end and 8 would be missed; searching for the first id above 5 gives 1, which is
        // 8.
        if (seen != _changes) {
            seen = _changes;
            i = static_cast<std::size_t>(
                std::upper_bound(_live.begin(), _live.end(), lastDone, [](int id, const Live& l) { return id < l.id; }) -
                _live.begin());
        }
        if (i >= _live.size()) break;
        const Live next = _live[i];
        if (next.id > newest) break;
        SkeletonAnimation* s = next.skeleton;
        lastDone = next.id;
        ++i;
        // An exception ends this skeleton's step only; the ones after it still move.
        try {
            s->AdvanceListed(delta);
        } catch (const std::exception& e) {
            base::LogError(std::string("[SkeletonAnimation] A handler failed: ") + e.what());
        }
    }
}

}  // namespace engine
