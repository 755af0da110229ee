#include "game/battle/SkeletonTrack.h"

#include "base/Log.h"
#include "engine/anim/SkeletonAnimation.h"

namespace Game::Scripts::QuarryRaiders {

void SkeletonTrack::Play(engine::SkeletonAnimation* skeleton, const std::string& name, bool loop,
                         std::function<void()> callback, std::string_view owner) {
    auto* state = skeleton ? skeleton->AnimationState() : nullptr;
    if (!state) {
        base::LogError("[" + std::string(owner) + "] Skeleton or its animation state is missing; cannot play " + name);
        return;
    }
    if (_lastCallback) {
        if (_currentTrackEntry) _currentTrackEntry->Complete.Disconnect(*_lastCallback);
        _lastCallback.reset();
    }
    _currentTrackEntry = state->SetAnimation(0, name, loop);
    if (callback && _currentTrackEntry)
        _lastCallback = _currentTrackEntry->Complete.Connect([cb = std::move(callback)](engine::TrackEntry&) { cb(); });
}

}  // namespace Game::Scripts::QuarryRaiders
