#pragma once
// Players of one skeleton's clips with the game's play contract (SkeletonTrack):
// SkeletonAnimationController for skeletons on the battlefield (the falling
// chest), SkeletonGraphicAnimationController for skeletons in the user
// interface (the pet panel's egg, the top bar's tower-hit effect).
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/anim/SkeletonAnimation.h"
#include "game/battle/SkeletonTrack.h"

namespace Game::Scripts::QuarryRaiders {

// What both players share; `Self` names the player in its log lines.
template <typename Self, typename Skeleton>
class SkeletonPlayer : public engine::Component {
public:
    Skeleton* skeletonGraphic = nullptr;

    virtual void PlayAnimation(const std::string& animationName, bool loop, std::function<void()> callback = {}) {
        _track.Play(skeletonGraphic, animationName, loop, std::move(callback), Self::kLogTag);
    }

private:
    SkeletonTrack _track;
};

class SkeletonAnimationController : public SkeletonPlayer<SkeletonAnimationController, engine::SkeletonAnimation> {
public:
    static constexpr const char* kLogTag = "SkeletonAnimationController";
};

class SkeletonGraphicAnimationController
    : public SkeletonPlayer<SkeletonGraphicAnimationController, engine::SkeletonGraphic> {
public:
    static constexpr const char* kLogTag = "SkeletonGraphicAnimationController";
};

}  // namespace Game::Scripts::QuarryRaiders
