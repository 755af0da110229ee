#pragma once
// A shop button for one product kind: shows the store's price (and the
// doubled price), starts the purchase, and hides itself once its product can
// no longer be bought (a non-consumable owned, or no-ads owned on a no-ads button).
#include "engine/Component.h"
#include "game/framework/EventArgs.h"
#include "game/framework/IInitializable.h"
#include "game/liveops/IAPDatas.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class IAPUIObject : public engine::Component, public IInitializable {
public:
    ::IAPObjectType IAPObjectType = ::IAPObjectType::None;
    engine::Text* BuyText = nullptr;
    engine::Text* Buy2xText = nullptr;
    engine::Button* buyButton = nullptr;
    bool noAds = false;
    bool outoUnregister = true;
    const IAPObject* iAPObject = nullptr;
    bool purchased = false;

    void Initialize() override;
    void UpdateIAPObject();
    // True when a purchase was started (not for an owned product or without a store).
    bool PurchasedButtonClick();
    void IAPPurchased(const EventArgsPtr& args);
    void IAPInitializeComplete(const EventArgsPtr& args);
};

// Asks the store for the owned purchases (settings panel).
class ReStoreButton : public engine::Component {
public:
    void ReStoreButtonClick();
};
