#include "game/ui/ShopPanel.h"

#include "engine/GameObject.h"
#include "game/battle/BattleServices.h"
#include "game/framework/ButtonBinding.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/DailyTimerUtil.h"
#include "game/ui/InGameOfferPanelController.h"

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

void ShopPanel::Initialize() {
    PanelManager::Initialize();
    BindClick<&ShopPanel::CloseButtonClicked>(closeButton, this);
    if (mainMenu)
        navBar = engine::FindObjectOfType<IMmNavBar>(true);
    else
        inGameOfferPanelController = engine::FindObjectOfType<InGameOfferPanelController>(true);
}

void ShopPanel::Appear(const EventArgsPtr& args) {
    PanelManager::Appear(args);
    if (auto* m = MainManager::Instance; m && m->analyticsManager)
        m->analyticsManager->SendEventDefault(FightSystem::FirebaseEventType::shop_panel_open);
}

void ShopPanel::OpenWithStopTime() {
    detail::Raise(EventTypes::OnPause);
    stopTime = true;
    Appear(nullptr);
}

void ShopPanel::CloseButtonClicked() {
    if (stopTime) {
        stopTime = false;
        detail::Raise(EventTypes::OnResume);
    }
    detail::PlayAudio(AudioID::ButtonClick);
    if (mainMenu) {
        if (navBar) navBar->ActiveHomeButton();
        return;
    }
    Disappear();
    if (inGameOfferPanelController) inGameOfferPanelController->CloseOfferPanel();
}

void ShopDailyIndicator::Initialize() {
    if (auto* bus = detail::Bus())
        bus->Register(EventTypes::UpdateMmIndicator, EventHandler::Of<&ShopDailyIndicator::UpdateIndicator>(this), true);
    UpdateIndicatorAction();
}

void ShopDailyIndicator::UpdateIndicatorAction() {
    gameObject()->SetActive(DailyTimerUtil::IsReady(PrefKeys::kShopDailyRewardTimer));
}

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
