/*
 * Turns the values pushed in by the battle into the top bar's texts, progress fill and hit effect.
 * The bar starts transparent and stays so until OpenTopArea fades it in. WaveStarted picks the
 * image that SetWaveProgressBar fills, so it has to run before a new wave's progress can reach
 * that wave's own connector. The level and wave texts are rebuilt from stored parts by UpdateText,
 * which serves both new progress and a change of language.
 */
#include "game/ui/InGamePanelTopArea.h"

#include <cstdint>
#include <utility>

#include "engine/Preferences.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/Widgets.h"
#include "game/battle/BattleServices.h"
#include "game/battle/SkeletonAnimationController.h"
#include "game/framework/DataManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/PunchAnim.h"
#include "game/framework/data/ThemeDataContainer.h"
#include "game/liveops/GameLocalizationManager.h"
#include "game/ui/WaveInfoProgressController.h"

namespace Game::Scripts::QuarryRaiders::UI {

namespace {

using SDK::Localization::GameLocalizationManager;

// The saved level counts from zero, so a stored 0 is shown as "1". Widening to 64 bits before the
// addition keeps the largest int from overflowing.
std::string ShownLevel() {
    return std::to_string(static_cast<std::int64_t>(engine::PlayerPrefs::GetInt(PrefKeys::kLevel, 0)) + 1);
}

}  // namespace

void InGamePanelTopArea::Initialize() {
    if (canvasGroup) canvasGroup->alpha(0.0f);
    if (auto* bus = detail::Bus()) {
        bus->Register(EventTypes::PlayerHealthReduceAction,
                      EventHandler::Of<&InGamePanelTopArea::PlayerHealthReduceAction>(this), true);
        bus->Register(EventTypes::LocalizationLanguageUpdate, EventHandler::Of<&InGamePanelTopArea::SetTexts>(this), true);
        bus->Register(EventTypes::WaveStarted, EventHandler::Of<&InGamePanelTopArea::WaveStarted>(this), true);
    }
    // A fixed English word stands here until UpdateText delivers the localized one, after the
    // first progress text or language change.
    if (levelText) levelText->text = "Level " + ShownLevel();
    UpdateThemeText();
}

void InGamePanelTopArea::UpdateThemeText() {
    auto* data = detail::Data();
    if (!themeText || !data || !data->themeDataContainer) return;
    // The theme's name serves as the localization key. The callback needs only the text widget, so
    // it holds a reference to that and checks it when the answer comes.
    GameLocalizationManager::Localize(*this, data->themeDataContainer->GetActiveTheme().themeName,
                                      [text = engine::Ref<engine::Text>(themeText)](std::string s) {
                                          if (text) text->text = std::move(s);
                                      });
}

void InGamePanelTopArea::UpdateText() {
    // The word for "wave" is looked up once the word for "level" has arrived.
    auto self = engine::Ref<InGamePanelTopArea>(this);
    // Both lookups answer through callbacks and the bar can be gone by then, so each callback
    // tests self again. Nothing is written before the inner one runs, so both words change
    // together: in English, a saved level of 4 gives "Level 5", and "Wave" is put before the
    // progress string.
    GameLocalizationManager::Localize(*this, "Level", [self](std::string levelWord) {
        if (!self) return;
        GameLocalizationManager::Localize(*self, "Wave", [self, levelWord = std::move(levelWord)](std::string waveWord) {
            if (!self) return;
            if (self->levelText) self->levelText->text = levelWord + " " + ShownLevel();
            self->waveString = std::move(waveWord);
            if (self->waveProgressText) self->waveProgressText->text = self->waveString + " " + self->waveProgressString;
        });
    });
}

void InGamePanelTopArea::SetProgressText(const std::string& text) {
    // Stored before the lookup because the callback reads this field when it runs: a late answer
    // still shows the newest progress.
    waveProgressString = text;
    UpdateText();
}

void InGamePanelTopArea::SetWaveProgressBar(float fraction) {
    if (!waveProgressBar) return;
    // Values can arrive faster than the 0.1 s tween ends. Killing the old one keeps two tweens
    // from pulling the same fill towards different targets.
    progressTween.Kill();
    progressTween = engine::DOFillAmount(*waveProgressBar, fraction, kProgressTweenTime).SetEase(engine::Ease::Linear);
}

void InGamePanelTopArea::SetActiveEnemyText(const std::string& text) {
    if (activeEnemyText) activeEnemyText->text = text;
    if (enemyTextPunchAnim) enemyTextPunchAnim->Punch();
}

void InGamePanelTopArea::SetHealthText(const std::string& text) {
    if (healthText) healthText->text = text;
    if (healthTextPunchAnim) healthTextPunchAnim->Punch();
}

void InGamePanelTopArea::SetBossWaveInfo() {
    if (progressEndImage) progressEndImage->sprite = bossSprite;
}

void InGamePanelTopArea::OpenTopArea() {
    if (canvasGroup) engine::DOFade(*canvasGroup, 1.0f, kOpenFadeTime);
}

void InGamePanelTopArea::SetWaveProgress(const Level::CreatedLevelData& levelData) {
    if (waveInfoProgressController) waveInfoProgressController->SetWaveProgress(levelData);
}

void InGamePanelTopArea::SetTexts(const EventArgsPtr&) { UpdateText(); }

void InGamePanelTopArea::WaveStarted(const EventArgsPtr&) {
    // With no controller, or no image for this wave, the target becomes null and
    // SetWaveProgressBar skips its updates until a later wave supplies one.
    waveProgressBar = waveInfoProgressController ? waveInfoProgressController->GetProgressImage() : nullptr;
}

void InGamePanelTopArea::PlayerHealthReduceAction(const EventArgsPtr&) {
    // Hits during a running effect are not queued.
    if (reduceAnimPlaying || !healthReduceAnimController) return;
    // Set before the animation starts and cleared only when the closing shrink completes, so one
    // hit effect owns the scale tween from beginning to end.
    reduceAnimPlaying = true;
    healthScaleTween.Kill();
    auto& effect = healthReduceAnimController->transform();
    healthScaleTween = engine::DOScale(effect, engine::Vector3::one(), kHitScaleTime);
    auto self = engine::Ref<InGamePanelTopArea>(this);
    // The effect is shown and hidden by scale alone: it grows to full size in 0.1 s while the
    // animation plays, and this callback then shrinks it back to zero in another 0.1 s.
    healthReduceAnimController->PlayAnimation("animation", false, [self] {
        if (!self || !self->healthReduceAnimController) return;
        self->healthScaleTween = engine::DOScale(self->healthReduceAnimController->transform(), engine::Vector3::zero(), kHitScaleTime)
                                     .OnComplete([self] {
                                         if (self) self->reduceAnimPlaying = false;
                                     });
    });
}

}  // namespace Game::Scripts::QuarryRaiders::UI
