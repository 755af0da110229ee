#pragma once
// Players of one skeleton's clips with the game's play contract (SkeletonTrack):
// SkeletonAnimationController for skeletons on the battlefield (the falling
// chest), SkeletonGraphicAnimationController for skeletons in the user
// interface (the pet panel's egg, the top bar's tower-hit effect).
#include <functional>
#include <string>

#include "engine/Component.h"
#include "game/battle/SkeletonTrack.h"

namespace engine {
class SkeletonAnimation;
class SkeletonGraphic;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders {

class SkeletonAnimationController : public engine::Component {
public:
    engine::SkeletonAnimation* skeletonGraphic = nullptr;

    virtual void PlayAnimation(const std::string& animationName, bool loop, std::function<void()> callback = {});

private:
    SkeletonTrack _track;
};

class SkeletonGraphicAnimationController : public engine::Component {
public:
    engine::SkeletonGraphic* skeletonGraphic = nullptr;

    virtual void PlayAnimation(const std::string& animationName, bool loop, std::function<void()> callback = {});

private:
    SkeletonTrack _track;
};

}  // namespace Game::Scripts::QuarryRaiders
