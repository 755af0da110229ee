#pragma once
// The level screen's head-up display: the root panel with the top bar, the
// skill area and the plus buttons, the boss alert and the red danger vignette.
// It computes nothing of the battle; the flow, the waves and the miners push
// their values into it.
#include <vector>

#include "engine/Component.h"
#include "engine/tween/Tween.h"
#include "game/battle/LevelViews.h"
#include "game/framework/EventArgs.h"
#include "game/framework/GameEnums.h"
#include "game/framework/IInitializable.h"
#include "game/framework/PanelManager.h"

namespace engine {
class Image;
class Button;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders {
class BoosterTimerArea;
}

namespace Game::Scripts::QuarryRaiders::UI {

class InGamePanelTopArea;
class InGameMinerArea;
class SkillButton;
class InGameOfferPanelController;

// Holds the level's skill buttons; the skill manager takes them as its free buttons.
class InGameSkillArea : public engine::Component {
public:
    std::vector<SkillButton*> skillButton;
};

class InGamePanel : public PanelManager, public IInitializable, public IInGamePanel {
public:
    engine::GameObject* settingsButton = nullptr;
    InGamePanelTopArea* inGamePanelTopArea = nullptr;
    InGameMinerArea* inGameMinerArea = nullptr;
    InGameSkillArea* inGameSkillArea = nullptr;
    BoosterTimerArea* boosterTimerArea = nullptr;
    engine::Transform* skillTargetPosition = nullptr;

    void Initialize() override;
    // After the tower fell no control of the display can be used.
    void LevelFail(const EventArgsPtr& args);
    IInGamePanelTopArea* TopArea() override;
};

class RedEffectUIController : public PanelManager {
public:
    static constexpr float kPulseAlpha = 0.5f;
    static constexpr float kPulseTime = 1.5f;

    engine::Image* redEffectImage = nullptr;

    // The vignette pulses for ever; showing and hiding only change its visibility.
    void Awake() override;

private:
    engine::Tween _pulse;
};

class InGameBossAlertPanel : public PanelManager, public IInitializable {
public:
    static constexpr float kAlertTime = 2.0f;

    engine::TimerHandle waitDisposable;
    RedEffectUIController* _redEffectUIController = nullptr;

    void Initialize() override { PanelManager::Initialize(); }
    void Appear(const EventArgsPtr& args = nullptr) override;
};

}  // namespace Game::Scripts::QuarryRaiders::UI

namespace Game::Scripts::QuarryRaiders::UI::InGame {

// Opens the in-level shop or skip-ticket offer.
class InGamePlusButton : public engine::Component {
public:
    FightSystem::PlusButtonType plusButtonType = FightSystem::PlusButtonType::Shop;
    engine::Button* plusButton = nullptr;
    InGameOfferPanelController* _inGameOfferPanelController = nullptr;

    void Awake() override;
    void PlusButtonClick();
};

}  // namespace Game::Scripts::QuarryRaiders::UI::InGame
