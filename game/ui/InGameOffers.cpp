#include "game/ui/InGameOffers.h"

#include <string>

#include "base/Errors.h"
#include "game/framework/ContentLoader.h"
#include "game/framework/PunchAnim.h"
#include "game/framework/data/JsonRead.h"
#include "game/ui/BoosterBuyPanel.h"
#include "game/ui/IAPUIObject.h"
#include "game/ui/InGameOfferPanelController.h"
#include "game/ui/ShopPanel.h"
#include "game/ui/UiPrefabs.h"

namespace Game::Scripts::QuarryRaiders::UI {

using namespace prefab;
using engine::GameObject;
using engine::Transform;

namespace {

std::vector<ShopLayout::Product> Products(const nlohmann::ordered_json& doc, const char* key) {
    std::vector<ShopLayout::Product> products;
    ::detail::ReadRows(doc, key, products, [](const nlohmann::ordered_json& row) {
        ShopLayout::Product p;
        ::detail::ReadEnum(row, "product", p.type);
        ::detail::Read(row, "noAds", p.noAds);
        return p;
    });
    return products;
}

void AddProductButtons(Transform* parent, const std::vector<ShopLayout::Product>& products) {
    for (const auto& product : products) {
        auto* button = MakeButton(base::EnumName(product.type), parent);
        auto* item = button->gameObject()->AddComponent<IAPUIObject>();
        item->IAPObjectType = product.type;
        item->noAds = product.noAds;
        item->buyButton = button;
        item->BuyText = MakeText("PriceText", &button->transform());
    }
}

// The face both booster panels share.
void BuildBoosterFace(BoosterPanelBase& panel) {
    auto* t = &panel.transform();
    panel.boosterNameText = MakeText("NameText", t);
    panel.boosterDescriptionText = MakeText("DescriptionText", t);
    panel.buyButton = MakeButton("BuyButton", t);
    panel.boosterPriceText = MakeText("PriceText", &panel.buyButton->transform());
    panel.closeButton = MakeButton("CloseButton", t);
}

void BuildOffers(Transform* root, const ShopLayout& layout, InGameOffers& offers) {
    offers.boosterBuyPanel = MakePanel<BoosterBuyPanel>("BoosterBuyPanel", root);
    BuildBoosterFace(*offers.boosterBuyPanel);
    offers.boosterBuyPanel->boosterIcon = Make("Icon", &offers.boosterBuyPanel->transform())->AddComponent<engine::Image>();
    offers.boosterBuyPanel->_inGameOfferPanelController = offers.controller;

    auto* rewarded = offers.boosterBuyPanelWithRewarded =
        MakePanel<BoosterBuyPanelWithRewarded>("BoosterBuyPanelWithRewarded", root);
    BuildBoosterFace(*rewarded);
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
    offers.shop->inGameOfferPanelController = offers.controller;
    rewarded->_shopPanel = offers.shop;
    offers.controller->_shopPanel = offers.shop;
    offers.controller->_specialOffer3SkipItInGame = offers.skipTicketOffer;
}

}  // namespace

ShopLayout ShopLayout::FromJson(const nlohmann::ordered_json& doc) {
    ShopLayout layout;
    layout.shopProducts = Products(doc, "shopProducts");
    layout.skipTicketProducts = Products(doc, "skipTicketProducts");
    ::detail::Read(doc, "dailyGiftMinutes", layout.dailyGiftMinutes);
    return layout;
}

ShopLayout ShippedShopLayout(const std::filesystem::path& contentDir) {
    return ::detail::ReadContentFile(contentDir / "shop.json",
                                     [](const nlohmann::ordered_json& doc) { return ShopLayout::FromJson(doc); });
}

MainMenu::ShopPanel* BuildShopPanel(Transform* parent, const ShopLayout& layout, bool mainMenu) {
    auto* shop = MakePanel<MainMenu::ShopPanel>("ShopPanel", parent);
    shop->mainMenu = mainMenu;
    shop->closeButton = MakeButton("CloseButton", &shop->transform());
    auto* gift = shop->shopDailyFreeItem = Make("DailyFreeItem", &shop->transform())->AddComponent<ShopDailyFreeItem>();
    gift->targetTimeInMinutes = layout.dailyGiftMinutes;
    gift->bgImage = gift->gameObject()->AddComponent<engine::Image>();
    gift->readySprite = engine::Sprite("ShopGiftReady");
    gift->notReadySprite = engine::Sprite("ShopGiftWaiting");
    gift->claimButton = MakeButton("ClaimButton", &gift->transform());
    gift->punchAnim = gift->claimButton->gameObject()->AddComponent<PunchAnim>();
    gift->claimText = MakeText("ClaimText", &gift->claimButton->transform());
    gift->timerText = MakeText("TimerText", &gift->transform());
    gift->descriptionText = MakeText("DescriptionText", &gift->transform());
    AddProductButtons(&Make("Products", &shop->transform())->transform(), layout.shopProducts);
    return shop;
}

InGameOffers BuildInGameOffers(Transform* parent, const ShopLayout& layout, InGameOfferPanelController& controller) {
    InGameOffers offers;
    offers.controller = &controller;
    engine::Instantiate([&](GameObject& root) {
        root.name = "InGameOffers";
        BuildOffers(&root.transform(), layout, offers);
    }, parent);
    return offers;
}

}  // namespace Game::Scripts::QuarryRaiders::UI
