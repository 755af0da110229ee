/*
 * Builds the game's scenes in code as trees of game objects and registers the builders with the
 * scene manager under their scene names. The manager scene comes from the manager table:
 * components are made first, then the user interface, and last the registry whose slots take those
 * components. The content scenes hang below one root object; the main menu first makes its frame
 * and panels apart, then links them by pointer, then gives the tutorials press actions on them.
 * The builders read GameAssets::Current(), so the assets must be filled before a scene is
 * registered or built.
 */
#include "game/boot/Scenes.h"

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/ParticleBurst.h"
#include "engine/ui/Widgets.h"
#include "game/boot/GameAssets.h"
#include "game/boot/Installers.h"
#include "game/boot/LevelScene.h"
#include "game/ui/CharacterSpeakingManager.h"
#include "game/ui/tutorial/MainMenuTutorialPrefabs.h"
#include "game/boot/ManagerTable.h"
#include "game/boot/StartUp.h"
#include "game/framework/DataManager.h"
#include "game/framework/LevelInitializableCheck.h"
#include "game/framework/LevelLoader.h"
#include "game/framework/LoadingPanel.h"
#include "game/framework/MainManager.h"
#include "game/framework/MenuManager.h"
#include "game/framework/SceneUnloader.h"
#include "game/liveops/IAPManager.h"
#include "game/battle/RewardController.h"
#include "game/ui/PanelContent.h"
#include "game/ui/PanelPrefabs.h"
#include "game/ui/ProgressWaitPanel.h"
#include "game/ui/RewardShowPanel.h"
#include "game/ui/mainmenu/MainMenuContent.h"
#include "game/ui/mainmenu/MainMenuMainPanel.h"
#include "game/ui/mainmenu/MainMenuPrefabs.h"
#include "game/ui/mainmenu/MainMenuQueueManager.h"
#include "game/ui/mainmenu/MainMenuDailyPanel.h"
#include "game/ui/mainmenu/MainMenuDeckPanel.h"
#include "game/ui/mainmenu/MainMenuStatsPanel.h"
#include "game/ui/mainmenu/MenuPanelContent.h"
#include "game/ui/mainmenu/MmNavBar.h"
#include "game/ui/mainmenu/MainMenuPetPanel.h"
#include "game/ui/mainmenu/TabPanelController.h"
#include "game/ui/mainmenu/TowerAreaPanelController.h"
#include "game/ui/mainmenu/MenuPanelPrefabs.h"
#include "game/ui/ShopPanel.h"
#include "game/ui/ShopPrefabs.h"
#include "game/ui/tutorial/TutorialPrefabs.h"

namespace Game::Scripts::Framework::Boot {

namespace {

using engine::GameObject;

// The object the content scene's start pass walks: everything of the scene
// sits below it.
GameObject& ContentRoot(const char* name) {
    GameObject* root = GameObject::Create(name);
    root->AddComponent<LevelInitializableCheck>();
    return *root;
}

// The manager scene's user interface: the loading screen, shown at start-up,
// and the purchases' wait panel (returned, for the purchase manager).
ProgressWaitPanel* BuildMenu() {
    GameObject* menuObject = GameObject::Create("MenuManager");
    auto* menu = menuObject->AddComponent<MenuManager>();
    GameObject* panelObject = GameObject::Create("LoadingPanel", &menuObject->transform());
    panelObject->AddComponent<engine::CanvasGroup>();
    auto* loading = panelObject->AddComponent<LoadingPanel>();
    loading->ProgressSlider = GameObject::Create("ProgressBar", &panelObject->transform())->AddComponent<engine::Image>();
    // The menu manager reaches the loading panel through this field. BuildManagerScene calls this
    // function before it creates the registry, so the link is in place when the managers are
    // started.
    menu->loadingPanel = loading;
    GameObject* waitObject = GameObject::Create("ProgressWaitPanel", &menuObject->transform());
    waitObject->AddComponent<engine::CanvasGroup>();
    auto* wait = waitObject->AddComponent<ProgressWaitPanel>();
    // Hidden from the start; the purchase manager gets the returned pointer and can show the panel
    // from there.
    waitObject->SetActive(false);
    // The reward panel is not returned. Callers such as the registry's showReward and the
    // tutorials' confetti find it through RewardShowPanel::Instance.
    Game::Scripts::QuarryRaiders::UI::BuildRewardShowPanel(
        &menuObject->transform(), Game::Scripts::QuarryRaiders::UI::ShippedPanelContent(GameAssets::Current().ContentDir()));
    // Manager-scene user interface of later parts goes below menuObject.
    return wait;
}

// The main-menu tutorials press the panels they lead to through these; each
// reaches its panel through a Ref, so a panel gone with the scene does nothing.
std::shared_ptr<Game::Scripts::QuarryRaiders::Tutorial::MainMenuTutorialActions> MainMenuTutorialActionsFor(
    const Game::Scripts::QuarryRaiders::UI::MainMenu::MainMenuFrame& frame,
    const Game::Scripts::QuarryRaiders::UI::MainMenu::MenuPanels& panels,
    Game::Scripts::QuarryRaiders::UI::MainMenu::ShopPanel* shop) {
    namespace MM = Game::Scripts::QuarryRaiders::UI::MainMenu;
    auto actions = std::make_shared<Game::Scripts::QuarryRaiders::Tutorial::MainMenuTutorialActions>();
    engine::Ref<MM::MmNavBar> bar(frame.navBar);
    // Makes one press action from a pointer to a member of the bar. The controller is read when
    // the action runs, not here, so one assigned later still works and a null one does nothing.
    // For example, nav(&MmNavBar::shopButtonController) gives an action that calls ActiveButton on
    // whatever that field then holds.
    auto nav = [bar](auto MM::MmNavBar::*controller) {
        return [bar, controller] {
            if (bar && (*bar).*controller) ((*bar).*controller)->ActiveButton();
        };
    };
    actions->navHome = nav(&MM::MmNavBar::homeButtonController);
    actions->navHeroes = nav(&MM::MmNavBar::heroesButtonController);
    actions->navShop = nav(&MM::MmNavBar::shopButtonController);
    actions->navStats = nav(&MM::MmNavBar::statsButtonController);
    actions->navPet = nav(&MM::MmNavBar::petButtonController);
    actions->setNavBarInteractable = [bar](bool on) {
        if (bar && bar->canvasGroup) bar->canvasGroup->interactable = on;
    };
    engine::Ref<MM::MainMenuDeckPanel> heroes(panels.heroes);
    // Calls the panel's own click handler, so the tutorial step takes the same path through the
    // panel as its purchase button handler.
    actions->heroPurchase = [heroes] {
        if (heroes) heroes->PurchaseButtonClicked();
    };
    actions->openTowersTab = [heroes] {
        if (heroes && heroes->tabPanelController)
            heroes->tabPanelController->OpenTabPanel(Game::Scripts::QuarryRaiders::FightSystem::TabPanels::Towers);
    };
    engine::Ref<MM::TowerAreaPanelController> tower(panels.tower);
    actions->towerUpgrade = [tower] {
        if (tower) tower->OnUpgradeButtonClick();
    };
    engine::Ref<MM::MainMenuPetPanel> pet(panels.pet);
    // The callback is handed on to the panel. If the panel is gone, it is dropped without being
    // called, so a tutorial waiting on it does not move on from here.
    actions->purchaseEgg = [pet](std::function<void()> then) {
        if (pet) pet->PurchaseEggAction(std::move(then));
    };
    actions->crackEgg = [pet] {
        if (pet) pet->OnCrackButtonClick();
    };
    engine::Ref<MM::ShopPanel> shopRef(shop);
    actions->claimShopGift = [shopRef] {
        // The free item is looked up at the press as well: a shop without one ignores the claim.
        if (shopRef && shopRef->shopDailyFreeItem) shopRef->shopDailyFreeItem->ClaimButtonClicked();
    };
    engine::Ref<MM::MainMenuStatsPanel> stats(panels.stats);
    actions->buyTutorialStat = [stats] {
        if (stats && stats->tutorialStatsButton) stats->tutorialStatsButton->Click();
    };
    engine::Ref<MM::MainMenuDailyPanel> daily(panels.daily);
    actions->openDaily = [daily] {
        if (daily) daily->Appear();
    };
    actions->claimDaily = [daily] {
        if (daily) daily->ClaimButtonClick();
    };
    // The reward panel belongs to the manager scene and not to this menu's panels, so it is looked
    // up on each call instead of being captured here.
    actions->confetti = [] {
        if (auto* show = MM::RewardShowPanel::Instance; show && show->confettiParticle) show->confettiParticle->Play();
    };
    return actions;
}

}  // namespace

void BuildManagerScene(engine::Scene) {
    GameAssets& assets = GameAssets::Current();
    struct Made {
        const ManagerRow* row;
        engine::Component* component;
    };
    // Holds each row with its component until the registry exists, because a slot needs both the
    // registry and the component.
    std::vector<Made> made;
    GameObject* managers = GameObject::Create("Managers");
    for (const auto& row : ManagerTable()) {
        // A row without a factory makes no object here. The start-up still walks it, since it
        // picks rows by phase and not by what they made.
        if (!row.factory) continue;
        auto* object = GameObject::Create(row.name, &managers->transform());
        auto* component = row.factory(*object, assets);
        // A factory that makes nothing in this run (a switch is off) leaves no object.
        if (!component) {
            engine::Destroy(object);
            continue;
        }
        made.push_back({&row, component});
    }
    ProgressWaitPanel* waitPanel = BuildMenu();

    // Last, so that every manager exists (and is awake) when the registry's
    // creation starts them.
    auto* registry = GameObject::Create("MainManager")->AddComponent<MainManager>();
    // The start-up steps are given nothing but the registry, so a manager that other managers need
    // must reach its field through the slot. A row without a slot keeps its component in the
    // scene, but no registry field is filled for it.
    for (const auto& [row, component] : made)
        if (row->slot) row->slot(*registry, *component);
    // The field can be empty when the row's factory made nothing, so both links below are made on
    // condition.
    if (registry->iapManager) registry->iapManager->progressWaitPanel = waitPanel;
    // The lambda captures nothing and asks for the panel at each reward. With no panel present the
    // animation is skipped and the caller is not told.
    if (registry->rewardController)
        registry->rewardController->showReward = [](const RewardData& reward) {
            if (auto* show = Game::Scripts::QuarryRaiders::UI::MainMenu::RewardShowPanel::Instance) show->RewardAnimStart(reward);
        };
    // This sequence walks the same table the managers were just made from, so making and starting
    // share one order.
    registry->startUpSequence = std::make_shared<TableStartUp>();
}

void BuildLoaderScene(engine::Scene) {
    auto* loader = GameObject::Create("LevelLoader")->AddComponent<LevelLoader>();
    // RegisterGameScenes takes its scene paths from this same level manager, so the paths the
    // loader works with are ones that have a builder.
    loader->levelManager = GameAssets::Current().levelManager;
}

void BuildMainMenuScene(engine::Scene) {
    namespace MM = Game::Scripts::QuarryRaiders::UI::MainMenu;
    GameObject& root = ContentRoot("MainMenu");
    root.AddComponent<MainMenuSceneInstaller>();
    const auto content = MM::ShippedMainMenuContent(GameAssets::Current().ContentDir());
    auto frame = MM::BuildMainMenuFrame(&root.transform(), content);
    const auto& dir = GameAssets::Current().ContentDir();
    auto panels = MM::BuildMenuPanels(MM::MainPanelsHolder(&root.transform()), MM::ShippedMenuPanelContent(dir));
    auto* shop = Game::Scripts::QuarryRaiders::UI::BuildShopPanel(
        MM::MainPanelsHolder(&root.transform()), Game::Scripts::QuarryRaiders::UI::ShippedShopLayout(dir), true);
    // Over the bar and the popups, so an egg crack cannot be interrupted.
    auto* blocker = MM::BuildMenuBlocker(&root.transform());
    // Frame, panels and blocker are built without knowing each other. From here on they are linked
    // by plain pointers, which hold because all of them sit below the same root and go with it.
    MM::ConnectMenuPanels(panels, frame.navBar, blocker);
    // The shop is not one of the MenuPanels, so its link with the bar is made by hand in both
    // directions. The bar and its shop controller must exist by now, as neither is checked.
    frame.navBar->shopButtonController->_shopPanel = shop;
    shop->navBar = frame.navBar;
    frame.home->_mainMenuStatsPanel = panels.stats;
    // This is the same heroes panel that the tutorials' purchase and tower tab actions use.
    frame.home->_mainMenuDeckPanel = panels.heroes;
    frame.home->_mainMenuDailyPanel = panels.daily;
    frame.queue->mainMenuDailyPanel = panels.daily;
    panels.daily->panelCloseEvent = true;  // queued: its close brings the next popup

    // The characters speak once the popup queue has ended.
    Game::Scripts::QuarryRaiders::BuildCharacterSpeaking(&root.transform());
    // Last of what is drawn, so its stages are drawn over every panel; the
    // queue asks it first. Its tutorials press the real bar and panels.
    namespace tutorial = Game::Scripts::QuarryRaiders::Tutorial;
    auto overlay = tutorial::BuildMainMenuTutorialOverlay(&root.transform());
    // Without tutorial lists no tutorial is built, but the overlay and its manager still exist, so
    // the queue below gets a manager to ask in both cases.
    if (const auto& lists = GameAssets::Current().tutorials)
        tutorial::BuildMainMenuTutorials(overlay, *lists, MainMenuTutorialActionsFor(frame, panels, shop));
    frame.queue->mainMenuTutorialManager = overlay.manager;
    // The queue (it draws nothing) starts last, once every panel and tutorial
    // has; then the home panel opens.
    frame.queue->transform().SetAsLastSibling();
}

void BuildLevelScene(engine::Scene) {
    GameObject& root = ContentRoot("Level");
    auto* installer = root.AddComponent<InGameSceneInstaller>();
    // The level can be built without a registry or without its data manager; the installer then
    // keeps the container value it was created with.
    if (MainManager::Instance && MainManager::Instance->dataManager)
        installer->characterInformationDataContainer = MainManager::Instance->dataManager->characterInformationDataContainer;
    BuildLevel(root);
}

void BuildEmptyScene(engine::Scene) { GameObject::Create("SceneUnloader")->AddComponent<SceneUnloader>(); }

void RegisterGameScenes() {
    using engine::SceneManager;
    SceneManager::RegisterScene(LevelManager::kManagerScene, BuildManagerScene);
    SceneManager::RegisterScene(LevelManager::kLoaderScene, BuildLoaderScene);
    SceneManager::RegisterScene(LevelManager::kEmptyScene, BuildEmptyScene);
    const auto& levels = GameAssets::Current().levelManager;
    // An empty path in the assets falls back to the built-in main-menu name, so the menu can be
    // loaded in both cases.
    const std::string mainMenu =
        levels->MainMenuScene.scenePath.empty() ? LevelManager::kMainMenuScene : levels->MainMenuScene.scenePath;
    // The menu is registered before the levels, and a name already taken is left alone. With level
    // entries A, A and the menu's own path, A is registered once as a level and the menu keeps its
    // own builder.
    if (!SceneManager::IsRegistered(mainMenu)) SceneManager::RegisterScene(mainMenu, BuildMainMenuScene);
    for (const auto& scene : levels->scenes)
        if (!SceneManager::IsRegistered(scene.scenePath)) SceneManager::RegisterScene(scene.scenePath, BuildLevelScene);
}

}  // namespace Game::Scripts::Framework::Boot
