/*
 * Shows one in-level offer at a time and ties the level's pause to it. OpenOfferPanel hides the
 * offer opened before, shows the requested one and raises OnPause if time was running; the offer's
 * close button leads to CloseOfferPanel, which raises OnResume. The timePaused flag links the two,
 * so a pause made elsewhere is not ended here.
 */
#include "game/ui/InGameOfferPanelController.h"

#include "base/Format.h"
#include "base/Log.h"
#include "engine/Time.h"
#include "engine/ui/Widgets.h"
#include "game/battle/BattleServices.h"
#include "game/framework/ButtonBinding.h"
#include "game/framework/MainManager.h"
#include "game/liveops/IAPDatas.h"
#include "game/liveops/IAPManager.h"
#include "game/ui/ShopPanel.h"

namespace Game::Scripts::QuarryRaiders::UI {

using FightSystem::InGameOfferPanelType;

void InGameOfferPanelController::OpenOfferPanel(InGameOfferPanelType inGameOfferPanelType) {
    if (blockInGameOfferPanel) return;
    if (_activePanelManager) _activePanelManager->Disappear();
    PanelManager* panel = nullptr;
    switch (inGameOfferPanelType) {
        case InGameOfferPanelType::Shop: panel = _shopPanel; break;
        case InGameOfferPanelType::SkipTicket: panel = _specialOffer3SkipItInGame; break;
    }
    if (!panel) {
        base::LogError("[InGameOfferPanelController] No " + base::EnumName(inGameOfferPanelType) +
                       " panel in the scene; nothing opens.");
        return;
    }
    panel->Appear();
    _activePanelManager = panel;
    // When one offer replaces another, time already stands still: timePaused stays true from the
    // first opening, and a single close answers the single pause.
    if (engine::Time::timeScale() != 0) {
        timePaused = true;
        detail::Raise(EventTypes::OnPause);
    }
}

void InGameOfferPanelController::CloseOfferPanel() {
    if (!timePaused) return;
    // Cleared before the event is raised, so a second close, even one made by a listener, resumes
    // nothing.
    timePaused = false;
    detail::Raise(EventTypes::OnResume);
}

void SpecialOffer3SkipItInGame::Initialize() {
    PanelManager::Initialize();
    BindClick<&SpecialOffer3SkipItInGame::CloseButtonClicked>(closeButton, this);
}

void SpecialOffer3SkipItInGame::CloseButtonClicked() {
    detail::PlayAudio(AudioID::ButtonClick);
    Disappear();
    if (_inGameOfferPanelController) _inGameOfferPanelController->CloseOfferPanel();
}

void DynamicEmeraldTextController::SetDynamicEmeraldText() {
    auto* m = MainManager::Instance;
    // Without its data the text keeps what it showed before; an amount of 250 would read "x250".
    if (!m || !dynamicEmeraldText) return;
    if (!m->iapManager || !m->iapManager->IAPDatas) return;
    dynamicEmeraldText->text = "x" + base::ToInvariant(m->iapManager->IAPDatas->GetDynamicEmerald());
}

}  // namespace Game::Scripts::QuarryRaiders::UI
