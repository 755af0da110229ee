#include "game/ui/mainmenu/MainMenuPrefabs.h"

#include "game/ui/UiPrefabs.h"
#include "game/ui/mainmenu/MmNavBar.h"

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

namespace {

template <typename T>
T* MakeBarButton(const std::string& name, engine::Transform* bar, MmNavBar* navBar) {
    auto* object = prefab::Make(name, bar);
    auto* controller = object->AddComponent<T>();
    controller->button = prefab::MakeButton(name + "Tap", &object->transform());
    controller->activeButtonGameObject = prefab::Make("Active", &controller->button->transform());
    controller->inActiveButtonGameObject = prefab::Make("InActive", &controller->button->transform());
    controller->lockedGameObject = prefab::Make("Locked", &object->transform());
    controller->unLockLevelText = prefab::MakeText("UnLockLevelText", &controller->lockedGameObject->transform());
    controller->activeButtonGameObject->SetActive(false);
    controller->lockedGameObject->SetActive(false);
    controller->_mmNavBar = navBar;
    return controller;
}

}  // namespace

MmNavBar* BuildMmNavBar(engine::Transform* parent) {
    auto* object = prefab::Make("MmNavBar", parent);
    object->AddComponent<engine::CanvasGroup>();
    auto* bar = object->AddComponent<MmNavBar>();
    bar->canvasGroup = object->GetComponent<engine::CanvasGroup>();
    engine::Transform* t = &object->transform();
    bar->homeButtonController = MakeBarButton<MmNavBarHomeButtonController>("HomeButton", t, bar);
    bar->heroesButtonController = MakeBarButton<MmNavBarHeroesButtonController>("HeroesButton", t, bar);
    bar->shopButtonController = MakeBarButton<MmNavBarShopButtonController>("ShopButton", t, bar);
    bar->statsButtonController = MakeBarButton<MmNavBarStatsButtonController>("StatsButton", t, bar);
    bar->petButtonController = MakeBarButton<MmNavBarPetButtonController>("PetButton", t, bar);
    auto* home = bar->homeButtonController;
    home->active = true;
    home->activeButtonGameObject->SetActive(true);
    home->inActiveButtonGameObject->SetActive(false);
    bar->lastActiveButton = home;
    return bar;
}

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
