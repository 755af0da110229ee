/*
 * Runs the desktop store against a temporary folder and a hand-stepped engine, so that file
 * contents and frame counts are exact. The tests cover catalogue parsing, the path from purchase
 * to restore, and the setting that makes purchases fail. Store answers arrive only while the
 * engine steps, so each check on an event comes after a Step or StepFrames call.
 */
#include "platform/store/DesktopStoreService.h"

#include <gtest/gtest.h>

#include "base/Errors.h"
#include "engine/Engine.h"
#include "base/testing/TempFolder.h"

using namespace platform::store;

namespace {
// Stores opened from one StoreWorld share its folder, which is how a second store can find what
// the first one kept. "unknown" is defined by the game but absent from the catalogue, to exercise
// the unmatched case.
struct StoreWorld {
    base::fixtures::TempFolder dir;
    engine::Engine world;
    std::vector<CatalogueEntry> catalogue{{"gems", base::Decimal::Parse("1.99"), "USD"},
                                          {"noads", base::Decimal::Parse("4.99"), "EUR"}};
    std::vector<ProductDefinition> definitions{{"gems", ProductType::Consumable},
                                               {"noads", ProductType::NonConsumable},
                                               {"unknown", ProductType::Consumable}};

    std::unique_ptr<DesktopStoreService> Open(bool failPurchases = false) {
        auto s = std::make_unique<DesktopStoreService>(catalogue, dir.Path(), failPurchases);
        s->FetchProducts(definitions);
        // Delivers the fetched products, so GetProductById works as soon as Open returns. Without
        // this step the purchases would carry no product.
        world.Step();
        return s;
    }
};
}  // namespace

TEST(DesktopStoreServiceTest, CatalogueFileErrorsAreReported) {
    base::fixtures::TempFolder dir;
    dir.Write("ok.json", R"({"products":[{"id":"a","price":"0.99"},{"id":"b","price":"12.50","currency":"EUR"}]})");
    auto ok = DesktopStoreService::LoadCatalogue(dir.File("ok.json"));
    ASSERT_EQ(ok.size(), 2u);
    EXPECT_EQ(ok[0].price.ToString(), "0.99");
    EXPECT_EQ(ok[0].currency, "USD");
    EXPECT_EQ(DesktopStoreService::PriceText(ok[1].price, ok[1].currency), "12.50 EUR");
    // In order: broken JSON, no "products" list, a numeric price, price text that is no decimal,
    // and a currency that is not text.
    for (const char* bad : {"{", R"({"items":[]})", R"({"products":[{"id":"a","price":1.99}]})",
                            R"({"products":[{"id":"a","price":"cheap"}]})",
                            R"({"products":[{"id":"a","price":"1.99","currency":5}]})"}) {
        dir.Write("bad.json", bad);
        EXPECT_THROW(DesktopStoreService::LoadCatalogue(dir.File("bad.json")), base::FormatException) << bad;
    }
    // A missing file is told apart from a malformed one by its exception type.
    EXPECT_THROW(DesktopStoreService::LoadCatalogue(dir.File("missing.json")), base::IOException);
}

TEST(DesktopStoreServiceTest, PurchaseGoesPendingThenAConfirmedNonConsumableIsFoundByALaterRestore) {
    StoreWorld w;
    auto store = w.Open();
    ASSERT_TRUE(store->GetProductById("gems"));
    EXPECT_EQ(store->GetProductById("gems")->metadata.localizedPriceString, "$1.99");
    EXPECT_FALSE(store->GetProductById("unknown"));

    std::vector<Order> pending, confirmed;
    store->events.purchasePending.Connect([&](const Order& o) { pending.push_back(o); });
    store->events.purchaseConfirmed.Connect([&](const Order& o) { confirmed.push_back(o); });
    store->PurchaseProduct("noads");
    // Stops one frame short, at 4 of 5, to show that the answer does not come early; the single
    // Step after it completes the count.
    w.world.StepFrames(DesktopStoreService::kAnswerFrames - 1);
    EXPECT_TRUE(pending.empty());
    w.world.Step();
    ASSERT_EQ(pending.size(), 1u);
    ASSERT_TRUE(pending[0].FirstProduct());
    EXPECT_EQ(pending[0].FirstProduct()->definition.id, "noads");
    store->ConfirmPurchase(pending[0]);
    w.world.Step();
    ASSERT_EQ(confirmed.size(), 1u);

    store->PurchaseProduct("gems");  // consumables are not kept
    w.world.StepFrames(DesktopStoreService::kAnswerFrames);
    // The last pending order is now the one for "gems". Whether to keep it is decided inside this
    // call, so no step is needed before opening the next store.
    store->ConfirmPurchase(pending.back());

    // The new store shares no memory with the first, so whatever it restores must have come from
    // store.json.
    auto reinstalled = w.Open();
    std::optional<Orders> owned;
    reinstalled->events.purchasesFetched.Connect([&](const Orders& o) { owned = o; });
    reinstalled->FetchPurchases();
    w.world.Step();
    ASSERT_TRUE(owned);
    // Two orders were confirmed but one comes back, which shows that the consumable was not
    // written.
    ASSERT_EQ(owned->confirmed.size(), 1u);
    EXPECT_EQ(owned->confirmed[0].FirstProduct()->definition.id, "noads");
    // The id is made afresh for each purchase, so equality proves it was read from the file.
    EXPECT_EQ(owned->confirmed[0].transactionId, pending[0].transactionId);
}

TEST(DesktopStoreServiceTest, TheFailureSettingFailsEveryPurchase) {
    StoreWorld w;
    auto store = w.Open(true);
    int failed = 0, pendingCount = 0;
    store->events.purchaseFailed.Connect([&](const Order&, const std::string&) { ++failed; });
    store->events.purchasePending.Connect([&](const Order&) { ++pendingCount; });
    store->PurchaseProduct("gems");
    w.world.StepFrames(DesktopStoreService::kAnswerFrames);
    EXPECT_EQ(failed, 1);
    // Checked as well as the failure count, since a purchase must be answered by one event and not
    // both.
    EXPECT_EQ(pendingCount, 0);
}
