/*
 * Ties the level screen's outer controls to battle events: a lost level locks the root panel, a
 * boss alert shows for a fixed time and then hands over to the boss music, and each plus button
 * opens the offer that matches its type. The alert borrows the red vignette, whose endless pulse
 * is started once in Awake, so bringing it up takes no animation code of its own.
 */
#include "game/ui/InGamePanel.h"

#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/Widgets.h"
#include "game/battle/BattleServices.h"
#include "game/framework/AudioManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"
#include "game/ui/LevelPanels.h"
#include "game/ui/InGamePanelTopArea.h"

namespace Game::Scripts::QuarryRaiders::UI {

void InGamePanel::Initialize() {
    PanelManager::Initialize();
    if (auto* bus = detail::Bus()) bus->Register(EventTypes::LevelFail, EventHandler::Of<&InGamePanel::LevelFail>(this), true);
}

void InGamePanel::LevelFail(const EventArgsPtr&) {
    if (canvasGroup) canvasGroup->interactable = false;
}

IInGamePanelTopArea* InGamePanel::TopArea() { return inGamePanelTopArea; }

void RedEffectUIController::Awake() {
    if (!redEffectImage) return;
    // Yoyo plays every second loop backwards, so a full pulse to alpha 0.5 and back takes 2 × 1.5
    // = 3 s.
    _pulse = engine::DOFade(*redEffectImage, kPulseAlpha, kPulseTime)
                 .SetLoops(-1, engine::LoopType::Yoyo)
                 .SetEase(engine::Ease::InOutSine);
}

void InGameBossAlertPanel::Appear(const EventArgsPtr& args) {
    PanelManager::Appear(args);
    if (_redEffectUIController) _redEffectUIController->Appear();
    detail::PlayAudio(AudioID::BossAlert);
    // An alert raised again during the 2 s must drop the earlier timer, which would otherwise hide
    // the new alert too early and start the music ahead of time.
    waitDisposable.Dispose();
    waitDisposable = StartTimer(kAlertTime, [this] {
        if (auto* m = MainManager::Instance; m && m->audioManager) m->audioManager->BossMusicPlay();
        Disappear();
    });
}

}  // namespace Game::Scripts::QuarryRaiders::UI

namespace Game::Scripts::QuarryRaiders::UI::InGame {

void InGamePlusButton::Awake() {
    if (plusButton)
        plusButton->onClick.Connect([self = engine::Ref<InGamePlusButton>(this)] {
            if (self) self->PlusButtonClick();
        });
}

void InGamePlusButton::PlusButtonClick() {
    if (!_inGameOfferPanelController) return;
    // A type other than these two opens nothing.
    switch (plusButtonType) {
        case FightSystem::PlusButtonType::Shop:
            _inGameOfferPanelController->OpenOfferPanel(FightSystem::InGameOfferPanelType::Shop);
            break;
        case FightSystem::PlusButtonType::SkipTicket:
            _inGameOfferPanelController->OpenOfferPanel(FightSystem::InGameOfferPanelType::SkipTicket);
            break;
    }
}

}  // namespace Game::Scripts::QuarryRaiders::UI::InGame
