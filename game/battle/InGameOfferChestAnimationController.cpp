/*
 * Plays the chest's drop as one coroutine on an object that BuildOfferChest assembles and leaves
 * hidden. PlayChestAnimation cancels a running drop, shows the root and starts Fall, which steps
 * through its waits and hides the root at the end. They share _routine, the handle of the drop in
 * progress.
 */
#include "game/battle/InGameOfferChestAnimationController.h"

#include "engine/GameObject.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/ParticleBurst.h"
#include "game/battle/BattleServices.h"
#include "game/battle/SkeletonAnimationController.h"

namespace Game::Scripts::QuarryRaiders::ChestOffer {

namespace {

engine::GameObject* SkeletonObject(SkeletonAnimationController* controller) {
    return controller ? controller->gameObject() : nullptr;
}

}  // namespace

void InGameOfferChestAnimationController::PlayChestAnimation(std::function<void()> completedAction) {
    Cancel();
    // A replay may interrupt a landed chest, which would otherwise stay visible through the first
    // wait.
    if (auto* skeleton = SkeletonObject(skeletonAnimationController)) skeleton->SetActive(false);
    gameObject()->SetActive(true);
    _routine = StartCoroutine(Fall(std::move(completedAction)));
}

// Stops the waits only: the dropped callback is not called, and the objects keep their state until
// the next drop resets them.
void InGameOfferChestAnimationController::Cancel() {
    if (_routine) StopCoroutine(_routine);
    _routine = {};
}

engine::Routine InGameOfferChestAnimationController::Fall(std::function<void()> completedAction) {
    co_await engine::Delay(kBeforeFall);
    if (auto* skeleton = SkeletonObject(skeletonAnimationController)) {
        // The clip starts at zero size, so nothing shows until the landing scale is set.
        skeleton->transform().localScale(engine::Vector3::zero());
        skeleton->SetActive(true);
        skeletonAnimationController->PlayAnimation(kFallingClip, false);
    }
    co_await engine::Delay(kFalling);
    if (auto* skeleton = SkeletonObject(skeletonAnimationController))
        skeleton->transform().localScale(engine::Vector3(kLandedScale, kLandedScale, kLandedScale));
    co_await engine::Delay(kLanding);
    detail::Raise(EventTypes::PunchCameraBig);
    detail::PlayAudio(AudioID::UnlockCharacter);
    if (explosionParticle) explosionParticle->Play();
    co_await engine::Delay(kBurst);
    if (completedAction) completedAction();
    co_await engine::Delay(kAfterOffer);
    // Cleared before hiding, so a later Cancel finds no finished routine to stop.
    _routine = {};
    gameObject()->SetActive(false);
}

InGameOfferChestAnimationController* BuildOfferChest(engine::Transform* parent,
                                                     std::shared_ptr<const engine::SkeletonData> skeleton) {
    InGameOfferChestAnimationController* chest = nullptr;
    engine::Instantiate([&](engine::GameObject& root) {
        root.name = "OfferChest";
        chest = root.AddComponent<InGameOfferChestAnimationController>();
        auto* skeletonObject = engine::GameObject::Create("ChestSkeleton", &root.transform());
        auto* player = skeletonObject->AddComponent<SkeletonAnimationController>();
        // The skeleton data is moved out here, so this callback can build only one chest.
        player->skeletonGraphic = skeletonObject->AddComponent<engine::SkeletonAnimation>(std::move(skeleton));
        chest->skeletonAnimationController = player;
        chest->explosionParticle = engine::GameObject::Create("Explosion", &root.transform())->AddComponent<engine::ParticleBurst>();
        skeletonObject->SetActive(false);
        root.SetActive(false);
    }, parent);
    return chest;
}

}  // namespace Game::Scripts::QuarryRaiders::ChestOffer
