#pragma once
// A skeletal animation on a scene object. Headless: it keeps the skin, the
// playing clips and their timing, and raises the clips' events and
// completions. It advances in the frame's animation phase by the game time
// of the frame times `timeScale`, while enabled and active in the hierarchy.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/anim/AnimationState.h"

namespace engine {

class Engine;
class SkeletonAnimator;

class SkeletonAnimation : public Component {
public:
    SkeletonAnimation();
    explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data);
    ~SkeletonAnimation() override;

    // Null until data is given: callers check it, as the game's players do.
    engine::AnimationState* AnimationState() { return _state ? &*_state : nullptr; }
    const std::shared_ptr<const SkeletonData>& skeletonData() const { return _data; }
    // Replaces the data and starts a fresh animation state (tracks cleared).
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);

    float timeScale = 1.0f;

private:
    // Held in place rather than behind a pointer, beside the time scale: every
    // frame's step reads both for every skeleton, and a hop fewer is a cache miss fewer.
    std::optional<engine::AnimationState> _state;

public:
    // Skin. An unknown skin name logs a warning and is still recorded, so a test sees what was asked.
    bool SetSkin(const std::string& skinName);
    const std::string& skinName() const { return _skin; }
    void SetSlotsToSetupPose() { ++setupPoseCount; }
    void Apply() {
        if (_state) _state->Apply();
    }

    // Every SetAnimation made through the state, in order, for tests (the recent ones: base/History.h).
    struct Played {
        int track;
        std::string name;
        bool loop;
    };
    std::vector<Played> played;
    int setupPoseCount = 0;

    // Advances by `gameDeltaMicros` x timeScale (driven by the animation phase).
    void Advance(std::int64_t gameDeltaMicros);

    void OnDestroy() override;

private:
    friend class SkeletonAnimator;
    // The animator's step: it lists a skeleton only while its state is there,
    // so the step does not look at the state's presence, which sits on a line of its own.
    void AdvanceListed(std::int64_t gameDeltaMicros) {
        if (timeScale > 0.0f) _state->UpdateMicros(static_cast<double>(gameDeltaMicros) * timeScale);
    }
    void Hook();
    void LiveChanged(bool live) override;
    // Stepped by the animator while enabled and active and while its state has a track.
    void Relist();
    SkeletonAnimator* _animator;
    bool _liveNow = false;
    std::shared_ptr<const SkeletonData> _data;
    std::string _skin = "default";
    base::Signal<TrackEntry&>::Connection _startConnection = 0;
};

// The user-interface flavour of the same thing.
class SkeletonGraphic : public SkeletonAnimation {
public:
    using SkeletonAnimation::SkeletonAnimation;
};

// Per-world driver of the skeletons that are enabled and active, in creation
// order; one whose state has no track yet has nothing to advance and is left out.
class SkeletonAnimator {
public:
    explicit SkeletonAnimator(Engine& engine);
    void Register(SkeletonAnimation* skeleton);
    void SetLive(SkeletonAnimation* skeleton, bool live);
    void Unregister(SkeletonAnimation* skeleton);

private:
    void Step();
    // The live skeletons by instance id, the id kept beside each so a step and
    // an edit find their place without reading the skeletons.
    struct Live {
        int id;
        SkeletonAnimation* skeleton;
    };
    std::vector<Live> _live;
    int _newest = 0;                        // instance id of the last skeleton made
    std::uint64_t _changes = 0;             // edits of _live, so a step notices them
    std::int64_t _lastGame = 0;
};

}  // namespace engine
