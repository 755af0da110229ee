#pragma once
// Plays a fighter's skeletal animations on track 0 and its hit flash (the
// material's "_FillPhase" raised and lowered over the row's hit time).
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/tween/Tween.h"
#include "game/battle/SkeletonTrack.h"

namespace engine {
class SkeletonAnimation;
class Renderer;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders::FightSystem {

class CharacterBase;

class CharacterAnimationController : public engine::Component {
public:
    engine::SkeletonAnimation* skeletonGraphic = nullptr;
    engine::Renderer* characterMeshRenderer = nullptr;
    // The flash value last set on the body's material ("_FillPhase").
    float fillPhase = 0;
    CharacterBase* _characterBase = nullptr;
    engine::Tween _fillPhaseTween;

    void Initialize(CharacterBase* characterBase) { _characterBase = characterBase; }
    virtual void PlayAnimation(const std::string& name, bool loop, std::function<void()> callback = {});
    void PlayHitAnimation();
    void SetSkin(const std::string& name);
    void ResetAction();
    void SetTimeScale(float scale);

private:
    void SetFillPhase(float value);
    SkeletonTrack _track;
};

}  // namespace Game::Scripts::QuarryRaiders::FightSystem
