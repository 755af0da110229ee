/*
 * Records each call and answers it from fields the test sets. Start-up and connection return
 * finished tasks, while product, purchase and restore answers are queued as events. FetchProducts
 * fills _fetched, from which OrderFor takes the product, so a purchase made before that delivery
 * carries none. Held purchases wait in _held, oldest first.
 */
#include "platform/store/ScriptedStoreService.h"

#include <stdexcept>

#include "platform/Services.h"

namespace platform::store {

namespace {
base::Task<void> Outcome(const std::optional<std::string>& failure) {
    if (failure) return base::Task<void>::FromException(std::make_exception_ptr(std::runtime_error(*failure)));
    return base::CompletedTask();
}
}  // namespace

Product ScriptedStoreService::MakeProduct(const std::string& id, ProductType type, const std::string& price) {
    return Product{{id, type}, {"$" + price, base::Decimal::Parse(price), "USD"}};
}

base::Task<void> ScriptedStoreService::InitializeServicesAsync(const std::string& environment) {
    environments.push_back(environment);
    return Outcome(servicesFailure);
}

base::Task<void> ScriptedStoreService::ConnectAsync() { return Outcome(connectFailure); }

// The failure text and the catalogue are read at delivery, so a test may change them after the
// call. A failed fetch leaves the earlier _fetched list in place.
void ScriptedStoreService::FetchProducts(const std::vector<ProductDefinition>& products) {
    fetchRequests.push_back(products);
    Deliver(Delivery::MainThread, [this, products] {
        if (productsFailure) {
            events.productsFetchFailed(*productsFailure);
            return;
        }
        std::vector<Product> found;
        // The type comes from the requested definition, not from the catalogue row; only the
        // metadata is taken from there.
        for (const auto& d : products)
            for (const auto& p : catalogue)
                if (p.definition.id == d.id) found.push_back(Product{d, p.metadata});
        _fetched = found;
        events.productsFetched(found);
    });
}

std::optional<Product> ScriptedStoreService::GetProductById(const std::string& productId) const {
    for (const auto& p : _fetched)
        if (p.definition.id == productId) return p;
    return std::nullopt;
}

// Uses the current transaction number without advancing it: "scripted-0" before any purchase,
// "scripted-1" for the first one answered.
Order ScriptedStoreService::OrderFor(const std::string& productId) const {
    Order order;
    order.transactionId = "scripted-" + std::to_string(_transactions);
    order.cartItems.push_back(CartItem{GetProductById(productId)});
    return order;
}

void ScriptedStoreService::PurchaseProduct(const std::string& productId) {
    purchases.push_back(productId);
    // A held purchase takes its transaction number when answered. If "a" is held and "b" then goes
    // through unheld, "b" gets scripted-1 and "a" scripted-2.
    if (holdPurchases) {
        _held.push_back(productId);
        return;
    }
    ++_transactions;
    auto order = OrderFor(productId);
    // Copied now, so changing failPurchases before delivery affects later purchases only.
    bool fail = failPurchases;
    Deliver(Delivery::MainThread, [this, order, fail] {
        if (fail)
            events.purchaseFailed(order, "PurchasingUnavailable");
        else
            events.purchasePending(order);
    });
}

// The success argument alone decides the outcome; failPurchases is not consulted. With nothing
// held the call does nothing.
void ScriptedStoreService::AnswerHeldPurchase(bool success) {
    if (_held.empty()) return;
    auto id = _held.front();
    _held.erase(_held.begin());
    ++_transactions;
    auto order = OrderFor(id);
    Deliver(Delivery::MainThread, [this, order, success] {
        if (success)
            events.purchasePending(order);
        else
            events.purchaseFailed(order, "PaymentDeclined");
    });
}

void ScriptedStoreService::ConfirmPurchase(const Order& pendingOrder) {
    confirmations.push_back(pendingOrder);
    Deliver(Delivery::MainThread, [this, pendingOrder] { events.purchaseConfirmed(pendingOrder); });
}

void ScriptedStoreService::FetchPurchases() {
    ++purchaseFetches;
    // ownedOrders is read at delivery. Confirming a purchase does not add to it; the test fills
    // it.
    Deliver(Delivery::MainThread, [this] { events.purchasesFetched(ownedOrders); });
}

// Fires during the call, without waiting for a drain.
void ScriptedStoreService::Disconnect(const std::string& reason) { events.storeDisconnected(reason); }

}  // namespace platform::store
