#pragma once
// Test stand-in: the test sets the catalogue and how each step answers, and
// reads back every call. Answers come at the next main-queue drain. A purchase
// goes pending unless the test makes purchases fail or holds them; a
// confirmation is answered as confirmed.
#include <optional>
#include <string>
#include <vector>

#include "platform/store/StoreService.h"

namespace platform::store {

class ScriptedStoreService : public IStoreService {
public:
    // Products the store knows (ids with metadata).
    std::vector<Product> catalogue;
    std::optional<std::string> servicesFailure;  // InitializeServicesAsync fails with it
    std::optional<std::string> connectFailure;   // ConnectAsync fails with it
    std::optional<std::string> productsFailure;  // FetchProducts answers productsFetchFailed
    bool failPurchases = false;
    bool holdPurchases = false;  // held orders wait for AnswerHeldPurchase
    // What FetchPurchases answers.
    Orders ownedOrders;

    std::vector<std::string> environments;
    std::vector<std::vector<ProductDefinition>> fetchRequests;
    std::vector<std::string> purchases;
    std::vector<Order> confirmations;
    int purchaseFetches = 0;

    base::Task<void> InitializeServicesAsync(const std::string& environment) override;
    base::Task<void> ConnectAsync() override;
    void FetchProducts(const std::vector<ProductDefinition>& products) override;
    void PurchaseProduct(const std::string& productId) override;
    void ConfirmPurchase(const Order& pendingOrder) override;
    void FetchPurchases() override;
    std::optional<Product> GetProductById(const std::string& productId) const override;

    // An order for a catalogue product (or for no product when the id is unknown).
    Order OrderFor(const std::string& productId) const;
    void AnswerHeldPurchase(bool success);
    void Disconnect(const std::string& reason);

    // A catalogue row with a price in US dollars ("1.99" -> "$1.99").
    static Product MakeProduct(const std::string& id, ProductType type, const std::string& price);

private:
    std::vector<Product> _fetched;
    std::vector<std::string> _held;
    int _transactions = 0;
};

}  // namespace platform::store
