// The level's purchase panels: a booster bought for gems or granted for a
// rewarded advertisement, the shop over a paused booster panel, the offer
// controller's pause and block, the shop's own pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "game/battle/RewardController.h"
#include "game/battle/TeamBoosterManager.h"
#include "game/framework/ContentLoader.h"
#include "game/framework/IInitializable.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/BoosterDataContainer.h"
#include "game/liveops/testing/LiveOpsWorld.h"
#include "game/ui/BoosterBuyPanel.h"
#include "game/ui/IAPUIObject.h"
#include "game/ui/InGameOfferPanelController.h"
#include "game/ui/InGameOffers.h"
#include "game/ui/ShopPanel.h"

namespace {

namespace QR = Game::Scripts::QuarryRaiders;
using QR::FightSystem::BoosterType;
using QR::FightSystem::InGameOfferPanelType;
using platform::ads::AdKind;

// The live-operations managers, a team booster manager, the level's purchase
// panels started as the level starts them, and the game flow's answer to a
// pause (time scale 0 on OnPause, 1 on OnResume).
struct OffersWorld : Game::Scripts::SDK::fixtures::LiveOpsWorld {
    QR::FightSystem::TeamBoosterManager* boosters = nullptr;
    QR::UI::InGameOffers offers;
    int pauses = 0, resumes = 0;

    // The order matters: the level preference, the held advertisement load and the booster table
    // are in place before Start, so the managers find them when they come up. The pause listeners
    // follow, and the level's objects are started last, once the panels are wired to the booster
    // manager. Passing false makes a world in which no rewarded advertisement becomes ready.
    explicit OffersWorld(bool rewardedAdLoads = true) {
        Prefs().SetInt("Level", 5);
        if (!rewardedAdLoads)
            standIns.ads->loadAnswers[AdKind::Rewarded] = {platform::ads::ScriptedAdService::LoadAnswer::Hold};
        auto table = std::make_shared<BoosterDataContainer>();
        BoosterData turret;
        turret.boosterType = BoosterType::TurretBooster;
        turret.purchaseValue = 300;
        turret.boosterTime = 30;
        turret.boosterName = "BoosterTurretName";
        turret.boosterIcon = "icon_booster_turret";
        table->boosterData = {turret};
        table->Initialize();
        data->boosterDataContainer = table;
        Start();
        // The panels only raise events; these two listeners are what stops and restarts time here,
        // and they count so that a test can tell one pause from two.
        Bus().Register(EventTypes::OnPause, EventHandler::Function([this](const EventArgsPtr&) {
                           ++pauses;
                           engine::Time::timeScale(0);
                       }), false);
        Bus().Register(EventTypes::OnResume, EventHandler::Function([this](const EventArgsPtr&) {
                           ++resumes;
                           engine::Time::timeScale(1);
                       }), false);

        // The manager, the controller and the panels share this parent, so one search below it
        // finds what has to be started.
        auto* level = engine::GameObject::Create("Level");
        boosters = engine::GameObject::Create("Boosters", &level->transform())
                       ->AddComponent<QR::FightSystem::TeamBoosterManager>();
        boosters->InitTest();
        auto* controller = engine::GameObject::Create("InGameOfferPanelController", &level->transform())
                               ->AddComponent<QR::UI::InGameOfferPanelController>();
        // A default layout keeps these tests apart from the shipped shop content.
        offers = QR::UI::BuildInGameOffers(&level->transform(), QR::UI::ShopLayout{}, *controller);
        boosters->_boosterBuyPanel = offers.boosterBuyPanel;
        boosters->_boosterBuyPanelWithRewarded = offers.boosterBuyPanelWithRewarded;
        // The argument true includes inactive objects, which is needed because the panels are
        // built hidden.
        for (auto* start : level->GetComponentsInChildren<IInitializable>(true)) start->Initialize();
    }

    void Gems(int n) { Prefs().SetInt(PrefKeys::Currency(2), n); }
    int Stock() { return Prefs().GetInt(PrefKeys::BoosterAmount(BoosterType::TurretBooster)); }
    // Requests the turret booster as the level would. With none in stock the manager opens a buy
    // panel, and the flag decides which of the two; the half second lets the opening finish.
    void Ask(bool rewardedPanelAllowed) {
        boosters->boosterBuyRewardedEnabled = rewardedPanelAllowed;
        Bus().InvokeEvent(EventTypes::BoosterUseRequest, std::make_shared<BoosterArgs>(BoosterType::TurretBooster, false));
        Seconds(0.5);
    }
    // Two returns let each panel pointer convert to the common base by itself.
    QR::UI::BoosterPanelBase* Panel(bool rewarded) {
        if (rewarded) return offers.boosterBuyPanelWithRewarded;
        return offers.boosterBuyPanel;
    }
    // Reads the panel's own active flag. A panel counts as shown right after Appear, while hiding
    // takes time, so the tests let half a second pass before they expect a closed panel to be
    // gone.
    static bool Shown(const PanelManager* panel) { return panel->gameObject()->activeSelf(); }
};

}  // namespace

// The balance equals the price, the lowest that still buys: 300 gems less 300 leave 0, and the
// stock goes from 0 to 1. Both panels must behave alike, and each pass has a new world, so the
// counters start at zero.
TEST(BoosterBuyPanelTest, ABoosterBoughtForItsPriceGoesIntoTheStockAndTheLevelGoesOn) {
    for (bool rewardedPanel : {false, true}) {
        SCOPED_TRACE(rewardedPanel ? "rewarded panel" : "plain panel");
        OffersWorld w;
        w.Gems(300);
        w.Ask(rewardedPanel);  // the manager opens the panel it chooses
        auto* panel = w.Panel(rewardedPanel);
        ASSERT_TRUE(OffersWorld::Shown(panel));
        EXPECT_EQ(panel->boosterPriceText->text, "300");
        EXPECT_EQ(engine::Time::timeScale(), 0);
        ASSERT_TRUE(w.standIns.analytics->Last("booster_add_panel_open"));

        ASSERT_TRUE(panel->buyButton->Tap());
        w.Seconds(0.5);
        EXPECT_EQ(w.Prefs().GetInt(PrefKeys::Currency(2)), 0);
        EXPECT_EQ(w.Stock(), 1);
        EXPECT_FALSE(w.boosters->GetBoosterActive(BoosterType::TurretBooster)) << "a bought booster is not started";
        EXPECT_FALSE(OffersWorld::Shown(panel));
        EXPECT_EQ(engine::Time::timeScale(), 1);
        EXPECT_EQ(std::pair(w.pauses, w.resumes), std::pair(1, 1));
        ASSERT_TRUE(w.standIns.analytics->Last("booster_purchase"));
    }
}

// One gem short of the price, 299 against 300. The booster panel has already stopped time when the
// shop opens, so closing the shop must not resume; the single resume belongs to the booster
// panel's own close.
TEST(BoosterBuyPanelTest, ShortOfGemsTheShopOpensOverThePanelAndOnlyThePanelsCloseResumes) {
    for (bool rewardedPanel : {false, true}) {
        SCOPED_TRACE(rewardedPanel ? "rewarded panel" : "plain panel");
        OffersWorld w;
        w.Gems(299);
        w.Ask(rewardedPanel);
        auto* panel = w.Panel(rewardedPanel);
        ASSERT_TRUE(panel->buyButton->Tap());
        w.Seconds(0.5);
        EXPECT_TRUE(OffersWorld::Shown(w.offers.shop));
        EXPECT_TRUE(OffersWorld::Shown(panel));
        // A refused purchase must leave both the gems and the stock as they were.
        EXPECT_EQ(w.Prefs().GetInt(PrefKeys::Currency(2)), 299);
        EXPECT_EQ(w.Stock(), 0);

        ASSERT_TRUE(w.offers.shop->closeButton->Tap());
        w.Seconds(0.5);
        EXPECT_FALSE(OffersWorld::Shown(w.offers.shop));
        EXPECT_EQ(engine::Time::timeScale(), 0) << "the booster panel still holds the level";
        ASSERT_TRUE(panel->closeButton->Tap());
        w.Seconds(0.5);
        EXPECT_EQ(engine::Time::timeScale(), 1);
        EXPECT_EQ(std::pair(w.pauses, w.resumes), std::pair(1, 1));
    }
}

// The turret runs for 30 s, so a rewarded grant gives 15 s. The checks sit on both sides of that:
// 0.5 + 14.2 = 14.7 s after the grant it still runs, and another 0.5 s makes 15.2 s, when it is
// over.
TEST(BoosterBuyPanelTest, ARewardedGrantStartsTheBoosterAtHalfItsTimeOncePerOpening) {
    OffersWorld w;
    w.Ask(true);
    auto* panel = w.offers.boosterBuyPanelWithRewarded;
    ASSERT_TRUE(OffersWorld::Shown(panel));
    // With no tickets held, the advertisement button is the one on offer.
    EXPECT_TRUE(panel->rewardedButton->gameObject()->activeSelf());
    EXPECT_FALSE(panel->rewardedButton2->gameObject()->activeSelf());

    ASSERT_TRUE(panel->rewardedButton->Tap());
    // The result of this second tap is not checked; what counts is the number of advertisements
    // started.
    panel->rewardedButton->Tap();
    EXPECT_EQ(w.standIns.ads->shows[AdKind::Rewarded].size(), 1u) << "two taps start one advertisement";
    EXPECT_EQ(w.Stock(), 0);
    // The reward arrives while the advertisement is still up, and hiding it afterwards must not
    // grant a second time: the count below stays at 1.
    w.standIns.ads->GrantReward();
    w.standIns.ads->Hide(AdKind::Rewarded);
    EXPECT_EQ(w.boosters->boosterRewardedButtonWatchedCount, 1);
    EXPECT_EQ(w.Stock(), 0) << "granted into the stock and used from it at once";
    EXPECT_TRUE(w.boosters->GetBoosterActive(BoosterType::TurretBooster));
    w.Seconds(0.5);
    EXPECT_FALSE(OffersWorld::Shown(panel));
    EXPECT_EQ(std::pair(w.pauses, w.resumes), std::pair(1, 1));
    EXPECT_EQ(engine::Time::timeScale(), 1);
    w.Seconds(14.2);
    EXPECT_TRUE(w.boosters->GetBoosterActive(BoosterType::TurretBooster));
    w.Seconds(0.5);
    EXPECT_FALSE(w.boosters->GetBoosterActive(BoosterType::TurretBooster)) << "half of 30 s";
}

// Currency 3 holds the tickets here. One ticket shows the ticket button and none shows the
// advertisement button, and the swap follows the event even though the panel has not been opened.
TEST(BoosterBuyPanelTest, RewardedFacesFollowTheTicketsAndNoAdMeansNoGrant) {
    OffersWorld w;
    auto* panel = w.offers.boosterBuyPanelWithRewarded;
    w.Prefs().SetInt(PrefKeys::Currency(3), 1);
    w.Bus().InvokeEvent(EventTypes::RewardedTicketUpdate);
    EXPECT_TRUE(panel->rewardedButton2->gameObject()->activeSelf());
    EXPECT_FALSE(panel->rewardedButton->gameObject()->activeSelf());

    w.Prefs().SetInt(PrefKeys::Currency(3), 0);
    w.Bus().InvokeEvent(EventTypes::RewardedTicketUpdate);
    EXPECT_TRUE(panel->rewardedButton->gameObject()->activeSelf());
    EXPECT_FALSE(panel->rewardedButton2->gameObject()->activeSelf());

    // The load is held in this world, so the tap is accepted but no advertisement can run. Nothing
    // is counted as watched, and the player keeps the panel with its other choices.
    OffersWorld noAd(false);
    ASSERT_FALSE(noAd.rewarded->IsReady());
    noAd.Ask(true);
    ASSERT_TRUE(noAd.offers.boosterBuyPanelWithRewarded->rewardedButton->Tap());
    noAd.Seconds(0.5);
    EXPECT_EQ(noAd.boosters->boosterRewardedButtonWatchedCount, 0);
    EXPECT_TRUE(OffersWorld::Shown(noAd.offers.boosterBuyPanelWithRewarded)) << "the panel stays open";
}

// Follows one pause through two offers: the first opening stops time, the second finds it stopped
// and adds no pause, and closing the shop gives the one resume.
TEST(InGameOfferPanelControllerTest, PausesOnlyARunningLevelAndOpensNothingOnceBlocked) {
    OffersWorld w;
    auto* controller = w.offers.controller;
    controller->OpenOfferPanel(InGameOfferPanelType::SkipTicket);
    EXPECT_TRUE(OffersWorld::Shown(w.offers.skipTicketOffer));
    EXPECT_TRUE(controller->timePaused);
    // Opening the shop replaces the offer; the level is paused already.
    controller->OpenOfferPanel(InGameOfferPanelType::Shop);
    w.Seconds(0.5);
    EXPECT_FALSE(OffersWorld::Shown(w.offers.skipTicketOffer));
    EXPECT_TRUE(OffersWorld::Shown(w.offers.shop));
    EXPECT_EQ(w.pauses, 1);
    ASSERT_TRUE(w.offers.shop->closeButton->Tap());
    // Checked without waiting, since the resume is raised during the tap and not when the panel
    // has finished hiding.
    EXPECT_EQ(std::pair(w.pauses, w.resumes), std::pair(1, 1));
    controller->CloseOfferPanel();
    EXPECT_EQ(w.resumes, 1) << "a second close resumes nothing";

    controller->blockInGameOfferPanel = true;
    // Lets the shop closed above finish hiding; otherwise the check below could find it still
    // shown from before.
    w.Seconds(0.5);
    controller->OpenOfferPanel(InGameOfferPanelType::Shop);
    EXPECT_FALSE(OffersWorld::Shown(w.offers.shop));
    EXPECT_EQ(w.pauses, 1);
}

// Here the shop stops time itself, without the controller's OpenOfferPanel. The later direct call
// to CloseButtonClicked stands for a second close while the panel is on its way out, and it must
// not raise another resume.
TEST(ShopPanelTest, OpenedOverARunningLevelItPausesOnceAndResumesOnceOnClose) {
    OffersWorld w;
    auto* shop = w.offers.shop;
    shop->OpenWithStopTime();
    EXPECT_EQ(w.pauses, 1);
    ASSERT_TRUE(w.standIns.analytics->Last("shop_panel_open"));
    ASSERT_TRUE(shop->closeButton->Tap());
    EXPECT_EQ(w.resumes, 1);
    shop->CloseButtonClicked();
    EXPECT_EQ(std::pair(w.pauses, w.resumes), std::pair(1, 1));
    w.Seconds(0.5);
    EXPECT_FALSE(OffersWorld::Shown(shop));
}

// The main menu's navigation bar as the shop sees it.
class HomeBar : public engine::Component, public QR::UI::MainMenu::IMmNavBar {
public:
    // Counts the calls, so the test can see that one close leads home exactly once.
    int homes = 0;
    void ActiveHomeButton() override { ++homes; }
};

// The last argument of BuildShopPanel, true here and false for the level's shop, selects the main
// menu's copy. Its close must go to the navigation bar and raise neither pause nor resume.
TEST(ShopPanelTest, TheMainMenusCopyLeadsHomeThroughTheBarAndLeavesTheLevelsTimeAlone) {
    OffersWorld w;
    // Nothing here hands the bar to the shop, so it has to exist before the shop is used.
    auto* bar = w.t.Make<HomeBar>("NavBar");
    auto* menu = engine::GameObject::Create("MainMenu");
    auto* shop = QR::UI::BuildShopPanel(&menu->transform(), QR::UI::ShippedShopLayout(::detail::DefaultContentDir()), true);
    EXPECT_FALSE(OffersWorld::Shown(shop));
    // This shop is outside the level's tree, so the world's constructor did not start it.
    shop->Initialize();
    shop->Appear();
    w.Seconds(0.5);
    ASSERT_TRUE(shop->closeButton->Tap());
    EXPECT_EQ(bar->homes, 1);
    EXPECT_EQ(std::pair(w.pauses, w.resumes), std::pair(0, 0));
    EXPECT_FALSE(w.offers.controller->timePaused);
    // One product object is expected for each entry of the shipped layout, counting inactive ones
    // too.
    EXPECT_EQ(shop->GetComponentsInChildren<IAPUIObject>(true).size(),
              QR::UI::ShippedShopLayout(::detail::DefaultContentDir()).shopProducts.size());
}

// Checks two shipped content files against each other, so a button added to the layout needs a row
// with a product id in the product table, and its no-ads mark must agree with that row. A plain
// engine is enough, as no panel is built.
TEST(ShopLayoutTest, EveryShippedShopButtonSellsAProductOfTheProductTable) {
    engine::Engine world;
    const auto dir = ::detail::DefaultContentDir();
    const auto layout = QR::UI::ShippedShopLayout(dir);
    auto products = IAPDatas::FromJson(::detail::ReadJsonFile(dir / "iap.json"));
    products->Initialize();
    // Empty lists would let the loop below pass without checking anything.
    ASSERT_FALSE(layout.shopProducts.empty());
    ASSERT_FALSE(layout.skipTicketProducts.empty());
    for (const auto* list : {&layout.shopProducts, &layout.skipTicketProducts})
        for (const auto& p : *list) {
            const auto* row = products->GetIAPObject(p.type);
            // Stops the test here, because the lines below read through the pointer.
            ASSERT_NE(row, nullptr) << base::EnumName(p.type);
            EXPECT_FALSE(row->GetProductID().empty()) << base::EnumName(p.type);
            EXPECT_EQ(p.noAds, row->noAds) << base::EnumName(p.type) << ": the button goes when no-ads is owned";
        }
    EXPECT_GT(layout.dailyGiftMinutes, 0);
}

// Follows the gift through a whole cycle: ready on the first run, claimed for 50 gems, refused
// while the countdown runs, and ready again a day later. The indicator dot must agree with the
// gift, showing before the claim and gone after it.
TEST(ShopPanelTest, TheFirstRunsGiftIsReadyAndAClaimGivesFiftyGemsAndStartsItsCountdown) {
    OffersWorld w;
    w.t.registry->rewardController = w.t.Make<QR::RewardController>("Rewards");
    auto* dot = w.t.Make<QR::UI::MainMenu::ShopDailyIndicator>("ShopDot");
    // The dot is made outside the level's tree and is therefore started by hand.
    dot->Initialize();
    EXPECT_TRUE(dot->gameObject()->activeSelf());

    w.offers.shop->Appear();
    w.Seconds(0.5);
    auto* gift = w.offers.shop->shopDailyFreeItem;
    ASSERT_TRUE(gift->claimActive);
    EXPECT_TRUE(gift->claimText->gameObject()->activeSelf());
    EXPECT_FALSE(gift->timerText->gameObject()->activeSelf());
    EXPECT_EQ(gift->bgImage->sprite, gift->readySprite);

    ASSERT_TRUE(gift->claimButton->Tap());
    EXPECT_EQ(w.Prefs().GetInt(PrefKeys::Currency(2)), 50);
    EXPECT_FALSE(gift->claimActive);
    EXPECT_FALSE(dot->gameObject()->activeSelf());
    ASSERT_TRUE(w.standIns.analytics->Last("shop_panel_daily_reward_claimed"));
    // The countdown text is checked after a frame has run, while the claim's other effects are
    // expected at once.
    w.Frames(1);
    EXPECT_TRUE(gift->timerText->gameObject()->activeSelf());
    EXPECT_EQ(gift->timerText->text, "1g 00s 00d") << "a day to the next gift";
    gift->claimButton->Tap();
    EXPECT_EQ(w.Prefs().GetInt(PrefKeys::Currency(2)), 50) << "not ready again";

    // Moves the clock by 86400 s, the whole day shown above; the frames after it let the gift
    // notice that its time is up.
    w.standIns.clock->Advance(24 * 3600);
    w.Frames(2);
    EXPECT_TRUE(gift->claimActive) << "the countdown refreshes the gift when it is over";
}
