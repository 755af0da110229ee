#pragma once
// The in-app purchase vendor service, as the game uses it: start the purchase
// services in an environment, connect, fetch the products the game sells, buy
// one by id (the order goes pending and waits for the game's confirmation),
// confirm, and fetch the owned purchases. Answers come through the eight
// callbacks below, on the main thread.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Decimal.h"
#include "base/EnumNames.h"
#include "base/Signal.h"
#include "base/Task.h"

namespace platform::store {

enum class ProductType { Consumable, NonConsumable, Subscription };
constexpr auto EnumNames(ProductType) {
    return base::SequentialNames<ProductType>("Consumable", "NonConsumable", "Subscription");
}

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

struct ProductMetadata {
    std::string localizedPriceString;  // "$1.99"
    base::Decimal localizedPrice;      // 1.99
    std::string isoCurrencyCode;       // "USD"
};

struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
};

struct CartItem {
    std::optional<Product> product;
};

struct Order {
    std::vector<CartItem> cartItems;
    std::string transactionId;
    // The first cart item's product, when there is one.
    const Product* FirstProduct() const {
        return cartItems.empty() || !cartItems.front().product ? nullptr : &*cartItems.front().product;
    }
};

struct Orders {
    std::vector<Order> confirmed;
    std::vector<Order> pending;
};

struct StoreEvents {
    base::Signal<const std::vector<Product>&> productsFetched;
    base::Signal<const std::string&> productsFetchFailed;
    base::Signal<const Order&> purchasePending;
    base::Signal<const Order&, const std::string&> purchaseFailed;
    base::Signal<const Order&> purchaseConfirmed;
    base::Signal<const Orders&> purchasesFetched;
    base::Signal<const std::string&> purchasesFetchFailed;
    base::Signal<const std::string&> storeDisconnected;
};

class IStoreService {
public:
    virtual ~IStoreService() = default;
    virtual base::Task<void> InitializeServicesAsync(const std::string& environment) = 0;
    virtual base::Task<void> ConnectAsync() = 0;
    virtual void FetchProducts(const std::vector<ProductDefinition>& products) = 0;
    virtual void PurchaseProduct(const std::string& productId) = 0;
    virtual void ConfirmPurchase(const Order& pendingOrder) = 0;
    virtual void FetchPurchases() = 0;
    // A fetched product by id.
    virtual std::optional<Product> GetProductById(const std::string& productId) const = 0;

    StoreEvents events;
};

std::shared_ptr<IStoreService> DefaultService();

}  // namespace platform::store
