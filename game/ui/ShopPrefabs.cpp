/*
 * Turns the authored shop JSON into a ShopLayout and builds the shop's object tree from it. The
 * parsed layout is passed by the caller to BuildShopPanel, which creates the hidden panel, hangs
 * the close button and daily gift on it, and hands the product list to AddProductButtons. That
 * last step takes a plain list rather than a layout, so it serves any parent and either of the
 * layout's lists. The builders only create objects and fill in component fields.
 */
#include "game/ui/ShopPrefabs.h"

#include "base/EnumNames.h"
#include "game/framework/ContentLoader.h"
#include "game/framework/PunchAnim.h"
#include "game/framework/data/JsonRead.h"
#include "game/ui/IAPUIObject.h"
#include "game/ui/ShopPanel.h"
#include "game/ui/UiPrefabs.h"

namespace Game::Scripts::QuarryRaiders::UI {

using namespace prefab;
using engine::Transform;

namespace {

// Both product lists of the layout share this row format. Every row starts from a fresh Product,
// so nothing carries over from the row before.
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

}  // namespace

void AddProductButtons(Transform* parent, const std::vector<ShopLayout::Product>& products) {
    for (const auto& product : products) {
        // The object takes its name from the enum value, so two products of one type under the
        // same parent share a name.
        auto* button = MakeButton(base::EnumName(product.type), parent);
        auto* item = button->gameObject()->AddComponent<IAPUIObject>();
        item->IAPObjectType = product.type;
        item->noAds = product.noAds;
        item->buyButton = button;
        item->BuyText = MakeText("PriceText", &button->transform());
    }
}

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
    // MakePanel returns the panel already inactive with its canvas group at alpha 0, so everything
    // below is built under a hidden parent.
    auto* shop = MakePanel<MainMenu::ShopPanel>("ShopPanel", parent);
    shop->mainMenu = mainMenu;
    shop->closeButton = MakeButton("CloseButton", &shop->transform());
    auto* gift = shop->shopDailyFreeItem = Make("DailyFreeItem", &shop->transform())->AddComponent<ShopDailyFreeItem>();
    gift->targetTimeInMinutes = layout.dailyGiftMinutes;
    gift->bgImage = gift->gameObject()->AddComponent<engine::Image>();
    gift->readySprite = engine::Sprite("ShopGiftReady");
    gift->notReadySprite = engine::Sprite("ShopGiftWaiting");
    gift->claimButton = MakeButton("ClaimButton", &gift->transform());
    // The punch sits on the claim button's own object, not on the gift that holds it.
    gift->punchAnim = gift->claimButton->gameObject()->AddComponent<PunchAnim>();
    gift->claimText = MakeText("ClaimText", &gift->claimButton->transform());
    gift->timerText = MakeText("TimerText", &gift->transform());
    gift->descriptionText = MakeText("DescriptionText", &gift->transform());
    // The product buttons get a parent of their own, which keeps them in list order and apart from
    // the close button and the gift.
    AddProductButtons(&Make("Products", &shop->transform())->transform(), layout.shopProducts);
    return shop;
}

}  // namespace Game::Scripts::QuarryRaiders::UI
