/*
 * Keeps a shop button in step with the store and passes its taps on to the purchase code.
 * Initialize looks up the product row and connects the button and two store events; both events
 * lead back to UpdateIAPObject, which rereads prices and the saved ownership flags.
 */
#include "game/ui/IAPUIObject.h"

#include "engine/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/framework/MainManager.h"
#include "game/liveops/IAPManager.h"

namespace {
IAPManager* Purchases() { return MainManager::Instance ? MainManager::Instance->iapManager.Get() : nullptr; }
}  // namespace

void IAPUIObject::Initialize() {
    if (buyButton) {
        // The handler tests this reference on each click, so a click that comes after the
        // component is gone does nothing.
        engine::Ref<IAPUIObject> self(this);
        buyButton->onClick.Connect([self] {
            if (self) self->PurchasedButtonClick();
        });
    }
    if (auto* iap = Purchases()) iAPObject = iap->IAPDatas->GetIAPObject(IAPObjectType);
    auto& bus = *MainManager::Instance->eventManager;
    bus.Register(EventTypes::IAPPurchased, EventHandler::Of<&IAPUIObject::IAPPurchased>(this), outoUnregister);
    bus.Register(EventTypes::IAPInitializeComplete, EventHandler::Of<&IAPUIObject::IAPInitializeComplete>(this),
                 outoUnregister);
    UpdateIAPObject();
}

void IAPUIObject::UpdateIAPObject() {
    auto* iap = Purchases();
    // Until the store has finished its set-up the button stays as it is; IAPInitializeComplete
    // then runs this again.
    if (!iap || !iap->initCompleted) return;
    if (noAds && engine::PlayerPrefs::GetInt(IAPDatas::NoAdsKey(), 0) == 1) gameObject()->SetActive(false);
    if (BuyText) BuyText->SetText(iap->GetPriceString(IAPObjectType));
    if (Buy2xText) Buy2xText->SetText(iap->GetDoublePriceString(IAPObjectType));
    if (iAPObject && iAPObject->ProductType == platform::store::ProductType::NonConsumable &&
        engine::PlayerPrefs::GetInt(IAPDatas::NonConsumableKey(), 0) == 1) {
        if (BuyText) BuyText->SetText("Purchased");
        // Makes PurchasedButtonClick refuse further taps without asking the store.
        purchased = true;
        gameObject()->SetActive(false);
    }
}

bool IAPUIObject::PurchasedButtonClick() {
    if (purchased) return false;
    auto* iap = Purchases();
    return iap && iap->PurchasedIAPObject(IAPObjectType);
}

void IAPUIObject::IAPPurchased(const EventArgsPtr&) { UpdateIAPObject(); }
void IAPUIObject::IAPInitializeComplete(const EventArgsPtr&) { UpdateIAPObject(); }

void ReStoreButton::ReStoreButtonClick() {
    auto* iap = engine::FindObjectOfType<IAPManager>();
    if (iap && iap->HasStoreConnection()) iap->RestorePurchases();
}
