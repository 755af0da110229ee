// In-app purchases: start-up against the store, prices, purchases from
// request to backend report, the order held until the first scene, failures,
// restores, the no-ads product and the shop button.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/framework/ContentLoader.h"
#include "game/liveops/testing/LiveOpsWorld.h"
#include "platform/store/DesktopStoreService.h"
#include "game/ui/IAPUIObject.h"
#include "game/ui/ProgressWaitPanel.h"

using Game::Scripts::SDK::fixtures::LiveOpsWorld;
using platform::store::Order;
using platform::store::ProductType;
using platform::store::ScriptedStoreService;
using Game::Scripts::QuarryRaiders::FightSystem::RewardItemType;

namespace {

// Builds a product row with a single reward entry. An amount of 0 still leaves one entry in the
// list, so the reward list of the no-ads row is not empty.
IAPObject Row(IAPObjectType kind, ProductType type, const char* id, RewardItemType item, int amount, bool noAds = false) {
    IAPObject row;
    row.IAPObjectType = kind;
    row.ProductType = type;
    row.ProductIDAndroid = id;
    row.rewardData.rewardList = {{item, amount}};
    row.noAds = noAds;
    return row;
}

// A live operations world with a small product table, a scripted store, a wait panel and a record
// of the purchase events in the order they were sent.
struct PurchaseWorld : LiveOpsWorld {
    ProgressWaitPanel* panel = nullptr;
    std::vector<std::string> busEvents;

    // Passing the preferences of an earlier world makes this one behave like a later run on the
    // same device.
    PurchaseWorld(std::unique_ptr<engine::MemoryPreferences> prefs = nullptr) : LiveOpsWorld(std::move(prefs)) {
        // Four rows against three store products: GemstoneDuo has an empty id, so it stands for a
        // row that cannot be sold.
        iap->IAPDatas->IAPObjects = {
            Row(IAPObjectType::GemPack1Small, ProductType::Consumable, "com.q.gems", RewardItemType::GemPurple, 80),
            Row(IAPObjectType::NoAds, ProductType::NonConsumable, "com.q.noads", RewardItemType::GemPurple, 0, true),
            Row(IAPObjectType::NoAdsBundle, ProductType::NonConsumable, "com.q.bundle", RewardItemType::SkipItTicket, 10, true),
            Row(IAPObjectType::GemstoneDuo, ProductType::Consumable, "", RewardItemType::GemGreen, 5),
        };
        standIns.store->catalogue = {ScriptedStoreService::MakeProduct("com.q.gems", ProductType::Consumable, "1.99"),
                                     ScriptedStoreService::MakeProduct("com.q.noads", ProductType::NonConsumable, "4.99"),
                                     ScriptedStoreService::MakeProduct("com.q.bundle", ProductType::NonConsumable, "7.50")};
        // The panel is initialized while its object is active and hidden afterwards, so PanelUp
        // starts out false.
        auto* panelObject = engine::GameObject::Create("Wait");
        panelObject->AddComponent<engine::CanvasGroup>();
        panel = panelObject->AddComponent<ProgressWaitPanel>();
        panel->Initialize();
        panelObject->SetActive(false);
        iap->progressWaitPanel = panel;
        // Registered in the constructor, before a test starts the purchases, so the start-up event
        // is recorded as well.
        for (auto type : {EventTypes::IAPPurchased, EventTypes::IAPPurchasedFailed, EventTypes::IAPInitializeComplete})
            Bus().Register(type, EventHandler::Function([this, type](const EventArgsPtr&) { busEvents.push_back(base::EnumName(type)); }),
                           false);
    }
    // Stands in for the first scene: held orders and the first restore wait for this event.
    void SceneLoaded() { Bus().InvokeEvent(EventTypes::LevelLoaded); }
    // Asks for both, since a visible panel that lets taps through would not hold the player back
    // during a purchase.
    bool PanelUp() const { return panel->gameObject()->activeSelf() && panel->canvasGroup->blocksRaycasts; }
    // Joins the parameters of the latest order_pay event from the fourth on, for example
    // "com.q.gems,1.99,success"; the first three are left out. Those it joins must be strings, or
    // std::get throws. "none" means that no such event was sent.
    std::string LastOrderPay() {
        auto e = standIns.analytics->Last("order_pay");
        if (!e) return "none";
        std::string out;
        for (std::size_t i = 3; i < e->parameters.size(); ++i) out += (i > 3 ? "," : "") + std::get<std::string>(e->parameters[i].value);
        return out;
    }
};

}  // namespace

TEST(PurchasesTest, StartUpFetchesTheRowsWithIdsAndAnnouncesWithinATenthOfASecond) {
    PurchaseWorld w;
    EXPECT_EQ(w.iap->GetPriceString(IAPObjectType::GemPack1Small), "...");
    w.iap->Initialize();
    EXPECT_EQ(w.standIns.store->environments, std::vector<std::string>{"production"});
    ASSERT_EQ(w.standIns.store->fetchRequests.size(), 1u);
    EXPECT_EQ(w.standIns.store->fetchRequests[0].size(), 3u) << "the row without a store id is not offered";
    // Remembers the time of the first frame that shows initCompleted, while the loop runs on until
    // the event arrives or one second has passed.
    float fetchedAt = -1;
    while (w.busEvents.empty() && engine::Time::time() < 1) {
        w.Frames(1);
        if (fetchedAt < 0 && w.iap->initCompleted) fetchedAt = engine::Time::time();
    }
    ASSERT_EQ(w.busEvents, std::vector<std::string>{"IAPInitializeComplete"});
    // Allows the tenth of a second plus one frame at 60 frames a second. If initCompleted was not
    // seen, fetchedAt is still -1, the difference is above 1 and the check fails too.
    EXPECT_LE(engine::Time::time() - fetchedAt, 0.1f + 1.0f / 60);
    EXPECT_FALSE(w.iap->initFailed);
    w.Seconds(1);
    EXPECT_EQ(w.busEvents.size(), 1u) << "announced once";

    EXPECT_EQ(w.iap->GetPriceString(IAPObjectType::GemPack1Small), "$1.99");
    // The doubled price is a plain number with two decimals and no currency sign: 2 x 1.99 = 3.98
    // and 2 x 7.50 = 15.00.
    EXPECT_EQ(w.iap->GetDoublePriceString(IAPObjectType::GemPack1Small), "3.98");
    EXPECT_EQ(w.iap->GetDoublePriceString(IAPObjectType::NoAdsBundle), "15.00");
    EXPECT_EQ(w.iap->GetPriceString(IAPObjectType::GemstoneDuo), "...") << "the store does not sell it";
    EXPECT_EQ(w.iap->GetPriceString(IAPObjectType::PathfinderBundle), "...") << "no row";
}

TEST(PurchasesTest, AStoreThatDoesNotStartLeavesThePurchasesOff) {
    struct Case {
        const char* name;
        std::function<void(ScriptedStoreService&)> script;
        const char* log;
    };
    // One failure for each stage of the start: the services, the connection, then the product
    // list. Each stage has its own log text, which shows where the start stopped.
    const Case cases[] = {
        {"services", [](ScriptedStoreService& s) { s.servicesFailure = "no services"; },
         "[IAPManager] Purchase services failed: no services"},
        {"connection", [](ScriptedStoreService& s) { s.connectFailure = "offline"; }, "[IAPManager] Store connection failed: offline"},
        {"products", [](ScriptedStoreService& s) { s.productsFailure = "NoProductsAvailable"; },
         "[IAPManager] OnProductsFetchFailed: NoProductsAvailable"},
    };
    for (const auto& c : cases) {
        // A fresh world for each case, so that neither the failure flag nor the log of one case
        // can satisfy the next.
        PurchaseWorld w;
        c.script(*w.standIns.store);
        w.iap->Initialize();
        w.Seconds(1);
        EXPECT_TRUE(w.iap->initFailed) << c.name;
        EXPECT_TRUE(w.Logged(c.log)) << c.name;
        EXPECT_TRUE(w.busEvents.empty()) << c.name;
        w.iap->PurchasedIAPObject(IAPObjectType::GemPack1Small);
        EXPECT_FALSE(w.PanelUp()) << c.name << ": no wait panel while the store is off";
    }
}

// Follows one purchase frame by frame. The scripted store reports the order as pending one frame
// after the request and as confirmed one frame later, so the checks between the frames pin which
// step happens when.
TEST(PurchasesTest, PendingThenGrantThenConfirmThenBackendReport) {
    PurchaseWorld w;
    // The stored level is 4 and the backend is told 5 below: the report carries the stored value
    // plus one.
    w.Prefs().SetInt("Level", 4);
    w.Start();
    w.SceneLoaded();
    w.iap->PurchasedIAPObject(IAPObjectType::GemPack1Small);
    EXPECT_TRUE(w.PanelUp());
    EXPECT_EQ(w.standIns.store->purchases, std::vector<std::string>{"com.q.gems"});
    w.Frames(1);  // pending
    EXPECT_FALSE(w.PanelUp());
    ASSERT_EQ(w.rewards->given.size(), 1u);
    EXPECT_EQ(w.rewards->given[0].rewardList[0].amount, 80);
    EXPECT_EQ(w.LastOrderPay(), "com.q.gems,1.99,success");
    EXPECT_EQ(w.busEvents.back(), "IAPPurchased");
    // By now the confirmation has been requested in the same frame as the grant, but the store has
    // not answered it. The backend report waits for that answer, so its list is still empty.
    ASSERT_EQ(w.standIns.store->confirmations.size(), 1u);
    EXPECT_TRUE(w.backend->purchases.empty());
    w.Frames(1);  // confirmed
    ASSERT_EQ(w.backend->purchases.size(), 1u);
    EXPECT_EQ(w.backend->purchases[0].productId, "com.q.gems");
    EXPECT_EQ(w.backend->purchases[0].level, 5);
    EXPECT_FALSE(w.backend->purchases[0].playPass);

    // A consumable bought again is granted again; a failing report changes nothing for the player.
    w.backend->purchaseFailure = "409 duplicate";
    w.iap->PurchasedIAPObject(IAPObjectType::GemPack1Small);
    // One frame for the pending order and one for the confirmation, where the backend call throws.
    // The grant came in the first of them and stays.
    w.Frames(2);
    EXPECT_EQ(w.rewards->given.size(), 2u);
    EXPECT_TRUE(w.Logged("[IAPManager] SendPurchaseToServer failed: 409 duplicate"));
}

TEST(PurchasesTest, AnOrderPendingBeforeTheFirstSceneIsHeldThenGrantedReportedAndConfirmed) {
    PurchaseWorld w;
    w.Start();
    w.iap->PurchasedIAPObject(IAPObjectType::GemPack1Small);
    // More frames than the order needs to become pending, so it is the missing scene that holds it
    // back and not the time.
    w.Frames(3);
    EXPECT_FALSE(w.PanelUp()) << "the panel goes down with every pending order";
    EXPECT_TRUE(w.rewards->given.empty());
    EXPECT_TRUE(w.standIns.store->confirmations.empty()) << "held unconfirmed";
    EXPECT_EQ(w.LastOrderPay(), "none");

    std::vector<std::string> order;
    // Notes at the moment of the event whether the store has already been asked to confirm.
    // Granting first matters: an order confirmed before its grant could be lost if the game
    // stopped in between.
    w.Bus().Register(EventTypes::IAPPurchased, EventHandler::Function([&](const EventArgsPtr&) {
                         order.push_back(w.standIns.store->confirmations.empty() ? "granted" : "granted after confirm");
                     }),
                     false);
    // No frame runs after this call, so the checks below also show that the held order is worked
    // off inside the event itself.
    w.SceneLoaded();
    EXPECT_EQ(order, std::vector<std::string>{"granted"});
    EXPECT_EQ(w.LastOrderPay(), "com.q.gems,1.99,success");
    EXPECT_EQ(w.standIns.store->confirmations.size(), 1u);
    // A second scene load must find no held order left, or the same reward would be given again.
    w.SceneLoaded();
    EXPECT_EQ(w.rewards->given.size(), 1u) << "granted once";
}

TEST(PurchasesTest, AFailedPurchaseGrantsNothingAndEndsTheWait) {
    PurchaseWorld w;
    w.standIns.store->failPurchases = true;
    w.Start();
    w.SceneLoaded();
    w.iap->PurchasedIAPObject(IAPObjectType::NoAds);
    EXPECT_TRUE(w.PanelUp());
    // The failure arrives one frame after the request, just as a pending order would.
    w.Frames(1);
    EXPECT_FALSE(w.PanelUp());
    EXPECT_EQ(w.busEvents.back(), "IAPPurchasedFailed");
    // The failed order is still reported to analytics with its product and price; only the last
    // field differs from a success.
    EXPECT_EQ(w.LastOrderPay(), "com.q.noads,4.99,failed");
    EXPECT_TRUE(w.rewards->given.empty());
    EXPECT_TRUE(w.standIns.store->confirmations.empty());
    EXPECT_TRUE(w.Logged("[IAPManager] OnPurchaseFailed: product=com.q.noads"));
}

TEST(PurchasesTest, EveryEarlyStopOfARequestTakesTheWaitPanelDown) {
    PurchaseWorld w;
    w.Start();
    // The panel is checked without running a frame, so the request has to take it down itself
    // before it returns.
    w.iap->PurchasedIAPObject(IAPObjectType::PathfinderBundle);  // no row
    EXPECT_FALSE(w.PanelUp());
    EXPECT_TRUE(w.Logged("[IAPManager] IAPObject not found for type PathfinderBundle"));
    EXPECT_TRUE(w.standIns.store->purchases.empty());

    // An order without a product is confirmed without a grant.
    w.SceneLoaded();
    // Calls the store's pending callback directly, with an id that is not in the catalogue,
    // because a normal request could not produce such an order.
    w.standIns.store->events.purchasePending(w.standIns.store->OrderFor("com.q.unknown"));
    EXPECT_TRUE(w.rewards->given.empty());
    EXPECT_EQ(w.standIns.store->confirmations.size(), 1u);
    EXPECT_TRUE(w.Logged("[IAPManager] OnPurchasePending: (null)"));
}

TEST(PurchasesTest, NoAdsBlocksInterstitialsFromThePurchaseOnAndInLaterRuns) {
    // Declared outside the block so that the preferences outlive the first world, which is
    // destroyed before the second is built.
    std::unique_ptr<engine::MemoryPreferences> kept;
    {
        PurchaseWorld w;
        // Above the built-in interstitialActiveLevel of 6, so that the level does not keep the ad
        // back.
        w.Prefs().SetInt("Level", 10);
        w.Start();
        w.ads->interstitialAdsController->InitializeInterstitialAds();
        w.Frames(2);
        w.SceneLoaded();
        // Has to hold first; otherwise the later check for "not ready" would pass without the
        // purchase having any effect.
        ASSERT_TRUE(w.inter->IsReady());
        w.iap->PurchasedIAPObject(IAPObjectType::NoAds);
        // One frame reaches the pending step only. The block is therefore stored together with the
        // grant and does not wait for the confirmation.
        w.Frames(1);
        EXPECT_EQ(w.Prefs().GetInt("noAdsPurchased"), 1);
        EXPECT_FALSE(w.inter->IsReady());
        // Non-consumables share one flag: the bundle grants nothing now.
        w.iap->IAPDatas->GetIAPObject(IAPObjectType::NoAdsBundle)->PurchasedObject();
        EXPECT_EQ(w.rewards->given.size(), 1u);
        EXPECT_FALSE(w.iap->IAPDatas->GetIAPObject(IAPObjectType::NoAdsBundle)->GetPurchasableStatus());
        // Must be taken before the block ends, while the world that owns the preferences still
        // exists.
        kept = w.KeepPrefs();
    }
    PurchaseWorld again(std::move(kept));
    again.Start();
    EXPECT_TRUE(again.inter->blockInterstitialWithRc);
    EXPECT_FALSE(again.inter->IsReady());
}

TEST(PurchasesTest, TheFirstRestoreWaitsSevenSecondsAndTheFirstSceneAndGrantsOwnedNonConsumablesOnce) {
    PurchaseWorld w;
    w.Start();
    // A reinstall: the store still knows a non-consumable and a consumable were bought.
    w.standIns.store->ownedOrders.confirmed = {w.standIns.store->OrderFor("com.q.noads"), w.standIns.store->OrderFor("com.q.gems")};
    // The tick at 7 s passes without a scene and must not fetch. The scene then arrives at 8 s,
    // and the check at 13 s shows that it does not trigger a fetch by itself.
    w.Seconds(8);
    EXPECT_EQ(w.standIns.store->purchaseFetches, 0) << "no scene loaded yet";
    w.SceneLoaded();
    w.Seconds(5);
    EXPECT_EQ(w.standIns.store->purchaseFetches, 0);
    w.Seconds(1.2);  // the tick at 14 s
    EXPECT_EQ(w.standIns.store->purchaseFetches, 1);
    ASSERT_EQ(w.rewards->given.size(), 1u) << "only the non-consumable, never the consumable";
    EXPECT_TRUE(w.Logged("[IAPManager] RestoreNonConsumable -> NoAds"));
    EXPECT_EQ(w.Prefs().GetInt("noAdsPurchased"), 1);
    // Long enough for several more ticks of seven seconds, so a restore that kept repeating would
    // show up in the count.
    w.Seconds(30);
    EXPECT_EQ(w.standIns.store->purchaseFetches, 1) << "the first restore runs once";
    w.iap->RestorePurchases();  // a later restore finds the flag set
    w.Frames(1);
    EXPECT_EQ(w.rewards->given.size(), 1u);
    engine::GameObject::Create("Restore")->AddComponent<ReStoreButton>()->ReStoreButtonClick();
    // One automatic restore, one by the direct call and one by the button make three. The button
    // is not held to the run-once rule of the first restore.
    EXPECT_EQ(w.standIns.store->purchaseFetches, 3);
}

TEST(PurchasesTest, TheShippedProductTableSellsEveryKindOnceAndTheDesktopStoreKnowsEveryProduct) {
    const char* src = std::getenv("QUARRY_SOURCE_DIR");
    if (!src) GTEST_SKIP() << "QUARRY_SOURCE_DIR not set";
    LiveOpsWorld w;
    const std::filesystem::path content = std::filesystem::path(src) / "content";
    std::shared_ptr<IAPDatas> datas;
    detail::LoadTable(datas, content, "iap.json");
    datas->Initialize();
    auto catalogue = platform::store::DesktopStoreService::LoadCatalogue(content / "store_catalogue.json");
    // Goes through the enum and not the table, so a newly added kind without a row fails here.
    // None stands for no product and is left out.
    for (auto kind : base::EnumValues<IAPObjectType>()) {
        if (kind == IAPObjectType::None) continue;
        const IAPObject* row = datas->GetIAPObject(kind);
        ASSERT_NE(row, nullptr) << base::EnumName(kind);
        EXPECT_TRUE(std::any_of(catalogue.begin(), catalogue.end(), [&](const auto& c) { return c.id == row->ProductIDAndroid; }))
            << row->ProductIDAndroid;
        // Consumables are not granted again by a restore, so a consumable no-ads product would be
        // lost after a reinstall.
        if (row->noAds) {
            EXPECT_EQ(row->ProductType, ProductType::NonConsumable) << base::EnumName(kind);
        }
    }
    // A fixed count also catches surplus rows, such as a second row of one kind, which the loop
    // above would not see. It has to be changed along with the table.
    EXPECT_EQ(datas->IAPObjects.size(), 15u);
    for (const auto& e : w.t.world->Logs().Entries()) EXPECT_NE(e.level, base::LogLevel::Error) << e.text;
    ASSERT_FALSE(datas->emeraldData.empty());
    // Compares each band with the one before it: levels must strictly rise, so two bands cannot
    // start at the same level.
    for (std::size_t i = 1; i < datas->emeraldData.size(); ++i)
        EXPECT_LT(datas->emeraldData[i - 1].level, datas->emeraldData[i].level);
}

TEST(PurchasesTest, DynamicEmeraldTakesTheBandOfTheStoredLevel) {
    LiveOpsWorld w;
    IAPDatas datas;
    EXPECT_EQ(datas.GetDynamicEmerald(), 0.0f) << "no bands";
    datas.emeraldData = {{1, 10}, {5, 20}};
    EXPECT_EQ(datas.GetDynamicEmerald(), 10.0f) << "a missing Level counts as level 1";
    // With bands starting at 1 and 5, levels 1 to 4 give 10 and levels from 5 on give 20. Level 0
    // lies below the first band and gets the value of the last one, 20.
    const std::pair<int, float> cases[] = {{0, 20}, {1, 10}, {3, 10}, {4, 10}, {5, 20}, {50, 20}};
    for (auto [level, value] : cases) EXPECT_EQ(datas.TestGetDynamicEmerald(level), value) << level;
    datas.emeraldData = {{3, 7}};
    EXPECT_EQ(datas.TestGetDynamicEmerald(1), 7.0f) << "one band answers for every level";
}

TEST(PurchasesTest, TheProductTableIsIndexedByKindAndReadFromContent) {
    LiveOpsWorld w;
    // The second row has no rewardData and the third no ProductType, so the parse also shows that
    // these fields may be left out.
    auto datas = IAPDatas::FromJson(nlohmann::ordered_json::parse(R"({
        "emeraldData": [{"level": 1, "value": 250}],
        "IAPObjects": [
          {"IAPObjectType": "NoAds", "ProductType": "NonConsumable", "ProductIDAndroid": "a", "noAds": true,
           "rewardData": {"rewardList": []}},
          {"IAPObjectType": "NoAds", "ProductType": "Consumable", "ProductIDAndroid": "b"},
          {"IAPObjectType": "SkipItTicked10", "ProductIDAndroid": "c",
           "rewardData": {"rewardList": [{"itemType": "SkipItTicket", "amount": 10}]}}]})"));
    // Builds the index by kind. Lookups come after it, and the warning about the repeated NoAds
    // row is logged here.
    datas->Initialize();
    EXPECT_EQ(datas->GetIAPObject(IAPObjectType::NoAds)->ProductIDAndroid, "a");
    EXPECT_TRUE(w.Logged("[IAPDatas] Two product rows of kind NoAds; the first one is used."));
    EXPECT_EQ(datas->GetIAPObject(IAPObjectType::SkipItTicked10)->rewardData.rewardList[0].amount, 10);
    EXPECT_EQ(datas->GetIAPObject(IAPObjectType::GemPack1Small), nullptr);
    // An unknown product type is refused with an exception and does not fall back to a default,
    // unlike a type that is absent.
    EXPECT_THROW(IAPDatas::FromJson(nlohmann::ordered_json::parse(R"({"IAPObjects":[{"ProductType":"Rental"}]})")),
                 base::FormatException);
}

TEST(ShopButtonTest, ShowsPricesBuysAndHidesOnceItsProductCannotBeBoughtAgain) {
    PurchaseWorld w;
    // Builds a shop button the way a scene would. Kind, flag, texts and button are set before
    // Initialize, which is called last.
    auto make = [&](IAPObjectType kind, bool noAds) {
        auto* go = engine::GameObject::Create("Shop");
        auto* button = go->AddComponent<IAPUIObject>();
        button->IAPObjectType = kind;
        button->noAds = noAds;
        button->BuyText = engine::GameObject::Create("Price", &go->transform())->AddComponent<engine::Text>();
        button->Buy2xText = engine::GameObject::Create("Price2", &go->transform())->AddComponent<engine::Text>();
        button->buyButton = go->AddComponent<engine::Button>();
        button->Initialize();
        return button;
    };
    // Initialize only begins the start-up and no frame runs before the buttons are made, so they
    // must fill in their prices later, when the products arrive.
    w.iap->Initialize();
    auto* gems = make(IAPObjectType::GemPack1Small, false);
    auto* noAds = make(IAPObjectType::NoAds, true);
    auto* bundle = make(IAPObjectType::NoAdsBundle, false);
    EXPECT_EQ(gems->BuyText->text, "") << "nothing until the products are fetched";
    // Covers the tenth of a second within which the start-up is announced.
    w.Seconds(0.2);
    EXPECT_EQ(gems->BuyText->text, "$1.99");
    EXPECT_EQ(gems->Buy2xText->text, "3.98");

    w.SceneLoaded();
    ASSERT_TRUE(noAds->buyButton->Tap());
    // The order needs one frame to become pending and one to be confirmed.
    w.Frames(2);
    EXPECT_FALSE(noAds->gameObject()->activeSelf());
    EXPECT_TRUE(noAds->purchased);
    EXPECT_EQ(bundle->BuyText->text, "Purchased") << "every non-consumable row shares the flag";
    EXPECT_FALSE(bundle->gameObject()->activeSelf());
    // The consumable stays on sale after the no-ads purchase, and the tap below proves that its
    // button still works.
    EXPECT_TRUE(gems->gameObject()->activeSelf());
    EXPECT_TRUE(gems->buyButton->Tap());
    w.Frames(2);
    // One grant for the no-ads product and one for the gems; the hidden bundle added none.
    EXPECT_EQ(w.rewards->given.size(), 2u);
}
