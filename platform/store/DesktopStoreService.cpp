/*
 * Plays the part of a purchase vendor from a price catalogue in memory and a JSON file of owned
 * products. FetchProducts has to be delivered first: purchases and restores look products up in
 * _fetched, and the product type found there decides whether a confirmed order is written to disk.
 * A purchase then runs from PurchaseProduct through AnswerPurchase to a pending or failed event,
 * and ConfirmPurchase finishes it. FetchPurchases reads the file back as confirmed orders. Results
 * reach the game through the signals in events.
 */
#include "platform/store/DesktopStoreService.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/Errors.h"
#include "base/Guid.h"
#include "base/Json.h"
#include "base/Log.h"
#include "engine/Routine.h"
#include "platform/Services.h"

namespace platform::store {

namespace {
using Json = nlohmann::ordered_json;

// A file that cannot be opened gives an IOException and bad JSON a FormatException; the latter is
// rethrown with the file name, which the parser's own message cannot know.
Json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw base::IOException("cannot read " + file.string());
    try {
        return base::ParseJson(std::string(std::istreambuf_iterator<char>(in), {}));
    } catch (const base::FormatException& e) {
        throw base::FormatException(file.string() + " is not valid JSON: " + e.Message());
    }
}
}  // namespace

DesktopStoreService::DesktopStoreService(std::vector<CatalogueEntry> catalogue, std::filesystem::path dataDir,
                                         bool failPurchases)
    : _catalogue(std::move(catalogue)), _dir(std::move(dataDir)), _failPurchases(failPurchases) {}

// One bad row rejects the whole file, so a run never starts from part of a catalogue. Prices have
// to be JSON text: "1.99" is accepted, the number 1.99 is not.
std::vector<CatalogueEntry> DesktopStoreService::LoadCatalogue(const std::filesystem::path& file) {
    auto doc = ReadJson(file);
    if (!doc.is_object() || !doc.contains("products") || !doc["products"].is_array())
        throw base::FormatException(file.string() + " holds no \"products\" list");
    std::vector<CatalogueEntry> out;
    for (const auto& row : doc["products"]) {
        if (!row.is_object() || !row.contains("id") || !row["id"].is_string() || !row.contains("price") ||
            !row["price"].is_string())
            throw base::FormatException(file.string() + ": a product needs a text \"id\" and a text \"price\"");
        auto price = base::Decimal::TryParse(row["price"].get<std::string>());
        if (!price) throw base::FormatException(file.string() + ": bad price " + row["price"].dump());
        // Applies only when the row has no "currency" key; a key with a value that is not text is
        // an error.
        std::string currency = "USD";
        if (auto it = row.find("currency"); it != row.end()) {
            if (!it->is_string()) throw base::FormatException(file.string() + ": a product's \"currency\" must be text");
            currency = it->get<std::string>();
        }
        out.push_back({row["id"].get<std::string>(), *price, std::move(currency)});
    }
    return out;
}

std::string DesktopStoreService::PriceText(const base::Decimal& price, const std::string& currency) {
    return currency == "USD" ? "$" + price.ToString() : price.ToString() + " " + currency;
}

base::Task<void> DesktopStoreService::InitializeServicesAsync(const std::string& environment) {
    base::LogInfo("[DesktopStore] purchase services started (" + environment + ")");
    return base::CompletedTask();
}

base::Task<void> DesktopStoreService::ConnectAsync() {
    _connected = true;
    base::LogInfo("[DesktopStore] connected");
    return base::CompletedTask();
}

// Each product joins the game's definition, which supplies the type, with the catalogue's price.
// Ids the catalogue lacks are left out without an error, so the game learns of them only by their
// absence from the list.
void DesktopStoreService::FetchProducts(const std::vector<ProductDefinition>& products) {
    std::vector<Product> found;
    for (const auto& d : products)
        for (const auto& c : _catalogue)
            if (c.id == d.id) found.push_back(Product{d, {PriceText(c.price, c.currency), c.price, c.currency}});
    Deliver(Delivery::MainThread, [this, found] {
        // Stored before the event fires, so a handler can already use GetProductById. Each fetch
        // replaces the earlier list rather than adding to it.
        _fetched = found;
        base::LogInfo("[DesktopStore] products fetched: " + std::to_string(found.size()));
        events.productsFetched(found);
    });
}

std::optional<Product> DesktopStoreService::GetProductById(const std::string& productId) const {
    for (const auto& p : _fetched)
        if (p.definition.id == productId) return p;
    return std::nullopt;
}

void DesktopStoreService::PurchaseProduct(const std::string& productId) {
    base::LogInfo("[DesktopStore] purchase of " + productId + " started");
    base::FireAndForget(AnswerPurchase(productId), "[DesktopStore]");
}

// The id is taken by value because the coroutine outlives the PurchaseProduct call, whose
// reference may be gone by the time a later frame resumes it.
base::Task<void> DesktopStoreService::AnswerPurchase(std::string productId) {
    // With kAnswerFrames at 5, four frames after the request nothing has happened yet; the fifth
    // brings the answer.
    for (int i = 0; i < kAnswerFrames; ++i) co_await engine::NextFrame();
    Order order;
    order.transactionId = "desktop-" + base::Guid::NewGuid().ToString();
    // An id that was not fetched leaves the cart item without a product, so FirstProduct() returns
    // null; the order is answered all the same.
    order.cartItems.push_back(CartItem{GetProductById(productId)});
    if (_failPurchases) {
        base::LogInfo("[DesktopStore] purchase of " + productId + " failed");
        events.purchaseFailed(order, "PurchasingUnavailable");
    } else {
        base::LogInfo("[DesktopStore] purchase of " + productId + " pending");
        events.purchasePending(order);
    }
}

void DesktopStoreService::ConfirmPurchase(const Order& pendingOrder) {
    const Product* product = pendingOrder.FirstProduct();
    // Written during the call and not at delivery, so a FetchPurchases made straight afterwards
    // already finds the order. Orders without a product are confirmed but not kept.
    if (product && product->definition.type == ProductType::NonConsumable) KeepOwned(pendingOrder);
    Deliver(Delivery::MainThread, [this, pendingOrder] {
        base::LogInfo("[DesktopStore] purchase confirmed");
        events.purchaseConfirmed(pendingOrder);
    });
}

void DesktopStoreService::FetchPurchases() {
    Orders orders;
    try {
        orders.confirmed = OwnedOrders();
    } catch (const std::exception& e) {
        // Copied into a string because the exception no longer exists when the queued callback
        // runs.
        std::string message = e.what();
        Deliver(Delivery::MainThread, [this, message] { events.purchasesFetchFailed(message); });
        return;
    }
    Deliver(Delivery::MainThread, [this, orders] { events.purchasesFetched(orders); });
}

std::vector<Order> DesktopStoreService::OwnedOrders() const {
    std::vector<Order> owned;
    auto file = _dir / kOwnedFile;
    std::error_code ec;
    // No file yet means nothing is owned, which is an empty answer and not a failure.
    if (!std::filesystem::exists(file, ec)) return owned;
    auto doc = ReadJson(file);
    if (!doc.is_object() || !doc.contains("owned") || !doc["owned"].is_array())
        throw base::FormatException(file.string() + " holds no \"owned\" list");
    for (const auto& row : doc["owned"]) {
        Order order;
        // A missing key falls back to empty text, but a value of the wrong type throws, and
        // FetchPurchases turns that into purchasesFetchFailed.
        order.transactionId = row.value("transactionId", std::string());
        std::string id = row.value("productId", std::string());
        std::optional<Product> product = GetProductById(id);
        // A restore can come before the products are fetched, or name one no longer sold. The
        // order then carries the bare id with no price, typed NonConsumable because
        // ConfirmPurchase keeps no other type.
        if (!product) product = Product{{id, ProductType::NonConsumable}, {}};
        order.cartItems.push_back(CartItem{product});
        owned.push_back(std::move(order));
    }
    return owned;
}

// Adds one row to the stored list by reading the whole file, appending and writing it anew. The
// order must have a first product, which ConfirmPurchase checks before calling.
void DesktopStoreService::KeepOwned(const Order& order) {
    Json doc = {{"owned", Json::array()}};
    try {
        auto file = _dir / kOwnedFile;
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) doc = ReadJson(file);
        // An object without an "owned" list gains one and keeps its other keys. JSON of another
        // shape, such as a top-level array, throws here and ends in the warning below.
        if (!doc.contains("owned") || !doc["owned"].is_array()) doc["owned"] = Json::array();
    } catch (const std::exception& e) {
        // Left as it is: a file a person can still mend beats one written over.
        base::LogWarning(std::string("[DesktopStore] owned purchases unreadable, this one is not kept: ") + e.what());
        return;
    }
    doc["owned"].push_back({{"productId", order.FirstProduct()->definition.id}, {"transactionId", order.transactionId}});
    auto tmp = _dir / (std::string(kOwnedFile) + ".tmp");
    {
        // The new text goes to a side file, so store.json is not truncated while writing. The
        // enclosing block closes the stream before the rename.
        std::ofstream out(tmp, std::ios::trunc | std::ios::binary);
        out << doc.dump(2) << '\n';
        if (!out) {
            base::LogWarning("[DesktopStore] cannot keep owned purchases in " + tmp.string());
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, _dir / kOwnedFile, ec);
    if (ec) base::LogWarning("[DesktopStore] cannot keep owned purchases: " + ec.message());
}

}  // namespace platform::store
