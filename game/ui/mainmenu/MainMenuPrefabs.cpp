/*
 * Builds the main menu's object tree in code and connects its parts. BuildMainMenuFrame is the
 * entry: it makes the home panel, the navigation bar, the popups, the currency bar, the settings
 * and the popup queue, and collects them in a MainMenuFrame. The small builders create a panel
 * with its widgets, and links between panels are filled in once both ends exist. The order of the
 * calls therefore matters: the currency bar, for example, copies pointers from the frame that must
 * be set by then.
 */
#include "game/ui/mainmenu/MainMenuPrefabs.h"

#include "base/EnumNames.h"
#include "game/framework/ButtonClickAndEventCall.h"
#include "game/framework/CurrencyPanel.h"
#include "game/framework/IInitializable.h"
#include "game/framework/PunchAnim.h"
#include "game/ui/IAPUIObject.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/UiPrefabs.h"
#include "game/ui/mainmenu/MainMenuContent.h"
#include "game/ui/mainmenu/MainMenuMainPanel.h"
#include "game/ui/mainmenu/MainMenuQueueManager.h"
#include "game/ui/mainmenu/MmNavBar.h"
#include "game/ui/mainmenu/MmPlus.h"
#include "game/ui/mainmenu/MmRateUsPanel.h"
#include "game/ui/mainmenu/SpecialOffers.h"

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

namespace {

using engine::Transform;

// Opens the home panel through the bar once the scene has started; its
// appearance is what a deferred popup queue waits for.
class OpenHomeAtStart : public engine::Component, public IInitializable {
public:
    MmNavBar* bar = nullptr;
    // The bar is assigned just after this component is added, so opening the home panel has to
    // wait for Initialize and cannot happen on creation.
    void Initialize() override {
        if (bar && bar->homeButtonController) bar->homeButtonController->ActiveButton();
    }
};

// Makes one bar entry for any controller type with these fields. The Active and InActive looks
// hang under the tap button, while the lock is its sibling, so it can show independently of them.
// A new entry starts inactive and unlocked.
template <typename T>
T* MakeBarButton(const std::string& name, Transform* bar, MmNavBar* navBar) {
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

// Fills the panel's widgets and the frame's play, settings and offer buttons. Links to the bar,
// the offers and the settings panel stay open here, because those are built later. The panel is
// also the parent of these buttons, so they appear and vanish with it.
MainMenuMainPanel* BuildHome(Transform* root, MainMenuFrame& frame) {
    auto* home = prefab::MakePanel<MainMenuMainPanel>("MainMenuMainPanel", root);
    Transform* t = &home->transform();
    home->themeNameText = prefab::MakeText("ThemeNameText", t);
    home->mapCompletedReward1 = prefab::MakeText("MapCompletedReward1", t);
    home->mapCompletedReward2 = prefab::MakeText("MapCompletedReward2", t);
    home->missionProgressImage = prefab::Make("MissionProgress", t)->AddComponent<engine::Image>();
    home->hardLevelsButton = prefab::Make("HardLevels", t);
    home->statsButton = prefab::MakeButton("StatsButton", t);
    home->deckButton = prefab::MakeButton("DeckButton", t);
    home->deckButton2 = prefab::MakeButton("DeckButton2", t);
    home->petButton = prefab::MakeButton("PetButton", t);
    home->shopButton = prefab::MakeButton("ShopButton", t);
    home->dailyButton = prefab::MakeButton("DailyButton", t);
    // The alert components sit on the buttons themselves, and each gets its own mark as a child to
    // switch.
    auto* dailyAlert = home->dailyButton->gameObject()->AddComponent<ButtonDaily>();
    dailyAlert->alertObject = prefab::Make("Alert", &home->dailyButton->transform());
    auto* shopAlert = home->shopButton->gameObject()->AddComponent<ButtonShop>();
    shopAlert->alertObject = prefab::Make("Alert", &home->shopButton->transform());

    frame.playButton = prefab::MakeButton("PlayButton", t);
    frame.playButton->gameObject()->AddComponent<ButtonClickAndEventCall>()->ButtonClickCallEvent =
        EventTypes::GoToLevelScene;
    // One press per visit: a second one would start the switch over.
    frame.playButton->onClick.Connect([button = engine::Ref<engine::Button>(frame.playButton)] {
        // The click handler holds a Ref, which tests false once the button is destroyed.
        if (button) button->interactable = false;
    });

    auto* settingsButton = prefab::MakeButton("SettingsButton", t);
    frame.settingsButton = settingsButton;
    auto* offerButton = prefab::MakeButton("DragonOfferButton", t);
    frame.dragonOfferButton = offerButton->gameObject()->AddComponent<SpecialOfferButton>();
    frame.dragonOfferButton->offerButton = offerButton;
    // Only the type of the first offer is set here; the three offer panels are linked after they
    // are built.
    frame.dragonOfferButton->targetPanelType = FightSystem::PanelType::SpecialOfferPanel1;
    return home;
}

// Needs frame.navBar and frame.skipItOffer to be set already: each plus button copies both
// pointers here, and a later change to the frame would not reach it.
MmCurrencyPlusController* BuildCurrencyBar(Transform* root, MainMenuFrame& frame) {
    auto* bar = prefab::Make("CurrencyBar", root);
    auto* controller = bar->AddComponent<MmCurrencyPlusController>();
    auto plus = [&](const char* name, FightSystem::PlusButtonType type) {
        auto* button = prefab::MakeButton(name, &bar->transform());
        auto* component = button->gameObject()->AddComponent<MmPlusButton>();
        component->plusButtonType = type;
        component->plusButton = button;
        component->_mmNavBar = frame.navBar;
        component->_specialOffer3SkipIt = frame.skipItOffer;
        // The controller gets every plus button in its list, so a new one made through this helper
        // is included without further work.
        controller->currencyPlusObjects.push_back(button->gameObject());
        return button;
    };
    // The objects start hidden so their Awake waits for the fields.
    bar->SetActive(false);
    // The ids are the currency numbers used across the menu; 2 is the purple gem the pet panel
    // spends. Each counter is a separate object with its own text.
    for (auto [name, id] : {std::pair{"GreenGemText", 1}, std::pair{"PurpleGemText", 2}, std::pair{"SkipTicketText", 3}}) {
        auto* counter = prefab::Make(std::string(name) + "Counter", &bar->transform())->AddComponent<CurrencyPanel>();
        counter->CurrencyID = id;
        counter->CurrencyText = prefab::MakeText(name, &counter->transform());
        counter->outoUnregister = true;
    }
    frame.shopPlusButton = plus("ShopPlusButton", FightSystem::PlusButtonType::Shop);
    frame.skipTicketPlusButton = plus("SkipTicketPlusButton", FightSystem::PlusButtonType::SkipTicket);
    // Everything under the bar wakes here, with ids, texts and links in place. A widget added
    // after this line would wake before its fields are set.
    bar->SetActive(true);
    return controller;
}

// Builds any of the special offers from its content entry; the types differ, but they share the
// close button, the product list and the countdown.
template <typename T>
T* BuildOffer(const std::string& name, Transform* root, const MainMenuContent::Offer& offer) {
    auto* panel = prefab::MakePanel<T>(name, root);
    panel->panelCloseEvent = true;
    Transform* t = &panel->transform();
    panel->closeButton = prefab::MakeButton("CloseButton", t);
    auto* products = prefab::Make("Products", t);
    // One buy button for each product, named after its enum value. An empty product list gives an
    // offer with no buttons.
    for (auto type : offer.products) {
        auto* button = prefab::MakeButton(std::string(base::EnumName(type)), &products->transform());
        auto* item = button->gameObject()->AddComponent<IAPUIObject>();
        item->IAPObjectType = type;
        item->buyButton = button;
        item->BuyText = prefab::MakeText("PriceText", &button->transform());
    }
    auto* timer = prefab::Make("Countdown", t)->AddComponent<UITimerControllerFake>();
    // The key and the minutes come from the offer's own content, so offers with different keys can
    // count down separately.
    timer->targetDataKey = offer.countdownKey;
    timer->targetTimeInMinutes = offer.countdownMinutes;
    timer->timerText = prefab::MakeText("TimerText", &timer->transform());
    return panel;
}

// The store id, the preset rating and the number of stars come from the content, so none of them
// is fixed here.
MmRateUsPanel* BuildRateUs(Transform* root, const MainMenuContent& content) {
    auto* panel = prefab::MakePanel<MmRateUsPanel>("MmRateUsPanel", root);
    panel->panelCloseEvent = true;
    panel->_playerStoreID = content.storeId;
    panel->defaultRate = content.defaultRate;
    Transform* t = &panel->transform();
    panel->closeButton = prefab::MakeButton("CloseButton", t);
    panel->rateButton = prefab::MakeButton("RateButton", t);
    // The three lists run in parallel: index 2 is the button, the punch and the filled picture of
    // Star3. They must grow together, or a tap would light the wrong star.
    for (int i = 0; i < content.rateStars; ++i) {
        auto* star = prefab::MakeButton("Star" + std::to_string(i + 1), t);
        panel->startButtons.push_back(star);
        panel->punchAnim.push_back(star->gameObject()->AddComponent<PunchAnim>());
        panel->stars.push_back(prefab::Make("Filled", &star->transform()));
    }
    return panel;
}

// Only the empty widgets are made here; the map's name, picture and rewards are filled in by the
// panel itself.
MainMenuMapUnlocked* BuildMapUnlocked(Transform* root) {
    auto* panel = prefab::MakePanel<MainMenuMapUnlocked>("MainMenuMapUnlocked", root);
    panel->panelCloseEvent = true;
    Transform* t = &panel->transform();
    panel->currencyText1 = prefab::MakeText("CurrencyText1", t);
    panel->currencyText2 = prefab::MakeText("CurrencyText2", t);
    panel->mapNameText = prefab::MakeText("MapNameText", t);
    panel->themeImage = prefab::Make("ThemeImage", t)->AddComponent<engine::Image>();
    panel->claimButton = prefab::MakeButton("ClaimButton", t);
    return panel;
}

}  // namespace

// Builds the bar alone, without the home panel, so the caller still has to connect its home button
// to a panel.
MmNavBar* BuildMmNavBar(Transform* parent) {
    auto* object = prefab::Make("MmNavBar", parent);
    auto* group = object->AddComponent<engine::CanvasGroup>();
    auto* bar = object->AddComponent<MmNavBar>();
    bar->canvasGroup = group;
    Transform* t = &object->transform();
    bar->homeButtonController = MakeBarButton<MmNavBarHomeButtonController>("HomeButton", t, bar);
    bar->heroesButtonController = MakeBarButton<MmNavBarHeroesButtonController>("HeroesButton", t, bar);
    bar->shopButtonController = MakeBarButton<MmNavBarShopButtonController>("ShopButton", t, bar);
    bar->statsButtonController = MakeBarButton<MmNavBarStatsButtonController>("StatsButton", t, bar);
    bar->petButtonController = MakeBarButton<MmNavBarPetButtonController>("PetButton", t, bar);
    // The bar starts with home selected. The flag, the two pictures and lastActiveButton describe
    // the same fact and are set together; if they disagreed, two entries could look selected.
    auto* home = bar->homeButtonController;
    home->active = true;
    home->activeButtonGameObject->SetActive(true);
    home->inActiveButtonGameObject->SetActive(false);
    bar->lastActiveButton = home;
    return bar;
}

// Looks among the root's direct children first and creates the holder only if none has that name,
// so repeated calls share one holder.
Transform* MainPanelsHolder(Transform* root) {
    for (int i = 0; i < root->childCount(); ++i)
        if (root->GetChild(i)->gameObject()->name == "MainPanels") return root->GetChild(i);
    return &prefab::Make("MainPanels", root)->transform();
}

// Parts come before their users: the offers before the offer button's links and the currency bar,
// and the popups before the queue. The frame holds plain pointers to objects that live under root.
MainMenuFrame BuildMainMenuFrame(Transform* root, const MainMenuContent& content) {
    MainMenuFrame frame;
    frame.home = BuildHome(root, frame);
    // Called for its place in the tree: a holder created now comes after the home panel and before
    // the bar among the root's children.
    MainPanelsHolder(root);
    frame.navBar = BuildMmNavBar(root);
    // The bar and the home panel need each other, so the two links are made here, after both
    // exist.
    frame.navBar->homeButtonController->_mainMenuMainPanel = frame.home;
    frame.home->_mmNavBar = frame.navBar;
    // The home panel's shop button leads to the shop through the bar.
    frame.home->shopButton->onClick.Connect([bar = engine::Ref<MmNavBar>(frame.navBar)] {
        // This handler is added to whatever the panel itself binds to the button's click.
        if (bar && bar->shopButtonController) bar->shopButtonController->ActiveButton();
    });

    auto* popups = prefab::Make("Popups", root);
    Transform* p = &popups->transform();
    frame.mapUnlocked = BuildMapUnlocked(p);
    frame.rateUs = BuildRateUs(p, content);
    frame.dragonOffer = BuildOffer<SpecialOffer1Dragon>("SpecialOffer1Dragon", p, content.dragonOffer);
    frame.ghostOffer = BuildOffer<SpecialOffer2Ghost>("SpecialOffer2Ghost", p, content.ghostOffer);
    frame.skipItOffer = BuildOffer<SpecialOffer3SkipIt>("SpecialOffer3SkipIt", p, content.skipItOffer);
    // Completes the offer button that BuildHome left without its panels.
    frame.dragonOfferButton->specialOffer1Dragon = frame.dragonOffer;
    frame.dragonOfferButton->specialOffer2Ghost = frame.ghostOffer;
    frame.dragonOfferButton->_specialOffer3SkipIt = frame.skipItOffer;
    // The plus buttons sit over the bar, under the popups.
    frame.plusController = BuildCurrencyBar(root, frame);

    frame.settings = BuildSettingsPanel(root, false);
    // The button was made with the home panel and the settings panel only now, so the component
    // joining them is added last.
    auto* settingsButton = frame.settingsButton->gameObject()->AddComponent<SettingsButton>();
    settingsButton->settingsButton = frame.settingsButton;
    settingsButton->settingsPanel = frame.settings;
    // With an empty address in the content no link button is made at all.
    if (!content.settingsLinkUrl.empty()) {
        auto* link = prefab::MakeButton("LinkButton", &frame.settings->transform());
        auto* opener = link->gameObject()->AddComponent<OpenLinkButton>();
        opener->openButton = link;
        opener->url = content.settingsLinkUrl;
    }

    auto* queue = prefab::Make("MainMenuQueueManager", root);
    frame.queue = queue->AddComponent<MainMenuQueueManager>();
    // The queue gets each popup it may show, and the bar it works with.
    frame.queue->_mainMenuMapUnlocked = frame.mapUnlocked;
    frame.queue->specialOffer1Dragon = frame.dragonOffer;
    frame.queue->_specialOffer2Ghost = frame.ghostOffer;
    frame.queue->_specialOffer3SkipIt = frame.skipItOffer;
    frame.queue->_rateUsPanel = frame.rateUs;
    frame.queue->_mmNavBar = frame.navBar;
    // Added last, when the bar is complete and knows its home panel.
    queue->AddComponent<OpenHomeAtStart>()->bar = frame.navBar;
    return frame;
}

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
