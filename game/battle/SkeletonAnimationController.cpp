/*
 * Passes a play request on to the player's own track, along with the skeleton and a tag that names
 * the player in log lines; whether the clip can start and when the callback runs is settled in the
 * track.
 */
#include "game/battle/SkeletonAnimationController.h"

#include "engine/anim/SkeletonAnimation.h"

namespace Game::Scripts::QuarryRaiders {

void SkeletonAnimationController::PlayAnimation(const std::string& animationName, bool loop,
                                                std::function<void()> callback) {
    _track.Play(skeletonGraphic, animationName, loop, std::move(callback), "SkeletonAnimationController");
}

void SkeletonGraphicAnimationController::PlayAnimation(const std::string& animationName, bool loop,
                                                       std::function<void()> callback) {
    _track.Play(skeletonGraphic, animationName, loop, std::move(callback), "SkeletonGraphicAnimationController");
}

}  // namespace Game::Scripts::QuarryRaiders
