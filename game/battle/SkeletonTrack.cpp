/*
 * Starts clips on a skeleton and ties callbacks to them through signal connections that are undone
 * by id. An id is useful only together with the object it was made on, so both classes store the
 * pair and disconnect before they replace either half.
 */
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
    // Must run before SetAnimation below replaces the entry, because the stored id belongs to the
    // old entry's Complete signal. Afterwards the old callback could no longer be detached and
    // would still fire for the replaced clip.
    if (_lastCallback) {
        if (_currentTrackEntry) _currentTrackEntry->Complete.Disconnect(*_lastCallback);
        _lastCallback.reset();
    }
    _currentTrackEntry = state->SetAnimation(0, name, loop);
    // An empty callback is not connected, since calling an empty std::function throws. The id then
    // stays unset, and the next Play has nothing to detach.
    if (callback && _currentTrackEntry)
        _lastCallback = _currentTrackEntry->Complete.Connect([cb = std::move(callback)](engine::TrackEntry&) { cb(); });
}

void SkeletonEventHandler::Listen(engine::SkeletonAnimation* skeleton,
                                  std::function<void(const engine::AnimationEvent&)> handler) {
    // There is room for one connection, so the former one goes first. This happens even when the
    // new skeleton fails the check below, which leaves nothing listened to.
    Reset();
    if (!skeleton || !skeleton->AnimationState()) return;
    _skeleton = skeleton;
    _connection = skeleton->AnimationState()->Event.Connect(
        [handler = std::move(handler)](engine::TrackEntry&, const engine::AnimationEvent& e) { handler(e); });
}

void SkeletonEventHandler::Reset() {
    // Clearing the reference at the end makes a second Reset do nothing, so the leftover
    // connection number is not used again.
    if (auto* skeleton = _skeleton.Get(); skeleton && skeleton->AnimationState())
        skeleton->AnimationState()->Event.Disconnect(_connection);
    _skeleton.Reset();
}

}  // namespace Game::Scripts::QuarryRaiders
