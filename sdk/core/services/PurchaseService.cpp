/*
 * Turns a confirmed order into a verification request and sends it to the endpoint of the store
 * the platform belongs to. SendPurchaseToServer runs the checks in order, then reads the level,
 * builds the request, logs a shortened form and sends it. Nothing is kept between calls, and
 * exceptions from the helpers pass through to the caller.
 */
#include "sdk/core/services/PurchaseService.h"

#include "base/Errors.h"
#include "base/Format.h"
#include "base/Log.h"
#include "sdk/core/ApiUtil.h"
#include "sdk/core/GameHooks.h"
#include "sdk/core/Host.h"
#include "sdk/core/TavroApi.h"
#include "sdk/core/TavroUtil.h"

namespace Tavro::Api::Core::Services {

namespace {
// The request's text form for the log, without the purchase token and the transaction id.
std::string LogText(const Tavro::BPurchaseVerificationApi::Model::PurchaseVerificationRequest& request) {
    // The views below point into this string, so it has to outlive the loop.
    const std::string full = request.ToString();
    std::string out;
    std::string_view text = full;
    while (!text.empty()) {
        auto end = text.find('\n');
        // The line keeps its newline, so kept lines join unchanged and the prefix removed below is
        // never empty, which ends the loop. For example "A\n  TransactionId: 7\nB" becomes "A\nB".
        auto line = text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
        if (!line.starts_with("  PurchaseToken: ") && !line.starts_with("  TransactionId: ")) out += line;
        text.remove_prefix(line.size());
    }
    return out;
}
}  // namespace

void PurchaseService::SendPurchaseToServer(const std::optional<ConfirmedOrder>& order,
                                           const std::function<int()>& levelGetter,
                                           const std::function<bool()>& isPlayPassUserGetter) {
    if (Tavro::Utilities::TavroUtil::IsEditor()) {
        base::LogWarning("SendPurchaseToServer is not supported in Editor.");
        return;
    }
    auto auth = TavroApi::AuthenticationService();
    if (!auth || !auth->IsAuthenticated()) {
        base::LogWarning("Cannot run SendPurchaseToServer. Authentication is not completed.");
        return;
    }
    // Play Pass users end here without a log line; a missing getter counts as not being one.
    if (isPlayPassUserGetter && isPlayPassUserGetter()) return;
    const ConfirmedOrder::Product* product = nullptr;
    // Each optional level is tested before it is opened, so a missing order, an empty cart or an
    // empty first item all end in the error below. Only the first cart item is reported.
    if (order && order->cartItems && !order->cartItems->empty() && order->cartItems->front() &&
        order->cartItems->front()->product) {
        // Points into the caller's order, which stays alive for the whole call.
        product = &*order->cartItems->front()->product;
    }
    if (!product) {
        base::LogError("Product is null. Cannot send purchase to server.");
        return;
    }
    // The getter runs only once a product is found; without a getter the level is 0.
    const int level = levelGetter ? levelGetter() : 0;
    const auto& transactionId = order->transactionId;
    // The transaction id fills both the purchase token and the transaction id of the request.
    auto request = CreateVerificationRequest(GetProductType(*product), product->definitionId, transactionId,
                                             transactionId, product->localizedPrice, product->isoCurrencyCode, level);
    base::LogInfo(base::Format("TEST_IAP : {0}", LogText(*request)));
    SendIapDataToServer(request);
}

PurchaseService::PurchaseVerificationRequest::ProductTypeEnum PurchaseService::GetProductType(const ConfirmedOrder::Product& product) {
    switch (product.type) {
        case ConfirmedOrder::ProductType::Subscription: return PurchaseVerificationRequest::ProductTypeEnum::SUBSCRIPTION;
        case ConfirmedOrder::ProductType::NonConsumable:
            return PurchaseVerificationRequest::ProductTypeEnum::NONCONSUMABLE;
        // Other is reported as a consumable, just like Consumable itself.
        default: return PurchaseVerificationRequest::ProductTypeEnum::CONSUMABLE;
    }
}

std::shared_ptr<PurchaseService::PurchaseVerificationRequest> PurchaseService::CreateVerificationRequest(
    PurchaseVerificationRequest::ProductTypeEnum productType, const std::string& productId,
    const std::optional<std::string>& purchaseToken, const std::optional<std::string>& transactionId, double price,
    const std::optional<std::string>& currencyCode, int level) {
    std::string idfv = GameHooks::AttributionSource().AdjustIDFV();
    return std::make_shared<PurchaseVerificationRequest>(productId, purchaseToken, transactionId, price, currencyCode,
                                                         level, productType, idfv);
}

void PurchaseService::SendIapDataToServer(const std::shared_ptr<PurchaseVerificationRequest>& request) {
    switch (Host::Current().Platform()) {
        case HostPlatform::Android: TavroApiClient::ApiUtil::PurchaseVerificationApi()->VerifyGooglePurchase(request); return;
        case HostPlatform::IPhonePlayer:
            TavroApiClient::ApiUtil::PurchaseVerificationApi()->VerifyAppStorePurchase(request);
            return;
        // Platforms without a store endpoint throw, after the request has already been logged.
        default: throw base::ArgumentOutOfRangeException("platform");
    }
}

}  // namespace Tavro::Api::Core::Services
