#pragma once
// Desktop stand-in for the runner. The catalogue (product ids with decimal
// prices as text and a currency) is a JSON file:
//   {"products":[{"id":"com.example.gems","price":"1.99","currency":"USD"}]}
// A purchase goes pending a few frames after it is asked for (or fails, when
// the run's settings say purchases fail) and is confirmed when the game
// confirms it. Confirmed non-consumables are kept in DIR/store.json, so a
// restore on a later run (or a fresh install with that file) finds them.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/StoreService.h"

namespace platform::store {

struct CatalogueEntry {
    std::string id;
    base::Decimal price;
    std::string currency = "USD";
};

class DesktopStoreService : public IStoreService {
public:
    static constexpr const char* kOwnedFile = "store.json";
    static constexpr int kAnswerFrames = 5;

    DesktopStoreService(std::vector<CatalogueEntry> catalogue, std::filesystem::path dataDir, bool failPurchases);
    // Throws base::FormatException when the file does not hold a catalogue.
    static std::vector<CatalogueEntry> LoadCatalogue(const std::filesystem::path& file);
    // "$1.99" for US dollars, else "1.99 EUR".
    static std::string PriceText(const base::Decimal& price, const std::string& currency);

    base::Task<void> InitializeServicesAsync(const std::string& environment) override;
    base::Task<void> ConnectAsync() override;
    void FetchProducts(const std::vector<ProductDefinition>& products) override;
    void PurchaseProduct(const std::string& productId) override;
    void ConfirmPurchase(const Order& pendingOrder) override;
    void FetchPurchases() override;
    std::optional<Product> GetProductById(const std::string& productId) const override;

private:
    base::Task<void> AnswerPurchase(std::string productId);
    std::vector<Order> OwnedOrders() const;
    void KeepOwned(const Order& order);

    std::vector<CatalogueEntry> _catalogue;
    std::filesystem::path _dir;
    bool _failPurchases;
    bool _connected = false;
    std::vector<Product> _fetched;
};

}  // namespace platform::store
