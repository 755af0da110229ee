/*
 * Drives a fighter's body: clips go through the skeleton track, the hit flash through a tween on
 * the material, and skins straight to the skeleton. The owner given to Initialize supplies the
 * flash values, the team and the type, so it has to be set before ResetAction for a theme skin to
 * be chosen. ResetAction prepares the body for another use by ending the flash and picking the
 * skin again.
 */
#include "game/battle/CharacterAnimationController.h"

#include "base/Log.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/Renderer.h"
#include "game/battle/BattleServices.h"
#include "game/battle/CharacterBase.h"
#include "game/framework/DataManager.h"
#include "game/framework/data/EnemyThemeSkinDataContainer.h"
#include "game/framework/data/ThemeDataContainer.h"

namespace Game::Scripts::QuarryRaiders::FightSystem {

namespace {
// Made once: the flash sets it on every frame it runs.
const std::string kFillPhase = "_FillPhase";
}  // namespace

void CharacterAnimationController::PlayAnimation(const std::string& name, bool loop, std::function<void()> callback) {
    _track.Play(skeletonGraphic, name, loop, std::move(callback), "CharacterAnimationController");
}

void CharacterAnimationController::SetFillPhase(float value) {
    fillPhase = value;
    if (characterMeshRenderer) characterMeshRenderer->material().SetFloat(kFillPhase, value);
}

void CharacterAnimationController::PlayHitAnimation() {
    // Hits during a flash do not restart it, so rapid hits cannot hold the body at the start of
    // the ramp.
    if (_fillPhaseTween && _fillPhaseTween.IsActive()) return;
    SetFillPhase(0);
    if (!_characterBase || !_characterBase->characterInformation) return;
    float peak = _characterBase->characterInformation->hitAnimationMaxFillValue;
    // A hit time of 0.2 s gives 0.1 s up to the peak and 0.1 s back to 0.
    float half = _characterBase->characterInformation->hitAnimationTime * 0.5f;
    // The two halves run only inside the sequence's step, which the link stops
    // once this controller is gone, so they hold a plain pointer (no allocation).
    auto setter = [this](float v) { SetFillPhase(v); };
    // Reads the last value set, so the second half starts from where the first one ended.
    auto getter = [this] { return fillPhase; };
    engine::Ref<CharacterAnimationController> self(this);
    auto seq = engine::Tweens::CreateSequence();
    seq.Append(engine::Tweens::To(getter, setter, peak, half));
    seq.Append(engine::Tweens::To(getter, setter, 0.0f, half));
    seq.SetLink(self);
    _fillPhaseTween = seq;
}

void CharacterAnimationController::SetSkin(const std::string& name) {
    if (name.empty() || !skeletonGraphic) return;
    skeletonGraphic->SetSkin(name);
    // Slots go back to the setup pose so attachments of the former skin do not linger; Apply then
    // puts the current animation on top again.
    skeletonGraphic->SetSlotsToSetupPose();
    skeletonGraphic->Apply();
}

void CharacterAnimationController::SetTimeScale(float scale) {
    if (skeletonGraphic) skeletonGraphic->timeScale = scale;
}

void CharacterAnimationController::ResetAction() {
    // The tween goes first; otherwise its next step would overwrite the 0 set below.
    if (_fillPhaseTween) _fillPhaseTween.Kill();
    SetFillPhase(0);
    // Theme skins are for red fighters that are not bosses; the others keep the skin they have.
    if (!_characterBase || _characterBase->team() != Teams::Red || IsBossType(_characterBase->characterType)) return;
    auto* data = detail::Data();
    if (!data || !data->enemyThemeSkinDataContainer || !data->themeDataContainer) return;
    try {
        const auto& row = data->enemyThemeSkinDataContainer->GetEnemyThemeSkinData(_characterBase->characterType);
        SetSkin(row.GetThemeSkinName(data->themeDataContainer->GetActiveTheme().themeIndex));
    } catch (const std::exception& e) {
        base::LogError(std::string("[CharacterAnimationController] No theme skin row: ") + e.what());
    }
}

}  // namespace Game::Scripts::QuarryRaiders::FightSystem
