#pragma once
// Sells the in-app products: connects to the store at start-up, offers it the
// product table's products, starts purchases, grants a product when the store
// reports the purchase pending, confirms it and reports the confirmed order to
// the backend. Non-consumables are restored from the store's owned purchases
// (first 7 s or more after the products arrive and the first scene has loaded).
//
// A pending order that arrives before the first scene has loaded is held and
// granted (then confirmed) at the first LevelLoaded; the wait panel is hidden
// on every path that ends a purchase attempt.
#include <memory>
#include <string>
#include <vector>

#include "base/Signal.h"
#include "engine/Component.h"
#include "game/framework/EventArgs.h"
#include "game/framework/PanelManager.h"
#include "game/liveops/IAPDatas.h"
#include "platform/store/StoreService.h"

class IAPManager : public engine::Component {
public:
    static constexpr const char* k_Environment = "production";
    static constexpr float kInitCheckSeconds = 0.1f;
    static constexpr float kFirstRestoreSeconds = 7.0f;

    std::shared_ptr<::IAPDatas> IAPDatas = std::make_shared<::IAPDatas>();
    engine::Ref<PanelManager> progressWaitPanel;
    bool initFailed = true;
    bool initCompleted = false;
    bool frameWorkInitCompleted = false;
    bool levelLoadCompleted = false;
    // Unset: the world's installed store service.
    std::shared_ptr<platform::store::IStoreService> service;

    void Initialize();
    // True when the store was asked to sell the product (its answer comes later).
    bool PurchasedIAPObject(IAPObjectType type);
    void RestorePurchases();
    bool HasStoreConnection() const { return _storeController != nullptr; }
    std::string GetPriceString(IAPObjectType type) const;
    std::string GetDoublePriceString(IAPObjectType type) const;

    // Store callbacks.
    void OnProductsFetched(const std::vector<platform::store::Product>& products);
    void OnProductsFetchFailed(const std::string& failure);
    void OnPurchasePending(const platform::store::Order& order);
    void OnPurchaseFailed(const platform::store::Order& order, const std::string& reason);
    void OnPurchaseConfirmed(const platform::store::Order& order);
    void OnPurchasesFetched(const platform::store::Orders& orders);
    void OnPurchasesFetchFailed(const std::string& failure);
    void OnStoreDisconnected(const std::string& reason);

    void LevelLoaded(const EventArgsPtr& args);
    void OnDestroy() override;

private:
    base::Task<void> InitializeServices();
    base::Task<void> SetupStoreControllerAsync();
    void OnServicesError(const std::string& message);
    void FetchProducts();
    void CheckInit();
    void StartFirstRestoreCheck();
    void GrantAndConfirm(const platform::store::Order& order);
    void ShowWaitPanel(bool show);
    const platform::store::Product* StoreProduct(IAPObjectType type, std::optional<platform::store::Product>& holder) const;

    std::shared_ptr<platform::store::IStoreService> _storeController;
    engine::TimerHandle _firstRestoreTimer;
    engine::TimerHandle _poll;
    std::vector<platform::store::Order> _heldOrders;
    base::SignalConnections _connections;
};
