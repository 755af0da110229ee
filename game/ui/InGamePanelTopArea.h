#pragma once
// The top bar of the level screen: level number and map theme, the wave strip
// with the running wave's progress fill, enemies left and the tower's health
// with its hit effect. The game flow and the wave manager write into it.
#include <string>

#include "engine/Component.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "game/battle/LevelViews.h"
#include "game/framework/EventArgs.h"
#include "game/framework/IInitializable.h"

class PunchAnim;

namespace engine {
class Text;
class Image;
class CanvasGroup;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders {
class SkeletonGraphicAnimationController;
}

namespace Game::Scripts::QuarryRaiders::UI {

namespace InGame {
class WaveInfoProgressController;
}

class InGamePanelTopArea : public engine::Component, public IInitializable, public IInGamePanelTopArea {
public:
    static constexpr float kOpenFadeTime = 0.5f;
    static constexpr float kProgressTweenTime = 0.1f;
    static constexpr float kHitScaleTime = 0.1f;

    InGame::WaveInfoProgressController* waveInfoProgressController = nullptr;
    engine::Image* waveProgressBar = nullptr;  // the running wave's connector; may be none
    engine::Text* waveProgressText = nullptr;
    engine::Text* activeEnemyText = nullptr;
    engine::Text* healthText = nullptr;
    PunchAnim* enemyTextPunchAnim = nullptr;
    PunchAnim* healthTextPunchAnim = nullptr;
    SkeletonGraphicAnimationController* healthReduceAnimController = nullptr;
    engine::Text* levelText = nullptr;
    engine::Text* themeText = nullptr;
    engine::Image* progressEndImage = nullptr;
    engine::Sprite cardSprite;
    engine::Sprite bossSprite;
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Tween progressTween;
    engine::Tween healthScaleTween;
    bool reduceAnimPlaying = false;
    std::string waveString;
    std::string waveProgressString;

    void Initialize() override;

    // IInGamePanelTopArea
    void SetProgressText(const std::string& text) override;
    void SetWaveProgressBar(float fraction) override;
    void SetActiveEnemyText(const std::string& text) override;
    void SetHealthText(const std::string& text) override;
    void SetBossWaveInfo() override;
    void OpenTopArea() override;
    void SetWaveProgress(const Level::CreatedLevelData& levelData) override;

    void UpdateThemeText();
    void UpdateText();

    // Bus handlers.
    void PlayerHealthReduceAction(const EventArgsPtr& args);
    void SetTexts(const EventArgsPtr& args);
    void WaveStarted(const EventArgsPtr& args);
};

}  // namespace Game::Scripts::QuarryRaiders::UI
