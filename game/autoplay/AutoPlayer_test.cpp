// The auto-player over a small hand-built screen: what it presses, in which
// order, and what it waits for; and what it reads off the display.
#include "game/autoplay/AutoPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "game/autoplay/LevelWatch.h"

namespace Game::AutoPlay {
namespace {

using engine::GameObject;

// The auto-player's rules find widgets by these patterns and compare prices by these numbers, so a
// change in matching or number reading changes what gets pressed.
TEST(AutoPlayReading, PathsTextsAndNumbers) {
    struct Case {
        const char* pattern;
        const char* path;
        bool matches;
    };
    for (const auto& c : std::vector<Case>{{"*/ContinueButton", "Level/LevelPanels/InGameWinPanel/ContinueButton", true},
                                          {"*/ContinueButton", "Level/ContinueButton/Label", false},
                                          {"*/Cards/Card*", "Level/P/Cards/Card0", true},
                                          {"*/Cards/Card*", "Level/P/Cards/Card0/AdBadge", true},
                                          {"*/Cards/Card?", "Level/P/Cards/Card0", false},
                                          {"PlayButton", "MainMenu/PlayButton", false},
                                          {"*PlayButton", "MainMenu/PlayButton", true},
                                          {"*a*b*c", "xaybzc", true},
                                          {"*a*b*c", "xaybz", false},
                                          {"", "", true}})
        EXPECT_EQ(PathMatches(c.pattern, c.path), c.matches) << c.pattern << " ~ " << c.path;

    EXPECT_EQ(PlainText("<sprite name=\"Gold\">40"), "40");
    EXPECT_EQ(PlainText("a < b"), "a < b");  // a lone bracket is text
    EXPECT_EQ(NumberIn("<sprite name=\"Gold\">40"), 40);
    EXPECT_EQ(NumberIn("(12/sec)"), 12);
    // A text without digits gives no number rather than zero. AffordableBuysWhen skips an offer
    // with no price, whereas a zero would pass as affordable with any gold.
    EXPECT_EQ(NumberIn("FREE"), std::nullopt);
    EXPECT_EQ(NumberIn("99999999999999999999999"), std::nullopt);  // no overflow into a small price
}

// A level screen: gold 25; a miner slot for 20 and a rewarded one; spawn
// cards for 10 and 30; a fading result panel.
class AutoPlayScreen : public ::testing::Test {
public:
    // Members are built in the order they are declared and destroyed in reverse. The engine
    // therefore exists before the objects below are made, and each later initializer may look up
    // or hang onto what an earlier one created.
    engine::Engine world;
    // The innermost call runs first, so this gives the path Level/InGameUI/InGamePanel. The names
    // matter: the rules' patterns and the expected press strings spell them out.
    GameObject* hud = Make("InGamePanel", &Make("InGameUI", &Make("Level")->transform())->transform());
    engine::Text* gold = Text(Make("GoldCounter", &hud->transform()), "<sprite name=\"Gold\">25");
    engine::Button* miner = Buy(Make("InGameMinerArea", &hud->transform()), "AddMinerButton", "Price", "<sprite name=\"Gold\">20");
    engine::Button* rewardedMiner = Buy(Make("ExtraMinerRewarded", &Find("InGameMinerArea")->transform()), "AddMinerButton",
                                        "Price", "FREE");
    // Has to stay above the two cards, since Card() hangs them under this object.
    GameObject* cards = Make("SpawnCards", &hud->transform());
    engine::Button* cheap = Card("CardBlueMelee", 10);
    engine::Button* dear = Card("CardBlueTank", 30);
    GameObject* result = Make("InGameWinPanel", &Find("Level")->transform());
    engine::CanvasGroup* resultFade = result->AddComponent<engine::CanvasGroup>();
    engine::Button* resultContinue = ButtonOn(Make("ContinueButton", &result->transform()));
    std::vector<std::string> presses;

    void SetUp() override {
        Make("AdMark", &rewardedMiner->transform());
        // Half faded, so Pressable refuses the continue button however long the panel has been up.
        // Tests that want it pressed raise the alpha to 1 first.
        resultFade->alpha(0.5f);
        Text(Make("KillCount", &result->transform()), "7");
        result->SetActive(false);
    }

    static GameObject* Make(const std::string& name, engine::Transform* parent = nullptr) {
        return GameObject::Create(name, parent);
    }
    static GameObject* Find(const std::string& name) { return GameObject::Find(name); }
    static engine::Text* Text(GameObject* object, const std::string& text) {
        auto* t = object->AddComponent<engine::Text>();
        t->text = text;
        return t;
    }
    static engine::Button* ButtonOn(GameObject* object) { return object->AddComponent<engine::Button>(); }
    static engine::Button* Buy(GameObject* parent, const std::string& name, const std::string& priceChild,
                               const std::string& price) {
        auto* object = Make(name, &parent->transform());
        Text(Make(priceChild, &object->transform()), price);
        return ButtonOn(object);
    }
    // The ring is a sibling of ActiveButton, not of the button itself, because SpawnCardCharged
    // climbs two levels from BuyButton before it looks for RechargeFill. A fill of 0 means
    // charged.
    engine::Button* Card(const std::string& name, int price) {
        auto* card = Make(name, &cards->transform());
        Make("RechargeFill", &card->transform())->AddComponent<engine::Image>()->fillAmount(0.0f);
        return Buy(Make("ActiveButton", &card->transform()), "BuyButton", "PriceText",
                   "<sprite name=\"Gold\">" + std::to_string(price));
    }
    // The name has to be one MakePolicy knows, "default" or "idle", as the result is dereferenced
    // unchecked. The callback holds the fixture and not the player, so it stays valid when the
    // player is returned. Tests call LookNow, which ignores the look interval, and move time
    // themselves.
    AutoPlayer Player(const char* policy) {
        AutoPlayer player(*MakePolicy(policy));
        player.onPress = [this](const std::string& rule, const std::string& path) { presses.push_back(rule + ": " + path); };
        return player;
    }
};

// Tapping changes neither gold nor prices here, so the test sets both by hand. With 25 gold the
// miner at 20 is bought, and its rule ends the look before the spawn cards are asked. With 15 the
// miner is too dear and the card at 10 goes. With 30 the miner wins again, although the card at 30
// is now affordable too. Buying passes `again`, which is why the same button may be pressed twice.
TEST_F(AutoPlayScreen, DefaultBuysWhatTheGoldCoversMinersFirstCheapestFirst) {
    auto player = Player("default");
    // Each look presses once; a tapped button keeps being affordable here, so
    // the recharge ring and the gold decide what comes next.
    player.LookNow();
    gold->text = "<sprite name=\"Gold\">15";
    player.LookNow();
    Find("CardBlueMelee")->transform().Find("RechargeFill")->gameObject()->GetComponent<engine::Image>()->fillAmount(0.5f);
    player.LookNow();  // the cheap card recharges, the dear one costs more than 15: nothing
    gold->text = "<sprite name=\"Gold\">30";
    player.LookNow();
    EXPECT_EQ(presses, (std::vector<std::string>{
                           "miners: Level/InGameUI/InGamePanel/InGameMinerArea/AddMinerButton",
                           "spawn cards: Level/InGameUI/InGamePanel/SpawnCards/CardBlueMelee/ActiveButton/BuyButton",
                           "miners: Level/InGameUI/InGamePanel/InGameMinerArea/AddMinerButton",
                       }));
    EXPECT_EQ(rewardedMiner->tapCount, 0) << "a slot paid with an advertisement is not the player's to buy";
}

// Covers the three conditions a continue button has to meet: its panel fully opaque, shown for at
// least 0.55 s, and not yet pressed since it came up.
TEST_F(AutoPlayScreen, IdleBuysNothingAndContinueWaitsForTheFadeAndASettledPanel) {
    auto player = Player("idle");
    result->SetActive(true);
    player.LookNow();
    world.StepSeconds(1.0);
    player.LookNow();  // shown long enough, but only half faded in
    EXPECT_EQ(resultContinue->tapCount, 0);
    resultFade->alpha(1.0f);
    player.LookNow();
    EXPECT_EQ(presses, (std::vector<std::string>{"continue: Level/InGameWinPanel/ContinueButton"}));
    EXPECT_EQ(miner->tapCount + cheap->tapCount + dear->tapCount, 0);

    // A panel shown again starts its wait again.
    player.LookNow();
    EXPECT_EQ(resultContinue->tapCount, 1) << "a panel is pressed once while it stays up";
    result->SetActive(false);
    // This look falls in the gap, so the view is refreshed once without the panel before it
    // returns.
    player.LookNow();
    // The pause keeps the old press strictly earlier than the new showing. PressedWhileShown
    // compares with >=, so a panel shown again at the very moment of its last press would still
    // count as pressed.
    world.StepSeconds(0.1);
    result->SetActive(true);
    player.LookNow();
    // The panel has now been up 0.3 s, short of 0.55. The next step makes it 0.6, and the press
    // recorded 0.7 s ago lies before this showing, so the button may be pressed again.
    world.StepSeconds(0.3);
    player.LookNow();
    EXPECT_EQ(resultContinue->tapCount, 1);
    world.StepSeconds(0.3);
    player.LookNow();
    EXPECT_EQ(resultContinue->tapCount, 2);
}

// A main-menu tutorial ends on the panel it led to, away from Play: the bar's
// home button, once nothing has been pressed for a moment, then Play.
TEST_F(AutoPlayScreen, PlayInTheMainMenuGoesHomeFirstFromAPanelLeftOpen) {
    auto* menu = Make("MainMenu");
    // The plus icon tells PlayWhenMenuIsClear that the popup queue has ended; without it the rule
    // does nothing.
    Make("ShopPlusButton", &Make("CurrencyBar", &menu->transform())->transform());
    auto* home = Make("MainMenuMainPanel", &menu->transform());
    ButtonOn(Make("PlayButton", &home->transform()));
    // Play is a child of the hidden home panel, so it can't be found until the bar's home button
    // shows that panel.
    home->SetActive(false);
    auto* shop = Make("ShopPanel", &menu->transform());
    auto* offer = Make("SpecialOffer1Dragon", &Make("Popups", &menu->transform())->transform());
    ButtonOn(Make("CloseButton", &offer->transform()))->onClick.Connect([offer] { offer->SetActive(false); });
    auto* bar = Make("MmNavBar", &menu->transform());
    ButtonOn(Make("HomeButtonTap", &Make("HomeButton", &bar->transform())->transform()))->onClick.Connect([shop, home] {
        shop->SetActive(false);
        home->SetActive(true);
    });
    auto player = Player("idle");
    // Traced by time: at 0 nothing has settled. At 0.6 the offer is closed, as its rule stands
    // before play. At 1.6 the last press is 1.0 s old, under the 1.5 s of quiet wanted. At 2.2 it
    // is 1.6 s old, so home is pressed. At 2.8 the home panel has been up 0.6 s and Play goes
    // through.
    player.LookNow();  // all of it just came up
    world.StepSeconds(0.6);
    player.LookNow();  // the offer's close
    world.StepSeconds(1.0);
    player.LookNow();  // too soon after it to leave the panel
    world.StepSeconds(0.6);
    player.LookNow();
    player.LookNow();  // the home panel has not settled
    world.StepSeconds(0.6);
    player.LookNow();
    // The press on the home button is reported under "play", because that rule calls GoHome
    // itself.
    EXPECT_EQ(presses, (std::vector<std::string>{"close offer: MainMenu/Popups/SpecialOffer1Dragon/CloseButton",
                                                 "play: MainMenu/MmNavBar/HomeButton/HomeButtonTap",
                                                 "play: MainMenu/MainMenuMainPanel/PlayButton"}));
}

TEST_F(AutoPlayScreen, AnOfferGivesItsFreeCardThenIsDeclinedUnlessItOffersToGoOn) {
    auto* panel = Make("InGameChestOfferPanel", &Find("Level")->transform());
    auto* cardsObject = Make("Cards", &panel->transform());
    std::vector<engine::Button*> offers;
    // Only the card with FreeFace may be picked. The faces match "OfferCard*" as well, but have no
    // button of their own.
    for (const char* face : {"GemFace", "FreeFace", "RewardedFace"}) {
        auto* card = Make("OfferCard" + std::to_string(offers.size()), &cardsObject->transform());
        Make(face, &card->transform());
        offers.push_back(ButtonOn(card));
    }
    auto* noThanks = ButtonOn(Make("NoThanksButton", &panel->transform()));
    auto* goOn = Make("ContinueButton", &panel->transform());
    auto* goOnButton = ButtonOn(goOn);
    // While this is hidden the offer can be declined; NoThanks skips a panel whose ContinueButton
    // is showing.
    goOn->SetActive(false);
    auto player = Player("idle");
    player.LookNow();
    world.StepSeconds(0.6);
    // The first look takes the free card. In the second that card counts as already pressed, so
    // the decline goes through. The third finds both pressed and does nothing.
    for (int look = 0; look < 3; ++look) player.LookNow();
    EXPECT_EQ(presses, (std::vector<std::string>{"free chest card: Level/InGameChestOfferPanel/Cards/OfferCard1",
                                                 "no thanks: Level/InGameChestOfferPanel/NoThanksButton"}));
    EXPECT_EQ(offers[0]->tapCount + offers[2]->tapCount, 0) << "gems and advertisements are not the player's to spend";

    // Every card claimed: the panel goes on by itself, so it is not declined.
    noThanks->tapCount = 0;
    goOn->SetActive(true);
    panel->SetActive(false);
    player.LookNow();
    world.StepSeconds(0.1);
    panel->SetActive(true);
    Make("Claimed", &offers[1]->transform());
    player.LookNow();
    world.StepSeconds(0.6);
    player.LookNow();
    // The look before pressed continue, whose rule comes first. This one is the real check on
    // declining: continue is used up and the free card is claimed, so NoThanks gets its turn and
    // has to hold back because ContinueButton is up.
    player.LookNow();
    EXPECT_EQ(goOnButton->tapCount, 1);
    EXPECT_EQ(noThanks->tapCount, 0);
}

TEST_F(AutoPlayScreen, ExtrasWaitForARunningWaveAndTakeOnlyWhatCostsNothing) {
    auto* top = Make("TopArea", &hud->transform());
    auto* wave = Text(Make("WaveProgressText", &top->transform()), "Wave 1/3");
    auto* enemies = Text(Make("ActiveEnemyText", &top->transform()), "0");
    auto* extras = Make("FieldExtrasHud", &hud->transform());
    auto* boosters = Make("BoosterButtons", &extras->transform());
    auto* turret = Buy(Make("TurretBoosterButton", &boosters->transform()), "Button", "StockText", "x1");
    auto* shield = Buy(Make("ShieldBoosterButton", &boosters->transform()), "Button", "StockText", "x0");
    // The name is derived, not free: StockedBooster cuts "Button" from "TurretBoosterButton" and
    // adds "Timer", then looks for that under BoosterTimerArea.
    auto* turretTimer = Make("TurretBoosterTimer", &Make("BoosterTimerArea", &extras->transform())->transform());
    turretTimer->SetActive(false);
    auto* slot = Make("SkillButton0", &Make("SkillButtons", &extras->transform())->transform());
    auto* holder = Make("Holder", &slot->transform());
    auto* skill = ButtonOn(Make("Button", &holder->transform()));
    // FreeSkill takes any "<" in the label as a currency or advertisement mark, so this offer is
    // passed over until the text becomes a bare skill name.
    auto* price = Text(Make("PriceText", &holder->transform()), "<sprite name=\"Gem\">15");
    auto* between = Make("WaveCompletedPanel", &Find("Level")->transform());
    between->SetActive(false);
    auto player = Player("idle");

    player.LookNow();  // no enemies yet: no wave runs
    enemies->text = "5";
    between->SetActive(true);
    player.LookNow();  // a panel is up
    EXPECT_TRUE(presses.empty());
    between->SetActive(false);
    // The wave's clock starts here, at the first look that sees it running, and the turret is
    // pressed at once since boosters need no settling time. Its stock text stays "x1", so in the
    // next look only the rule's record of used kinds stops a second press.
    player.LookNow();
    player.LookNow();  // each kind once a wave; none of the shield left
    world.StepSeconds(2.1);
    player.LookNow();  // the skill offer costs gems
    EXPECT_EQ(presses, (std::vector<std::string>{
                           "stocked booster: Level/InGameUI/InGamePanel/FieldExtrasHud/BoosterButtons/TurretBoosterButton/Button"}));

    // A free offer flies in: pressed once it has come to rest.
    slot->SetActive(false);
    player.LookNow();
    price->text = "Meteor";
    slot->SetActive(true);
    player.LookNow();
    // The offer has been up 1.0 s, under the 2.0 s a skill needs to settle; the following step
    // brings it to 2.1.
    world.StepSeconds(1.0);
    player.LookNow();
    EXPECT_EQ(skill->tapCount, 0) << "still flying in";
    world.StepSeconds(1.1);
    player.LookNow();
    EXPECT_EQ(skill->tapCount, 1);

    // The next wave: not while the turret from the last one still runs, and not
    // once the wave is a few seconds old.
    wave->text = "Wave 2/3";
    turretTimer->SetActive(true);
    // This look is needed although it presses nothing: it starts the second wave's clock. Without
    // it the clock would start at the next look, and the turret would be pressed then.
    player.LookNow();
    world.StepSeconds(4.5);
    // With the timer gone, the wave's age alone holds the turret back: 4.5 s is past the 4.0 s
    // limit.
    turretTimer->SetActive(false);
    player.LookNow();
    EXPECT_EQ(turret->tapCount, 1);
    EXPECT_EQ(shield->tapCount, 0);
    // A changed wave text resets both the clock and the used kinds, so the turret is available
    // again without any time passing.
    wave->text = "Wave 3/3";
    player.LookNow();
    EXPECT_EQ(turret->tapCount, 2) << "early in the third wave";
}

TEST_F(AutoPlayScreen, TheDoublingOfferComesBeforeContinueWhenAnAdvertisementWouldPlay) {
    auto* rewarded = ButtonOn(Make("RewardedButton", &result->transform()));
    auto* adFace = Make("AdIcon", &rewarded->transform());
    auto* ticketFace = Make("TicketIcon", &rewarded->transform());
    resultFade->alpha(1.0f);
    struct Case {
        bool adReady;
        bool ticket;
        const char* first;
    };
    for (const auto& c : std::vector<Case>{{true, false, "doubling offer: Level/InGameWinPanel/RewardedButton"},
                                          {false, false, "continue: Level/InGameWinPanel/ContinueButton"},
                                          {true, true, "continue: Level/InGameWinPanel/ContinueButton"}}) {
        adFace->SetActive(!c.ticket);
        ticketFace->SetActive(c.ticket);
        presses.clear();
        // A fresh player for each case starts with no recorded presses and a new view, so one case
        // can't block a button in the next.
        auto player = Player("idle");
        player.rewardedAdReady = [&] { return c.adReady; };
        result->SetActive(true);
        player.LookNow();
        world.StepSeconds(0.6);
        // The panel has been up 0.6 s, past the 0.55 needed, so both buttons could be pressed and
        // the order of the rules decides. A missing advertisement or a hidden AdIcon makes the
        // doubling rule step aside, and continue follows.
        player.LookNow();
        ASSERT_FALSE(presses.empty());
        EXPECT_EQ(presses.front(), c.first) << "ad ready " << c.adReady << ", ticket " << c.ticket;
        result->SetActive(false);
        world.StepSeconds(0.1);
    }
}

TEST_F(AutoPlayScreen, WatchReportsEachGameSecondAndOneOutcomePerResult) {
    auto* top = Make("TopArea", &hud->transform());
    Text(Make("LevelText", &top->transform()), "Level 4");
    Text(Make("HealthText", &top->transform()), "<sprite name=\"Heart\">3");
    LevelWatch watch;
    std::vector<std::string> seconds;
    std::vector<LevelOutcome> outcomes;
    watch.onSecond = [&](const HudTexts& hud, double) { seconds.push_back(hud.level + " " + hud.towerHealth + " " + hud.gold); };
    watch.onOutcome = [&](const LevelOutcome& o) { outcomes.push_back(o); };
    WidgetView view;
    // Times are handed in directly and the world's clock plays no part. 10.0 and 10.5 share a game
    // second, so these four looks are expected to give three reports.
    for (double t : {10.0, 10.5, 11.2, 12.9}) {
        view.Refresh(t);
        watch.Observe(view, t);
    }
    watch.Pressed(kWaveCardRule);
    watch.Pressed(kWaveCardRule);
    watch.Pressed(kSkillRule);
    auto* green = Text(Make("TotalGem1", &result->transform()), "<sprite name=\"Gem1\">125");
    // Sits one row deeper than the first total, so the watch has to find it at either depth.
    Text(Make("TotalGem2", &Make("TotalGem2Row", &result->transform())->transform()), "12");
    result->SetActive(true);
    for (double t : {13.5, 14.5}) {
        view.Refresh(t);
        watch.Observe(view, t);
        // Changed after the first look at the panel, so 13.5 sees 125 and 14.5 sees 250. The
        // outcome has to carry the later figure, which is why it can't be reported as soon as the
        // panel appears.
        green->text = "250";  // doubled on the panel
    }
    EXPECT_EQ(seconds, (std::vector<std::string>{"Level 4 3 25", "Level 4 3 25", "Level 4 3 25"}));
    EXPECT_TRUE(outcomes.empty()) << "reported once the panel is done with";
    EXPECT_EQ(watch.resultsShown(), 1);
    view.Refresh(15.0);
    watch.Observe(view, 15.0);
    engine::Destroy(Find("Level"));
    world.Step();
    view.Refresh(15.5);
    watch.Observe(view, 15.5);  // the level has left the screen
    watch.Flush();
    // Leaving the screen and flushing together must yield exactly one outcome. The assertion stops
    // the test here, as the lines below index the first element.
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].won);
    EXPECT_EQ(outcomes[0].kills, 7);
    EXPECT_EQ(outcomes[0].level, "Level 4");
    // Counted from the first look at 10.0 to the look that first shows the result, 13.5; the time
    // the panel then stays up is left out.
    EXPECT_DOUBLE_EQ(outcomes[0].gameSeconds, 3.5);
    EXPECT_EQ(outcomes[0].greenGems, 250);
    EXPECT_EQ(outcomes[0].purpleGems, 12);
    EXPECT_EQ(outcomes[0].Presses(kWaveCardRule), 2);
    EXPECT_EQ(outcomes[0].Presses(kSkillRule), 1);
    EXPECT_EQ(outcomes[0].Presses(kChestCardRule), 0);
    EXPECT_EQ(watch.levelsEnded(), 1);

}

// The view is not refreshed after the panel is destroyed, so its entries have to notice by
// themselves that their objects are gone. A text that can't be found reads as empty.
TEST_F(AutoPlayScreen, ALookKeptPastTheSceneSeesItsObjectsGone) {
    result->SetActive(true);
    WidgetView view;
    view.Refresh(1.0);
    engine::Destroy(result);
    world.Step();
    EXPECT_FALSE(view.Has("*/InGameWinPanel"));
    EXPECT_EQ(view.TextOf("*/KillCount"), "");
}

}  // namespace
}  // namespace Game::AutoPlay
