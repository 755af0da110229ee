/*
 * Drives a purchase from store start-up to the granted reward. Start-up runs as a coroutine chain:
 * services, event connections, store connection, then the product request, whose answer sets
 * initCompleted and schedules the first restore. Purchase requests return at once, and their
 * results come back through the store events. Grants wait for the first LevelLoaded, so the flags
 * set by the store and by the level flow together decide when orders and restores are processed.
 * Initialize must run first, since it builds the product index that the lookups use.
 */
#include "game/liveops/IAPManager.h"

#include <limits>

#include "base/Format.h"
#include "base/Log.h"
#include "engine/Application.h"
#include "engine/Preferences.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/LiveOpsPorts.h"

using platform::store::Order;
using platform::store::Orders;
using platform::store::Product;
using platform::store::ProductType;

namespace {

std::string ProductId(const Order& order) {
    const Product* p = order.FirstProduct();
    return p ? p->definition.id : "(null)";
}

std::string PriceText(const Order& order) {
    const Product* p = order.FirstProduct();
    return p ? p->metadata.localizedPrice.ToString() : "0";
}

// The stored level plus one, so a stored 0 is reported as 1. The sum is made in 64 bits and
// capped, because adding one to the largest int would overflow.
int PlayedLevel() {
    auto next = static_cast<std::int64_t>(engine::PlayerPrefs::GetInt(PrefKeys::kLevel, 0)) + 1;
    return static_cast<int>(std::min<std::int64_t>(next, std::numeric_limits<int>::max()));
}

Game::Scripts::SDK::AnalyticsManager* Analytics() {
    return MainManager::Instance ? MainManager::Instance->analyticsManager.Get() : nullptr;
}

}  // namespace

void IAPManager::Initialize() {
    // The index comes before the services start, so that a lookup by kind already works when the
    // store answers.
    IAPDatas->Initialize();
    MainManager::Instance->eventManager->Register(EventTypes::LevelLoaded, EventHandler::Of<&IAPManager::LevelLoaded>(this),
                                                  false);
    // Not awaited: the flag below is set without waiting for the store, and the outcome arrives
    // later through initCompleted or initFailed.
    base::FireAndForget(InitializeServices(), "[IAPManager]");
    frameWorkInitCompleted = true;
    CheckInit();
}

void IAPManager::CheckInit() {
    // Checks every 0.1 s of game time until the products have arrived, then stops itself before
    // raising the event, so the event fires once per CheckInit. While product fetching keeps
    // failing, the check goes on.
    _poll = StartTimer(
        kInitCheckSeconds,
        [this] {
            if (!initCompleted) return;
            _poll.Dispose();
            MainManager::Instance->eventManager->InvokeEvent(EventTypes::IAPInitializeComplete);
            base::LogInfo("[IAPManager] IAPInitializeComplete event fired");
        },
        engine::Clock::Game, true);
}

base::Task<void> IAPManager::InitializeServices() {
    auto svc = service ? service : platform::store::DefaultService();
    if (!svc) {
        OnServicesError("no store service is installed");
        co_return;
    }
    // The component can be destroyed while the coroutine is suspended. This reference then tests
    // false, so it is checked after the await, on the error path too, before a member is touched.
    engine::Ref<IAPManager> self(this);
    try {
        auto start = svc->InitializeServicesAsync(k_Environment);
        co_await start;
    } catch (const std::exception& e) {
        if (self) self->OnServicesError(e.what());
        co_return;
    }
    if (!self) co_return;
    base::LogInfo("[IAPManager] Purchase services initialized");
    auto setup = SetupStoreControllerAsync();
    co_await setup;
}

void IAPManager::OnServicesError(const std::string& message) {
    initFailed = true;
    base::LogError("[IAPManager] Purchase services failed: " + message);
}

base::Task<void> IAPManager::SetupStoreControllerAsync() {
    engine::Ref<IAPManager> self(this);
    try {
        // Set before the connection is made, so a non-null pointer does not mean that products are
        // available; initCompleted tells that.
        _storeController = service ? service : platform::store::DefaultService();
        auto& events = _storeController->events;
        // The handlers are connected before ConnectAsync, so events raised while connecting are
        // not missed. They hold the checked reference instead of a bare this, which makes a late
        // event harmless after destruction.
        _connections.Connect(events.productsFetched, [self](const std::vector<Product>& p) {
            if (self) self->OnProductsFetched(p);
        });
        _connections.Connect(events.productsFetchFailed, [self](const std::string& f) {
            if (self) self->OnProductsFetchFailed(f);
        });
        _connections.Connect(events.purchasePending, [self](const Order& o) {
            if (self) self->OnPurchasePending(o);
        });
        _connections.Connect(events.purchaseFailed, [self](const Order& o, const std::string& r) {
            if (self) self->OnPurchaseFailed(o, r);
        });
        _connections.Connect(events.purchaseConfirmed, [self](const Order& o) {
            if (self) self->OnPurchaseConfirmed(o);
        });
        _connections.Connect(events.purchasesFetched, [self](const Orders& o) {
            if (self) self->OnPurchasesFetched(o);
        });
        _connections.Connect(events.purchasesFetchFailed, [self](const std::string& f) {
            if (self) self->OnPurchasesFetchFailed(f);
        });
        _connections.Connect(events.storeDisconnected, [self](const std::string& r) {
            if (self) self->OnStoreDisconnected(r);
        });
        auto connect = _storeController->ConnectAsync();
        co_await connect;
        // Destruction during the await ends the setup here, because FetchProducts reads members.
        if (!self) co_return;
        FetchProducts();
    } catch (const std::exception& e) {
        if (!self) co_return;
        initFailed = true;
        base::LogError(std::string("[IAPManager] Store connection failed: ") + e.what());
    }
}

void IAPManager::FetchProducts() {
    std::vector<platform::store::ProductDefinition> products;
    for (const auto& row : IAPDatas->IAPObjects)
        if (!row.ProductIDAndroid.empty()) products.push_back({row.ProductIDAndroid, row.ProductType});
    base::LogInfo(base::Format("[IAPManager] FetchProducts, count={0}", static_cast<std::int64_t>(products.size())));
    _storeController->FetchProducts(products);
}

void IAPManager::OnProductsFetched(const std::vector<Product>& products) {
    // initFailed starts out true and is cleared only here, so purchases show no wait panel until
    // products have arrived.
    initFailed = false;
    initCompleted = true;
    base::LogInfo(base::Format("[IAPManager] Products fetched. Count={0}", static_cast<std::int64_t>(products.size())));
    StartFirstRestoreCheck();
}

void IAPManager::StartFirstRestoreCheck() {
    // Products can be fetched more than once; dropping the earlier timer keeps two restore checks
    // from running side by side.
    _firstRestoreTimer.Dispose();
    _firstRestoreTimer = StartTimer(
        kFirstRestoreSeconds,
        [this] {
            // A check that comes too early leaves the timer running, so the next try is a full 7 s
            // later. With the first level loaded 9 s after the products, the 7 s check does
            // nothing and the 14 s check fetches the purchases.
            if (!frameWorkInitCompleted || !levelLoadCompleted || !_storeController) return;
            _firstRestoreTimer.Dispose();
            base::LogInfo("[IAPManager] First restore check -> FetchPurchases()");
            _storeController->FetchPurchases();
        },
        engine::Clock::Game, true);
}

void IAPManager::OnProductsFetchFailed(const std::string& failure) {
    initFailed = true;
    base::LogError("[IAPManager] OnProductsFetchFailed: " + failure);
}

void IAPManager::ShowWaitPanel(bool show) {
    // The panel is optional; without one, purchases run with no waiting display.
    if (!progressWaitPanel) return;
    if (show)
        progressWaitPanel->Appear();
    else
        progressWaitPanel->Disappear();
}

// Returns before the purchase is decided; the store answers through OnPurchasePending or
// OnPurchaseFailed, and both hide the wait panel. The early exits hide it themselves, since no
// store event follows a request that was not sent.
bool IAPManager::PurchasedIAPObject(IAPObjectType type) {
    bool online = engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
    // Being offline only suppresses the panel. The request still goes to the store if a controller
    // and a row exist.
    if (online && !initFailed) ShowWaitPanel(true);
    if (!_storeController) {
        base::LogWarning("[IAPManager] A purchase was requested without a store connection.");
        ShowWaitPanel(false);
        return false;
    }
    const IAPObject* row = IAPDatas->GetIAPObject(type);
    if (!row) {
        base::LogError(base::Format("[IAPManager] IAPObject not found for type {0}", base::EnumName(type)));
        ShowWaitPanel(false);
        return false;
    }
    base::LogInfo("[IAPManager] PurchaseProduct: " + row->ProductIDAndroid);
    _storeController->PurchaseProduct(row->ProductIDAndroid);
    return true;
}

void IAPManager::OnPurchasePending(const Order& order) {
    base::LogInfo("[IAPManager] OnPurchasePending: " + ProductId(order));
    ShowWaitPanel(false);
    // An order without a product has nothing to grant, so it is not held and goes straight on to
    // be confirmed.
    if (order.FirstProduct() && !levelLoadCompleted) {
        // Granting needs the first scene; the store keeps the order pending meanwhile.
        _heldOrders.push_back(order);
        return;
    }
    GrantAndConfirm(order);
}

// Confirms last, so the order stays pending at the store until the reward has been applied. An
// exception while granting also leaves it unconfirmed.
void IAPManager::GrantAndConfirm(const Order& order) {
    if (const Product* product = order.FirstProduct()) {
        IAPObjectType kind = IAPObjectType::None;
        // There is no break: each row with this product id is granted, and analytics receives the
        // kind of the last match, or None when no row matches.
        for (const auto& row : IAPDatas->IAPObjects) {
            if (row.ProductIDAndroid != product->definition.id) continue;
            row.PurchasedObject();
            kind = row.IAPObjectType;
        }
        if (auto* analytics = Analytics()) analytics->IAPSuccess(product->definition.id, PriceText(order), kind);
    }
    if (_storeController) _storeController->ConfirmPurchase(order);
}

void IAPManager::LevelLoaded(const EventArgsPtr&) {
    // Set before the held orders are granted, so an order arriving during the loop is granted
    // directly instead of being held again.
    levelLoadCompleted = true;
    // Taking the list out first means the loop does not walk the member vector while handlers
    // might change it, and a later LevelLoaded finds nothing left to grant twice.
    auto held = std::move(_heldOrders);
    _heldOrders.clear();
    for (const auto& order : held) GrantAndConfirm(order);
}

void IAPManager::OnPurchaseConfirmed(const Order& order) {
    base::LogInfo("[IAPManager] OnPurchaseConfirmed: " + ProductId(order));
    auto backend = Game::Scripts::SDK::BackendClient();
    if (!backend) return;
    // The order is already granted and confirmed, so a backend failure is logged here and not
    // passed on to the store's event.
    try {
        backend->SendPurchaseToServer(order, [] { return PlayedLevel(); }, [] { return false; });
    } catch (const std::exception& e) {
        base::LogError(std::string("[IAPManager] SendPurchaseToServer failed: ") + e.what());
    }
}

void IAPManager::OnPurchaseFailed(const Order& order, const std::string&) {
    std::string id = ProductId(order);
    std::string price = PriceText(order);
    MainManager::Instance->eventManager->InvokeEvent(EventTypes::IAPPurchasedFailed);
    ShowWaitPanel(false);
    if (auto* analytics = Analytics()) analytics->IAPFailed(id, price);
    base::LogWarning("[IAPManager] OnPurchaseFailed: product=" + id);
}

// Restores only confirmed non-consumables; consumables are skipped because they would be paid out
// again. Pending orders are just counted in the log. Repeated restores are harmless, since
// PurchasedObject stops at its stored flag.
void IAPManager::OnPurchasesFetched(const Orders& orders) {
    base::LogInfo(base::Format("[IAPManager] OnPurchasesFetched: confirmed={0}, pending={1}",
                               static_cast<std::int64_t>(orders.confirmed.size()),
                               static_cast<std::int64_t>(orders.pending.size())));
    for (const auto& order : orders.confirmed) {
        const Product* product = order.FirstProduct();
        // Orders seen before the first level are skipped, not held; the first restore check avoids
        // this by waiting for the level.
        if (!product || !levelLoadCompleted) continue;
        for (const auto& row : IAPDatas->IAPObjects) {
            if (row.ProductType != ProductType::NonConsumable || row.ProductIDAndroid != product->definition.id) continue;
            base::LogInfo("[IAPManager] RestoreNonConsumable -> " + base::EnumName(row.IAPObjectType));
            row.PurchasedObject();
        }
    }
}

void IAPManager::OnPurchasesFetchFailed(const std::string& failure) {
    base::LogWarning("[IAPManager] OnPurchasesFetchFailed: " + failure);
}

void IAPManager::OnStoreDisconnected(const std::string& reason) {
    base::LogWarning("[IAPManager] Store disconnected: " + reason);
}

void IAPManager::RestorePurchases() {
    if (_storeController) _storeController->FetchPurchases();
}

// The returned pointer refers to the product inside the caller's holder, so it is valid only while
// that holder lives and is unchanged. Null covers products not yet fetched, a kind without a row
// and an id the store does not know.
const Product* IAPManager::StoreProduct(IAPObjectType type, std::optional<Product>& holder) const {
    if (!initCompleted || !_storeController) return nullptr;
    const IAPObject* row = IAPDatas->GetIAPObject(type);
    if (!row) return nullptr;
    holder = _storeController->GetProductById(row->ProductIDAndroid);
    return holder ? &*holder : nullptr;
}

std::string IAPManager::GetPriceString(IAPObjectType type) const {
    std::optional<Product> holder;
    const Product* product = StoreProduct(type, holder);
    return product ? product->metadata.localizedPriceString : "...";
}

// Doubles the price as a decimal before converting it for display, so 4.99 becomes "9.98". The
// result is a bare number with two decimals, without the currency text of the store's own price
// string.
std::string IAPManager::GetDoublePriceString(IAPObjectType type) const {
    std::optional<Product> holder;
    const Product* product = StoreProduct(type, holder);
    if (!product) return "...";
    return base::FormatNumber((product->metadata.localizedPrice * base::Decimal(2)).ToDouble(), "0.00");
}

void IAPManager::OnDestroy() {
    _connections.Clear();
    // The timer callbacks capture a bare this, so both timers must stop before the component goes
    // away.
    _poll.Dispose();
    _firstRestoreTimer.Dispose();
}
