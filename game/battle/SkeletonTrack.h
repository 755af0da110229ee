#pragma once
// The one play contract of every skeleton player in the game (fighters, miners,
// chest, egg, tower-hit effect, turret, pet): a clip goes on track 0 with its
// loop flag; a completion callback given with it runs when that clip completes;
// starting another clip first detaches the callback of the previous one, so a
// replaced clip never calls back.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/GameObject.h"

namespace engine {
class SkeletonAnimation;
class TrackEntry;
struct AnimationEvent;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders {

class SkeletonTrack {
public:
    // Without a skeleton or animation state, logs "[<owner>] Skeleton or its
    // animation state is missing; cannot play <name>" and changes nothing.
    void Play(engine::SkeletonAnimation* skeleton, const std::string& name, bool loop, std::function<void()> callback,
              std::string_view owner);

    // The entry started last (null before the first play or when the clip was unknown).
    const std::shared_ptr<engine::TrackEntry>& CurrentEntry() const { return _currentTrackEntry; }

private:
    std::shared_ptr<engine::TrackEntry> _currentTrackEntry;
    std::optional<std::uint64_t> _lastCallback;  // completion connection on _currentTrackEntry
};

// A handler of one skeleton's animation events ("MINE", "HIT"), removed when
// it is reset or destroyed; harmless when the skeleton went first.
class SkeletonEventHandler {
public:
    SkeletonEventHandler() = default;
    SkeletonEventHandler(const SkeletonEventHandler&) = delete;
    SkeletonEventHandler& operator=(const SkeletonEventHandler&) = delete;
    ~SkeletonEventHandler() { Reset(); }

    // Nothing without a skeleton or animation state.
    void Listen(engine::SkeletonAnimation* skeleton, std::function<void(const engine::AnimationEvent&)> handler);
    void Reset();

private:
    engine::Ref<engine::SkeletonAnimation> _skeleton;
    std::uint64_t _connection = 0;
};

}  // namespace Game::Scripts::QuarryRaiders
