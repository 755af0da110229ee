// The between-wave and result panels as the level scene builds them, over the
// live-operations managers and the scripted ad network and store: what each
// panel does with the player's taps, the purchase outcomes of the ad break,
// the claims of the chest offer and the rows and offers of the result panels.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/ParticleBurst.h"
#include "engine/ui/Widgets.h"
#include "game/battle/GameFlowManager.h"
#include "game/battle/TeamBoosterManager.h"
#include "game/battle/WaveManager.h"
#include "game/framework/LevelInitializableCheck.h"
#include "game/framework/data/BoosterCardDataContainer.h"
#include "game/framework/data/InGameOfferCardDataContainer.h"
#include "game/framework/data/RcKeyContainer.h"
#include "game/framework/testing/BusRecord.h"
#include "game/liveops/testing/LiveOpsWorld.h"
#include "game/ui/IAPUIObject.h"
#include "game/ui/InGameAdsBreakPanel.h"
#include "game/ui/InGameChestOfferPanel.h"
#include "game/ui/InGameHud.h"
#include "game/ui/InGameOfferCardController.h"
#include "game/ui/InGameResultPanels.h"
#include "game/ui/LevelPanels.h"
#include "game/ui/PanelContent.h"
#include "game/ui/PanelPrefabs.h"
#include "game/ui/RewardShowPanel.h"
#include "game/ui/WaveCardController.h"
#include "game/ui/WaveCompletedPanel.h"

namespace {

namespace QR = Game::Scripts::QuarryRaiders;
namespace UI = QR::UI;
using E = EventTypes;
using QR::FightSystem::BoosterCardType;
using QR::FightSystem::InGameOfferCardType;
using QR::FightSystem::PurchaseType;
using platform::ads::AdKind;
using platform::store::ProductType;
using platform::store::ScriptedStoreService;
using Game::Scripts::SDK::fixtures::LiveOpsWorld;

// All rows share the same percentage and texts; a test tells them apart by type alone. A rewarded
// row can be picked only after an advertisement or for a ticket.
BoosterCardData BoosterRow(BoosterCardType type, bool rewarded) {
    BoosterCardData row;
    row.boosterCardType = type;
    row.percentage = 10;
    row.cardSprite = "card";
    row.cardTitle = "Title";
    row.cardDescription = "Description";
    row.rewardedCard = rewarded;
    return row;
}

// The price counts in the currency that the purchase type names: 30 on a gem card is taken from
// Currency2, 120 on an emerald card from Currency1. Free and rewarded rows carry 0.
InGameOfferCardData OfferRow(InGameOfferCardType type, PurchaseType purchase, int price) {
    InGameOfferCardData row;
    row.inGameOfferCardType = type;
    row.purchaseType = purchase;
    row.purchaseValue = price;
    row.cardSprite = "offer";
    row.description = "Offer";
    return row;
}

// Both products grant the same five purple gems, so the noAds flag and the kind are what the ad
// break can tell them apart by.
IAPObject Product(IAPObjectType kind, ProductType type, const char* id, bool noAds) {
    IAPObject row;
    row.IAPObjectType = kind;
    row.ProductType = type;
    row.ProductIDAndroid = id;
    row.rewardData.rewardList = {{QR::FightSystem::RewardItemType::GemPurple, 5}};
    row.noAds = noAds;
    return row;
}

// The panels under a level root whose start pass initialises them, with the
// level's flow, waves and team boosters beside them (not started: nothing plays).
struct PanelsWorld : LiveOpsWorld {
    UI::LevelPanels panels;
    UI::MainMenu::RewardShowPanel* show = nullptr;
    PanelManager* shop = nullptr;
    QR::GameFlowManager* flow = nullptr;
    QR::Level::WaveManager* waves = nullptr;
    QR::FightSystem::TeamBoosterManager* boosters = nullptr;
    Game::Scripts::Framework::fixtures::BusRecord bus;

    // The hook runs once the data and the store catalogue are filled but before Start. Remote
    // values and ad answers set there are in place when the managers first load; set after
    // construction, they would come too late for that first read.
    explicit PanelsWorld(const std::function<void(PanelsWorld&)>& beforeStart = {}) {
        Prefs().SetInt("Level", 5);
        data->boosterCardDataContainer = std::make_shared<BoosterCardDataContainer>();
        data->boosterCardDataContainer->boosterCardDataArray = {BoosterRow(BoosterCardType::GoldIncome, false),
                                                                BoosterRow(BoosterCardType::DamageExtra, false),
                                                                BoosterRow(BoosterCardType::ExtraGoldPerWave, true)};
        data->inGameOfferCardDataContainer = std::make_shared<InGameOfferCardDataContainer>();
        // Tests deal these types by hand and set balances to match: the gem cards cost 30 and 20,
        // the emerald card 120, the gold card 60. A price changed here has to be changed in those
        // balances too.
        data->inGameOfferCardDataContainer->inGameOfferCardData = {
            OfferRow(InGameOfferCardType::GoldIncome, PurchaseType::Free, 0),
            OfferRow(InGameOfferCardType::MinerExtra, PurchaseType::Rewarded, 0),
            OfferRow(InGameOfferCardType::DamageExtra, PurchaseType::GemPurchase, 30),
            OfferRow(InGameOfferCardType::HealthExtra, PurchaseType::EmeraldPurchase, 120),
            OfferRow(InGameOfferCardType::CriticalPercentage, PurchaseType::GemPurchase, 20),
            OfferRow(InGameOfferCardType::GoldProd, PurchaseType::GoldPurchase, 60)};
        data->rcKeyContainer = RcKeyContainer::FromJson(nlohmann::ordered_json::parse(R"({"keys": [
            {"key": "ADBreakPanelWaitTimerEnabled", "androidKey": "ad_break_panel_wait_timer_enabled"},
            {"key": "WinLosePanelContinueButtonOpenDelay", "androidKey": "win_lose_panel_continue_button_open_delay"}]})"));
        data->rcKeyContainer->Initialize();
        iap->IAPDatas->IAPObjects = {Product(IAPObjectType::NoAds, ProductType::NonConsumable, "com.q.noads", true),
                                     Product(IAPObjectType::GemPack1Small, ProductType::Consumable, "com.q.gems", false)};
        // The ids must match the product rows above, since the id is what links a row to its store
        // product.
        standIns.store->catalogue = {ScriptedStoreService::MakeProduct("com.q.noads", ProductType::NonConsumable, "4.99"),
                                     ScriptedStoreService::MakeProduct("com.q.gems", ProductType::Consumable, "1.99")};
        if (beforeStart) beforeStart(*this);
        Start();
        Bus().InvokeEvent(E::RemoteConfigFetchCompleted);  // the game configurations read the remote documents
        Bus().InvokeEvent(E::LevelLoaded);                 // purchases are granted from here on
        Frames(2);
        // Recording begins only here, so Count and Last leave out the events raised while the
        // world was starting.
        Bus().raiseObserver = bus.Observer();

        auto* level = engine::GameObject::Create("Level");
        auto* ui = engine::GameObject::Create("UI", &level->transform());
        auto* check = ui->AddComponent<LevelInitializableCheck>();
        UI::PanelContent content;
        content.winRewardData = RewardData({{QR::FightSystem::RewardItemType::GemGreen, 1}});
        // The two lose lists differ in their gem, green against purple, so a test can tell from
        // the particles which list the reward show played.
        content.loseRewardData = RewardData({{QR::FightSystem::RewardItemType::GemGreen, 2}});
        content.loseRewardData2 = RewardData({{QR::FightSystem::RewardItemType::GemPurple, 3}});
        panels = UI::BuildLevelPanels(&ui->transform(), content);
        show = UI::BuildRewardShowPanel(nullptr, content);
        auto* shopObject = engine::GameObject::Create("Shop", &ui->transform());
        shopObject->AddComponent<engine::CanvasGroup>();
        shop = shopObject->AddComponent<PanelManager>();
        shop->Initialize();
        // Hidden after its own Initialize, so that finding it active later proves that a card
        // opened it.
        shopObject->SetActive(false);
        for (auto* card : panels.chestOffer->inGameOfferCardControllers) card->_shopPanel = shop;

        auto* managers = engine::GameObject::Create("LevelManagers", &level->transform());
        waves = managers->AddComponent<QR::Level::WaveManager>();
        flow = managers->AddComponent<QR::GameFlowManager>();
        flow->_waveManager = waves;
        flow->_inGameAdsBreakPanel = panels.adsBreak;
        boosters = managers->AddComponent<QR::FightSystem::TeamBoosterManager>();
        boosters->InitTest();
        boosters->Initialize();
        panels.waveCompleted->_gameFlowManager = flow;
        panels.waveCompleted->teamBoosterManager = boosters;
        panels.chestOffer->_gameFlowManager = flow;
        for (auto* result : std::initializer_list<UI::InGameResultPanel*>{panels.win, panels.lose}) {
            result->_gameFlowManager = flow;
            result->_inGameOfferPanelController = panels.offerController;
        }
        // Comes last because the panels should initialise with their flow manager, boosters, offer
        // controller and shop already assigned.
        check->LevelInitialized();
    }

    int Count(E type) const { return bus.Count(type); }
    float Last(E type) const { return bus.Last(type); }
    // Unscaled, like the times Last is compared with, so a difference between the two still holds
    // while timeScale is 0.
    static float Now() { return engine::Time::unscaledTime(); }
    void Configure(const std::string& key, const std::string& value) {
        standIns.analytics->Set(key, value);
        rc->RefreshAsync(true).Get();
        Bus().InvokeEvent(E::RemoteConfigFetchCompleted);
    }
    std::size_t Shows(AdKind kind) { return standIns.ads->shows[kind].size(); }
    // The last interstitial placement reported to analytics.
    std::string LastInterstitialPlacement() {
        // The event name has to be spelled as it is reported. Without any such event the answer is
        // "none", which no expected placement equals.
        return standIns.analytics->LastText("c_Interstital", "ad_slot_name").value_or("none");
    }
};

// ---- ad break ---------------------------------------------------------------

TEST(AdsBreakPanelTest, CountsThreeTwoOneThenGoesOnOnceWithTheWaveEndInterstitial) {
    PanelsWorld w;
    auto& panel = *w.panels.adsBreak;
    ASSERT_TRUE(w.inter->IsReady());
    panel.OpenAdsBreakPanel();
    std::vector<std::string> texts{panel.timerText->text};
    // The second opening comes after two seconds, with "1" on show. Had it restarted the count,
    // the last text would be "2" instead of empty and NextWave would not have gone out by then.
    for (int second = 0; second < 3; ++second) {
        w.Seconds(1.0);
        texts.push_back(panel.timerText->text);
        if (second == 1) panel.OpenAdsBreakPanel();  // a second break while one runs is ignored
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"3", "2", "1", ""}));
    EXPECT_TRUE(panel.timerText->gameObject()->activeSelf());
    EXPECT_EQ(w.Count(E::NextWave), 1);
    EXPECT_EQ(w.Shows(AdKind::Interstitial), 1u);
    EXPECT_EQ(w.LastInterstitialPlacement(), "wave_end");
    // The next wave was announced while the advertisement was still up. Hiding the advertisement
    // lets the panel close, and must not announce the wave a second time.
    w.standIns.ads->Hide(AdKind::Interstitial);
    w.Seconds(1.0);
    EXPECT_FALSE(panel.gameObject()->activeSelf());
    EXPECT_EQ(w.Count(E::NextWave), 1);
}

TEST(AdsBreakPanelTest, WithTheWaitTimerSwitchedOffTheBreakIsHalfAsLongAndShowsNoOffer) {
    // Set through the hook so that the first remote fetch already delivers it.
    PanelsWorld w([](PanelsWorld& w) { w.standIns.analytics->Set("ad_break_panel_wait_timer_enabled", "false"); });
    auto& panel = *w.panels.adsBreak;
    const float opened = w.Now();
    panel.OpenAdsBreakPanel();
    EXPECT_FALSE(panel.timerText->gameObject()->activeSelf());
    EXPECT_FALSE(panel.bundle->activeSelf());
    EXPECT_FALSE(panel.offerButton->gameObject()->activeSelf());
    w.Seconds(2.0);
    ASSERT_EQ(w.Count(E::NextWave), 1);
    // Half of the three-second countdown is 1.5 s, which the two seconds waited above cover. The
    // tolerance leaves room for the frame steps.
    EXPECT_NEAR(w.Last(E::NextWave) - opened, 1.5f, 0.02f);
}

// The decision for the break's offer: only a grant of no-ads ends the break
// early; every other outcome of the tap starts the countdown again from 3.
TEST(AdsBreakPanelTest, AfterTheOfferTapOnlyNoAdsEndsTheBreakEveryOtherOutcomeCountsDownAgain) {
    // An empty arrange or outcome is skipped. The first case needs neither, because the scripted
    // store completes a purchase by itself unless told to fail or to hold it.
    struct Case {
        const char* name;
        std::function<void(PanelsWorld&)> arrange;  // before the tap
        std::function<void(PanelsWorld&)> outcome;  // after the tap
        bool noAdsEnds;
    };
    // In the third case the tapped no-ads purchase is held while the gem pack is granted by hand.
    // This shows that a grant as such does not end the break; it has to be the one for no-ads.
    const Case cases[] = {
        {"no-ads bought", {}, {}, true},
        {"purchase failed", [](PanelsWorld& w) { w.standIns.store->failPurchases = true; }, {}, false},
        {"another product granted", [](PanelsWorld& w) { w.standIns.store->holdPurchases = true; },
         [](PanelsWorld& w) { w.iap->IAPDatas->GetIAPObject(IAPObjectType::GemPack1Small)->PurchasedObject(); }, false},
        {"no-ads owned already",
         [](PanelsWorld& w) { w.panels.adsBreak->iAPUIObject->purchased = true; }, {}, false},
        {"no store connection",
         [](PanelsWorld& w) {
             // A purchase manager whose store never started.
             auto* idle = engine::GameObject::Create("IdlePurchases")->AddComponent<IAPManager>();
             // The idle manager shares the product rows, so the no-ads row can still be found and
             // only the store connection is lacking. The registry is switched after the panels
             // were built, so the change reaches whatever asks it from then on.
             idle->IAPDatas = w.iap->IAPDatas;
             w.t.registry->iapManager = idle;
         },
         {}, false},
        {"no product row", [](PanelsWorld& w) { w.iap->IAPDatas->IAPObjects.clear(); w.iap->IAPDatas->Initialize(); }, {},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case, since the cases change the store, the registry and the
        // product rows.
        PanelsWorld w;
        auto& panel = *w.panels.adsBreak;
        if (c.arrange) c.arrange(w);
        w.Frames(2);
        panel.OpenAdsBreakPanel();
        // The tap lands halfway through the count. A break that simply ran on would end 1.5 s
        // after the tap, so the 3.0 s measured from the tap below proves that the count began
        // anew.
        w.Seconds(1.5);
        ASSERT_TRUE(panel.offerButton->Tap());
        if (c.outcome) c.outcome(w);
        const float tapped = w.Now();
        w.Seconds(0.5);
        if (c.noAdsEnds) {
            EXPECT_EQ(w.Count(E::NextWave), 1);
            EXPECT_EQ(w.Prefs().GetInt("noAdsPurchased"), 1);
            // Outlasts a whole countdown, so one left running after the purchase would show up as
            // a second NextWave or as an interstitial.
            w.Seconds(5);
            EXPECT_EQ(w.Shows(AdKind::Interstitial), 0u) << "no interstitial after buying no-ads";
            EXPECT_EQ(w.Count(E::NextWave), 1);
            continue;
        }
        EXPECT_EQ(w.Count(E::NextWave), 0);
        // Half a second after the tap no full second of the new count has passed, so it still
        // reads 3. The three seconds that follow make 3.5 since the tap, enough to reach the end.
        EXPECT_EQ(panel.timerText->text, "3");
        w.Seconds(3);
        ASSERT_EQ(w.Count(E::NextWave), 1);
        EXPECT_NEAR(w.Last(E::NextWave) - tapped, 3.0f, 0.1f);
        EXPECT_EQ(w.Shows(AdKind::Interstitial), 1u);
    }
}

TEST(AdsBreakPanelTest, ThePausePanelContinuesWithTheNextWaveAndHidesItsBundleOnceNoAdsIsOwned) {
    PanelsWorld w;
    auto& pause = *w.panels.pausedGame;
    pause.Appear();
    // Ownership is stored first and announced second, so that a panel reacting to the event finds
    // the new value.
    w.Prefs().SetInt("noAdsPurchased", 1);
    w.Bus().InvokeEvent(E::IAPPurchased);
    EXPECT_FALSE(pause.bundle->activeSelf());
    w.Seconds(0.5);
    ASSERT_TRUE(pause.continueButton->Tap());
    EXPECT_EQ(w.Count(E::NextWave), 1);
    EXPECT_FALSE(pause.active);
}

// ---- chest offer ------------------------------------------------------------

struct ChestWorld : PanelsWorld {
    UI::InGameChestOfferPanel& Panel() { return *panels.chestOffer; }
    QR::ChestOffer::InGameOfferCardController& Card(int i) { return *Panel().inGameOfferCardControllers[i]; }
    // Opens the panel with these three cards dealt.
    void Open(InGameOfferCardType second, InGameOfferCardType third) {
        // The dealt types are set after opening because opening deals cards of its own, which
        // would replace them. Slot 0 keeps what it was dealt, which the tests expect to be the
        // free gold card.
        Panel().OpenInGameChestOfferPanel();
        Card(1).SetCard(second);
        Card(2).SetCard(third);
        Seconds(0.5);
    }
    // True means that the button took the press, not that the card was claimed: a gem card the
    // player cannot afford also answers true. Claims have to be checked separately.
    bool Tap(int i) { return Card(i).cardButtons[0]->Tap(); }
    int Confetti() { return show->confettiParticle->playCount; }
};

TEST(ChestOfferPanelTest, NoThanksClosesAfterAFiftiethOfASecondEvenWithPlayFrozen) {
    // Two claims is the most that leaves No Thanks in place, as the third swaps in Continue. Both
    // counts must close alike and without confetti.
    for (int claims : {0, 2}) {
        SCOPED_TRACE(claims);
        ChestWorld w;
        w.Open(InGameOfferCardType::DamageExtra, InGameOfferCardType::HealthExtra);
        EXPECT_EQ(w.Card(0).myData->purchaseType, PurchaseType::Free) << "the first card is the free gold";
        // Covers the 30 purple gems of the second card, so both claims below succeed.
        w.Prefs().SetInt("Currency2", 100);
        if (claims == 2) {
            ASSERT_TRUE(w.Tap(0));
            ASSERT_TRUE(w.Tap(1));
        }
        // With scaled time stopped, the panel can close only if its delay runs on unscaled time.
        // NextWave is due 0.05 s after the first tap, and the second tap must neither delay nor
        // repeat it.
        engine::Time::timeScale(0.0f);
        const float tapped = w.Now();
        ASSERT_TRUE(w.Panel().noThanksButton->Tap());
        ASSERT_TRUE(w.Panel().noThanksButton->Tap());  // closing has begun: nothing more
        w.Seconds(1.0);
        ASSERT_EQ(w.Count(E::NextWave), 1);
        EXPECT_NEAR(w.Last(E::NextWave) - tapped, 0.05f, 0.02f);
        EXPECT_EQ(w.Confetti(), 0);
        EXPECT_FALSE(w.Panel().gameObject()->activeSelf());
    }
}

TEST(ChestOfferPanelTest, TheThirdClaimSwapsInContinueWithConfettiAndClosesOneAndAQuarterSecondsLater) {
    ChestWorld w;
    w.Open(InGameOfferCardType::DamageExtra, InGameOfferCardType::HealthExtra);
    // The first balance is exactly the price of the gem card and leaves 0. The second pays 120 for
    // the emerald card and leaves 30.
    w.Prefs().SetInt("Currency2", 30);
    w.Prefs().SetInt("Currency1", 150);
    ASSERT_TRUE(w.Tap(0));
    ASSERT_TRUE(w.Tap(1));
    ASSERT_TRUE(w.Tap(2));
    // The third claim itself starts the closing, so the time is taken here. If the tap on Continue
    // half a second later started the wait again, NextWave would come after 1.75 s instead of 1.25
    // s.
    const float closing = w.Now();
    EXPECT_EQ(w.Prefs().GetInt("Currency2"), 0);
    EXPECT_EQ(w.Prefs().GetInt("Currency1"), 30);
    EXPECT_FALSE(w.Panel().noThanksButton->gameObject()->activeSelf());
    EXPECT_TRUE(w.Panel().continueButton->gameObject()->activeSelf());
    EXPECT_EQ(w.Confetti(), 1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(w.Card(i).claimedObject->activeSelf());
    w.Seconds(0.5);
    ASSERT_TRUE(w.Panel().continueButton->Tap());  // closing has begun already
    w.Seconds(1.0);
    ASSERT_EQ(w.Count(E::NextWave), 1);
    EXPECT_NEAR(w.Last(E::NextWave) - closing, 1.25f, 0.02f);
    EXPECT_EQ(w.Confetti(), 1);
    const auto& claims = w.standIns.analytics->events;
    // Each of the three claims is reported, the free card's included.
    EXPECT_EQ(std::count_if(claims.begin(), claims.end(), [](const auto& e) { return e.name == "booster_purchase"; }), 3);
}

TEST(ChestOfferPanelTest, EachCardClaimsOnItsOwnTerms) {
    ChestWorld w;
    w.Open(InGameOfferCardType::DamageExtra, InGameOfferCardType::GoldProd);
    auto& gem = w.Card(1);
    // A gem card writes its price into text 0 and lights face 2. The emerald card at the end of
    // this test writes into text 1 instead, so the index depends on the currency.
    EXPECT_EQ(gem.purchaseTexts[0]->text, "<sprite name=\"Gem\">30");
    EXPECT_TRUE(gem.stateObjects[2]->activeSelf());
    EXPECT_FALSE(gem.stateObjects[0]->activeSelf());

    // 29 purple gems for a card of 30: the shop opens and nothing is spent.
    w.Prefs().SetInt("Currency2", 29);
    ASSERT_TRUE(w.Tap(1));
    EXPECT_FALSE(gem.claimed);
    EXPECT_TRUE(w.shop->gameObject()->activeSelf());
    EXPECT_EQ(w.Prefs().GetInt("Currency2"), 29);
    w.Prefs().SetInt("Currency2", 30);
    ASSERT_TRUE(w.Tap(1));
    EXPECT_TRUE(gem.claimed);
    EXPECT_EQ(w.Prefs().GetInt("Currency2"), 0);
    // Shows that the claim reached the blue team's boosters and did not merely take the gems.
    EXPECT_FLOAT_EQ(w.boosters->blueTeamBoosterData.damageMultiplier, 6.0f);

    // A gold card cannot be taken; a free one once.
    ASSERT_TRUE(w.Tap(2));
    EXPECT_FALSE(w.Card(2).claimed);
    ASSERT_TRUE(w.Tap(0));
    ASSERT_TRUE(w.Tap(0));
    // The gem card and the free card count. The tap on the gold card and the second tap on the
    // free card both reach their buttons but add nothing.
    EXPECT_EQ(w.Panel()._claimedCount, 2);
    EXPECT_EQ(w.Prefs().GetInt("Currency0"), 100) << "the free gold card's hundred gold, once";

    // An emerald card shows its price with the emerald sprite.
    w.Card(2).SetCard(InGameOfferCardType::HealthExtra);
    EXPECT_EQ(w.Card(2).purchaseTexts[1]->text, "<sprite name=\"eMERALD\">120");
}

TEST(ChestOfferPanelTest, ARewardedCardClaimsAfterTheAdvertisementOrForATicket) {
    {
    ChestWorld w;
    w.Open(InGameOfferCardType::MinerExtra, InGameOfferCardType::DamageExtra);
    auto& card = w.Card(1);
    EXPECT_TRUE(card.rewardedButton->activeSelf());
    EXPECT_FALSE(card.rewardedTokenButton->activeSelf());
    ASSERT_TRUE(w.Tap(1));
    ASSERT_EQ(w.Shows(AdKind::Rewarded), 1u);
    EXPECT_FALSE(card.claimed);
    // Hiding alone stands for a player who closes the advertisement early. In the second round the
    // reward is granted before the hide, and only then does the card count as claimed.
    w.standIns.ads->Hide(AdKind::Rewarded);  // closed without the reward
    EXPECT_FALSE(card.claimed);
    w.Frames(2);
    ASSERT_TRUE(w.Tap(1));
    w.standIns.ads->GrantReward();
    w.standIns.ads->Hide(AdKind::Rewarded);
    EXPECT_TRUE(card.claimed);
    }
    // With a ticket the ticket face shows and the claim spends the ticket instead.
    ChestWorld t;
    // Currency3 holds the tickets. It is set before the cards are dealt, so the card already finds
    // the ticket when it chooses its face.
    t.Prefs().SetInt("Currency3", 1);
    t.Open(InGameOfferCardType::MinerExtra, InGameOfferCardType::DamageExtra);
    EXPECT_TRUE(t.Card(1).rewardedTokenButton->activeSelf());
    ASSERT_TRUE(t.Tap(1));
    EXPECT_TRUE(t.Card(1).claimed);
    EXPECT_EQ(t.Prefs().GetInt("Currency3"), 0);
    EXPECT_EQ(t.Shows(AdKind::Rewarded), 0u);
    // The only ticket is spent, so the ticket face goes away again.
    EXPECT_FALSE(t.Card(1).rewardedTokenButton->activeSelf());
}

TEST(ChestOfferPanelTest, ACardWithoutStateFacesShowsNoneAndSaysSoOnce) {
    ChestWorld w;
    auto& card = w.Card(1);
    // Emptied before opening, so the card is dealt more than once without faces: by Open and again
    // by the SetCard below. The message must still appear a single time.
    card.stateObjects.clear();
    w.Open(InGameOfferCardType::DamageExtra, InGameOfferCardType::HealthExtra);
    card.SetCard(InGameOfferCardType::CriticalPercentage);
    int lines = 0;
    for (const auto& e : w.t.world->Logs().Entries())
        lines += e.text == "[InGameOfferCardController] The card has no state faces; none is shown.";
    EXPECT_EQ(lines, 1);
    // Exactly the price of the CriticalPercentage card dealt last, so the claim shows that payment
    // works without any face.
    w.Prefs().SetInt("Currency2", 20);
    ASSERT_TRUE(w.Tap(1));
    EXPECT_TRUE(card.claimed) << "it can still be claimed";
}

// ---- wave-end cards ---------------------------------------------------------

struct WaveEndWorld : PanelsWorld {
    using PanelsWorld::PanelsWorld;
    UI::WaveCompletedPanel& Panel() { return *panels.waveCompleted; }
    // The card button showing `type` in this deal (null: not dealt).
    engine::Button* CardOf(BoosterCardType type) {
        for (std::size_t i = 0; i < Panel().waveCardControllers.size(); ++i)
            if (Panel().waveCardControllers[i]->myBoosterCardType == type) return Panel().cardButtons[i];
        return nullptr;
    }
};

TEST(WaveCompletedPanelTest, OnePickPerDealAndARedealArmsAgain) {
    WaveEndWorld w;
    w.Panel().Appear();
    // Each deal fires Open once, so the length of this history counts the deals.
    EXPECT_EQ(w.Panel().selectCardAnimator->triggerHistory, std::vector<std::string>{"Open"});
    w.Seconds(0.7);
    // Re-deal after 0.7 s: a new deal, picks ignored for another half second.
    ASSERT_TRUE(w.Panel().reRollRewardedButton[1]->Tap());
    ASSERT_EQ(w.Shows(AdKind::Rewarded), 1u);
    w.standIns.ads->GrantReward();
    w.standIns.ads->Hide(AdKind::Rewarded);
    EXPECT_EQ(w.Panel().selectCardAnimator->triggerHistory, (std::vector<std::string>{"Open", "Open"}));
    // Taps are ignored for half a second after a deal. At 0.4 s the button takes the press but
    // nothing is picked; the further 0.2 s make 0.6 s, past the limit.
    w.Seconds(0.4);
    ASSERT_TRUE(w.CardOf(BoosterCardType::GoldIncome)->Tap());
    EXPECT_EQ(w.Count(E::BoosterCardAdd), 0);
    w.Seconds(0.2);
    // Two fast taps on two cards: the first picks.
    ASSERT_TRUE(w.CardOf(BoosterCardType::DamageExtra)->Tap());
    ASSERT_TRUE(w.CardOf(BoosterCardType::GoldIncome)->Tap());
    EXPECT_EQ(w.Count(E::BoosterCardAdd), 1);
    EXPECT_EQ(w.Panel().selectedCardTypes, std::vector<BoosterCardType>{BoosterCardType::DamageExtra});
    EXPECT_FLOAT_EQ(w.boosters->blueTeamBoosterData.damageMultiplier, 1.15f);
    const auto& triggers = w.Panel().selectCardAnimator->triggerHistory;
    // Only the first four letters are compared, which keeps the test independent of the rest of
    // the trigger's name.
    EXPECT_EQ(triggers.back().substr(0, 4), "Card");
    // The button itself still takes the press. It is the panel that refuses, seen in the count of
    // rewarded advertisements staying at 1.
    ASSERT_TRUE(w.Panel().reRollRewardedButton[0]->Tap());
    EXPECT_EQ(w.Shows(AdKind::Rewarded), 1u) << "no re-deal once a card is picked";
}

TEST(WaveCompletedPanelTest, ARewardedCardNeedsAnAdvertisementOrATicket) {
    // Every load fails from the very start, which leaves a ticket as the only way to take the
    // rewarded card.
    WaveEndWorld w([](PanelsWorld& w) { w.standIns.ads->defaultLoadAnswer = platform::ads::ScriptedAdService::LoadAnswer::Failure; });
    w.Panel().Appear();
    w.Seconds(0.6);
    ASSERT_TRUE(w.CardOf(BoosterCardType::ExtraGoldPerWave)->Tap());
    EXPECT_EQ(w.Count(E::BoosterCardAdd), 0) << "no advertisement, no ticket: the cards stay open";
    // A tap that could not be paid for does not use up the pick, which is why the same card can be
    // tapped again below.
    EXPECT_TRUE(w.Panel().cardSelectionActive);

    // Writing the balance tells nobody; the event after it makes the open panel change its re-deal
    // button to the ticket face. One pick then takes one of the two tickets.
    w.Prefs().SetInt("Currency3", 2);
    w.Bus().InvokeEvent(E::RewardedTicketUpdate);
    EXPECT_TRUE(w.Panel().rerollRewardedTicketVisual->activeSelf());
    EXPECT_FALSE(w.Panel().rerollRewardedVisual->activeSelf());
    ASSERT_TRUE(w.CardOf(BoosterCardType::ExtraGoldPerWave)->Tap());
    EXPECT_EQ(w.Count(E::BoosterCardAdd), 1);
    EXPECT_EQ(w.Prefs().GetInt("Currency3"), 1);
    ASSERT_TRUE(w.standIns.analytics->Last("booster_card_selected").has_value());
}

TEST(WaveCompletedPanelTest, WithTheRedealSwitchOffItsButtonsStayButCannotBeSeenOrPressed) {
    WaveEndWorld w([](PanelsWorld& w) {
        w.standIns.analytics->Set("rc_rewarded_values_json", R"({"reroll_button_rewarded_button_enabled": false})");
    });
    w.Panel().Appear();
    w.Seconds(0.6);
    for (std::size_t i = 0; i < 2; ++i) {
        // The buttons are hidden through their canvas group and not by deactivating them. A check
        // of the active state alone would therefore miss the switch, so alpha and the refused tap
        // are tested as well.
        EXPECT_TRUE(w.Panel().reRollRewardedButton[i]->gameObject()->activeInHierarchy());
        EXPECT_FLOAT_EQ(w.Panel().reRollButtonCanvasGroup[i]->alpha(), 0.0f);
        EXPECT_FALSE(w.Panel().reRollRewardedButton[i]->Tap());
    }
}

// ---- result panels ----------------------------------------------------------

struct ResultWorld : PanelsWorld {
    using PanelsWorld::PanelsWorld;
    // Must run before Appear, which works out the rewards. Green is the level amount plus 2 per
    // kill: 20 kills give 100 + 40 = 140 on a win and 40 + 40 = 80 on a loss. Purple from kills is
    // cut to whole gems: 20 x 0.03 = 0.6 counts as 0, 20 x 0.1 gives 2. A win adds 10 purple for
    // the level, a loss adds none.
    void Economy(int kills, float purplePerKill) {
        flow->totalEnemyKillCount = kills;
        auto& e = *data->generalEconomyDataContainer;
        e.winCurrencyAmountGem1 = 100;
        e.winCurrencyAmountGem2 = 10;
        e.loseCurrencyAmountGem1 = 40;
        e.loseCurrencyAmountGem2 = 0;
        e.enemyDefeatCurrencyAmountGem1 = 2;
        e.enemyDefeatCurrencyAmountGem2Data = {{1, purplePerKill}};
    }
    static bool Shown(engine::GameObject* o) { return o->activeSelf(); }
    static bool Shown(engine::Component* c) { return c->gameObject()->activeSelf(); }
};

TEST(ResultPanelsTest, KillRewardsBelowOneGemHideTheirRowAndTheLosePanelHidesItsEmptyPurpleRows) {
    {
    ResultWorld w;
    w.Economy(20, 0.03f);
    auto& win = *w.panels.win;
    win.Appear();
    EXPECT_EQ(win.killRewardTextGem2->text, "0");
    EXPECT_FALSE(ResultWorld::Shown(win.killRewardTextGem2Object));
    EXPECT_EQ(win.totalTextGem1->text, "140");
    EXPECT_EQ(win.totalTextGem2->text, "10");
    // No button has been tapped yet, so the rewards are credited by Appear itself.
    EXPECT_EQ(w.Prefs().GetInt("Currency2"), 10) << "nothing purple from the kills";
    }

    // With 0.03 per kill there is no purple at all and all three rows stay hidden. With 0.1 the
    // kills bring 2, so the kill and total rows show, while the level row stays hidden because a
    // loss pays no purple of its own.
    struct Case {
        int kills;
        float perKill;
        bool levelRow, killRow, totalRow;
        bool showsPurpleList;  // the reward show takes the second list once purple was won
    } cases[] = {{20, 0.03f, false, false, false, false}, {20, 0.1f, false, true, true, true}};
    for (const auto& c : cases) {
        ResultWorld l;
        l.Economy(c.kills, c.perKill);
        auto& lose = *l.panels.lose;
        lose.Appear();
        EXPECT_EQ(ResultWorld::Shown(lose.rewardTextGem2Object), c.levelRow);
        EXPECT_EQ(ResultWorld::Shown(lose.killRewardGem2Object), c.killRow);
        EXPECT_EQ(ResultWorld::Shown(lose.gem2Object), c.totalRow);
        EXPECT_EQ(lose.totalTextGem1->text, "80");
        // Longer than the 2.8 s for which Continue is held back by default, so the button can be
        // tapped.
        l.Seconds(3.2);
        ASSERT_TRUE(lose.continueButton->Tap());
        // Exactly one of the two particles may play, which tells the purple list from the green
        // one.
        EXPECT_EQ(l.show->gem2Particle->playCount, c.showsPurpleList ? 1 : 0);
        EXPECT_EQ(l.show->gem1Particle->playCount, c.showsPurpleList ? 0 : 1);
    }
}

TEST(ResultPanelsTest, TheDoublingOfferHoldsBackContinueForTheRemoteDelayAndWithoutAnAdvertisementIsJustGone) {
    {
        ResultWorld w([](PanelsWorld& w) {
            w.standIns.analytics->Set("win_lose_panel_continue_button_open_delay", "1.5");
            w.standIns.ads->defaultLoadAnswer = platform::ads::ScriptedAdService::LoadAnswer::Failure;
        });
        w.Economy(25, 0.1f);
        auto& win = *w.panels.win;
        win.Appear();
        EXPECT_TRUE(w.t.world->Logs().Contains("[InGameWinPanel] GetContinueOpenDelay: 1.5"));
        EXPECT_TRUE(ResultWorld::Shown(win.rewardedButton));
        // Beside the doubling offer Continue is shown at three quarters of its size, and it keeps
        // that size after it has faded in.
        EXPECT_EQ(win.continueButton->transform().localScale(), engine::Vector3(0.75f, 0.75f, 0.75f));
        engine::Time::timeScale(0.0f);
        // 1.45 s lies just short of the 1.5 s set remotely, so Continue is still invisible. At 1.8
        // s in all it has faded in completely, although timeScale is 0.
        w.Seconds(1.45);
        EXPECT_FLOAT_EQ(win.continueCanvasGroup->alpha(), 0.0f);
        w.Seconds(0.35);
        EXPECT_FLOAT_EQ(win.continueCanvasGroup->alpha(), 1.0f);
        EXPECT_EQ(win.continueButton->transform().localScale(), engine::Vector3(0.75f, 0.75f, 0.75f));

        // Taken before the tap to show that an offer without an advertisement pays nothing. The
        // total stays at 100 + 25 x 2 = 150 and is not doubled; only the offer's button goes away.
        const int green = w.Prefs().GetInt("Currency1");
        ASSERT_FALSE(w.rewarded->IsReady());
        ASSERT_TRUE(win.rewardedButton->Tap());
        EXPECT_FALSE(ResultWorld::Shown(win.rewardedButton));
        EXPECT_EQ(w.Prefs().GetInt("Currency1"), green);
        EXPECT_EQ(win.totalTextGem1->text, "150");
    }
    // The lose panel with its switch off: continue at once, full size, no offer.
    ResultWorld l([](PanelsWorld& w) {
        // The switch belongs to the lose panel alone and is set before the start, so that it is
        // known when the panel appears.
        w.standIns.analytics->Set("rc_rewarded_values_json", R"({"lose_panel_rewarded_button_enabled": false})");
    });
    auto& lose = *l.panels.lose;
    lose.Appear();
    EXPECT_FALSE(ResultWorld::Shown(lose.rewardedButton));
    EXPECT_FLOAT_EQ(lose.continueCanvasGroup->alpha(), 1.0f);
    EXPECT_EQ(lose.continueButton->transform().localScale(), engine::Vector3::one());
    // The text is searched without a panel name, so a request from either result panel would be
    // found.
    EXPECT_FALSE(l.t.world->Logs().Contains("GetContinueOpenDelay")) << "no delay is asked for";
}

TEST(ResultPanelsTest, ContinueBlocksTheOffersAndThePanelAndLeavesForTheMainMenuOnUnscaledTime) {
    ResultWorld w([](PanelsWorld& w) {
        w.standIns.analytics->Set("rc_interstitial_on_level_end_cap_values_json",
                                  R"({"Interstitial_cap_on_fail_home_return_enabled": true})");
    });
    w.Economy(3, 0.1f);
    auto& lose = *w.panels.lose;
    lose.Appear();
    EXPECT_TRUE(w.t.world->Logs().Contains("[LosePanel] GetContinueOpenDelay: 2.8"));
    // Passes the 2.8 s default delay before time is frozen, so from the tap onwards only the way
    // out to the menu is measured.
    w.Seconds(3.2);
    engine::Time::timeScale(0.0f);
    const float tapped = w.Now();
    ASSERT_TRUE(lose.continueButton->Tap());
    EXPECT_TRUE(w.panels.offerController->blockInGameOfferPanel);
    EXPECT_TRUE(lose.blockRaycast->activeSelf());
    EXPECT_FALSE(lose.continueButton->Tap()) << "the blocker takes every further tap";
    EXPECT_FALSE(lose.rewardedButton->Tap());
    // The first tap alone leads to an interstitial, and its placement names the lose panel's
    // button rather than the end of a wave.
    EXPECT_EQ(w.Shows(AdKind::Interstitial), 1u);
    EXPECT_EQ(w.LastInterstitialPlacement(), "LosePanel_ContinueButton");
    w.Seconds(2.3);
    ASSERT_EQ(w.Count(E::GoToMainMenu), 1);
    // The main menu is due 2.15 s after the tap, within the 2.3 s waited. As timeScale is 0 all
    // the while, a delay on scaled time would never end.
    EXPECT_NEAR(w.Last(E::GoToMainMenu) - tapped, 2.15f, 0.02f);
}

}  // namespace
