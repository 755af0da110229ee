/*
 * Builds the level's purchase panels in code and connects them. BuildInGameOffers makes one root
 * object and has BuildOffers fill it, panel by panel, while the pointers are collected in the
 * returned InGameOffers. The shop comes last, so the links that point to it are set at the end.
 * The controller belongs to the caller and must outlive the panels, which keep its address.
 */
#include "game/ui/InGameOffers.h"

#include "game/ui/BoosterBuyPanel.h"
#include "game/ui/InGameOfferPanelController.h"
#include "game/ui/ShopPanel.h"
#include "game/ui/UiPrefabs.h"

namespace Game::Scripts::QuarryRaiders::UI {

using namespace prefab;
using engine::GameObject;
using engine::Transform;

namespace {

// The face both booster panels share.
void BuildBoosterFace(BoosterPanelBase& panel) {
    auto* t = &panel.transform();
    panel.boosterNameText = MakeText("NameText", t);
    panel.boosterDescriptionText = MakeText("DescriptionText", t);
    panel.buyButton = MakeButton("BuyButton", t);
    // A child of the buy button, so the price moves and hides with it.
    panel.boosterPriceText = MakeText("PriceText", &panel.buyButton->transform());
    panel.closeButton = MakeButton("CloseButton", t);
}

void BuildOffers(Transform* root, const ShopLayout& layout, InGameOffers& offers) {
    offers.boosterBuyPanel = MakePanel<BoosterBuyPanel>("BoosterBuyPanel", root);
    BuildBoosterFace(*offers.boosterBuyPanel);
    offers.boosterBuyPanel->boosterIcon = Make("Icon", &offers.boosterBuyPanel->transform())->AddComponent<engine::Image>();
    // The two booster panels reach the shop differently: this one is given the controller, the
    // rewarded one the shop itself, further down.
    offers.boosterBuyPanel->_inGameOfferPanelController = offers.controller;

    auto* rewarded = offers.boosterBuyPanelWithRewarded =
        MakePanel<BoosterBuyPanelWithRewarded>("BoosterBuyPanelWithRewarded", root);
    BuildBoosterFace(*rewarded);
    // The order fixes the indexes: 0 is "Icon", 1 is "RewardedIcon".
    for (const char* name : {"Icon", "RewardedIcon"})
        rewarded->boosterIcon.push_back(Make(name, &rewarded->transform())->AddComponent<engine::Image>());
    rewarded->rewardedButton = MakeButton("RewardedButton", &rewarded->transform());
    MakeText("AdMark", &rewarded->rewardedButton->transform())->text = "<sprite name=\"Ad\">";
    rewarded->rewardedButton2 = MakeButton("TicketButton", &rewarded->transform());
    MakeText("TicketMark", &rewarded->rewardedButton2->transform())->text = "<sprite name=\"AdToken\">";

    offers.skipTicketOffer = MakePanel<SpecialOffer3SkipItInGame>("SpecialOffer3SkipItInGame", root);
    offers.skipTicketOffer->closeButton = MakeButton("CloseButton", &offers.skipTicketOffer->transform());
    offers.skipTicketOffer->_inGameOfferPanelController = offers.controller;
    AddProductButtons(&Make("Products", &offers.skipTicketOffer->transform())->transform(), layout.skipTicketProducts);

    // Last, so it is drawn over a booster panel it opens from.
    offers.shop = BuildShopPanel(root, layout, false);
    // The shop and the skip-ticket offer hold the controller, and the controller holds them: one
    // direction serves opening, the other closing.
    offers.shop->inGameOfferPanelController = offers.controller;
    rewarded->_shopPanel = offers.shop;
    offers.controller->_shopPanel = offers.shop;
    offers.controller->_specialOffer3SkipItInGame = offers.skipTicketOffer;
}

}  // namespace

InGameOffers BuildInGameOffers(Transform* parent, const ShopLayout& layout, InGameOfferPanelController& controller) {
    InGameOffers offers;
    offers.controller = &controller;
    // The lambda fills the local offers by reference, so the building has to be finished when
    // Instantiate returns.
    engine::Instantiate([&](GameObject& root) {
        root.name = "InGameOffers";
        BuildOffers(&root.transform(), layout, offers);
    }, parent);
    return offers;
}

}  // namespace Game::Scripts::QuarryRaiders::UI
