#pragma once
// Sends each confirmed store purchase to the purchase-verification service.
// The one blocking backend call of the game: it runs on the calling thread and
// waits on the transport alone, never on the main-thread queue.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/services/BPurchaseVerificationApi/Model/PurchaseVerificationRequest.h"

namespace Tavro::Api::Core::Services {

// The store's confirmed order, as the purchase manager hands it over.
struct ConfirmedOrder {
    enum class ProductType { Consumable, NonConsumable, Subscription, Other };
    struct Product {
        std::string definitionId;
        ProductType type = ProductType::Consumable;
        double localizedPrice = 0;  // the store's decimal price
        std::optional<std::string> isoCurrencyCode;
    };
    struct CartItem {
        std::optional<Product> product;
    };
    std::optional<std::vector<std::optional<CartItem>>> cartItems;
    std::optional<std::string> transactionId;
};

class PurchaseService {
public:
    void SendPurchaseToServer(const std::optional<ConfirmedOrder>& order, const std::function<int()>& levelGetter,
                              const std::function<bool()>& isPlayPassUserGetter);

private:
    using PurchaseVerificationRequest = Tavro::BPurchaseVerificationApi::Model::PurchaseVerificationRequest;

    static PurchaseVerificationRequest::ProductTypeEnum GetProductType(const ConfirmedOrder::Product& product);
    static std::shared_ptr<PurchaseVerificationRequest> CreateVerificationRequest(
        PurchaseVerificationRequest::ProductTypeEnum productType, const std::string& productId,
        const std::optional<std::string>& purchaseToken, const std::optional<std::string>& transactionId,
        double price, const std::optional<std::string>& currencyCode, int level);
    static void SendIapDataToServer(const std::shared_ptr<PurchaseVerificationRequest>& request);
};

}  // namespace Tavro::Api::Core::Services
