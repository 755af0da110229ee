/*
 * Plays main-menu visits against a real event bus and saved preferences, and compares the order in
 * which popups, main panels and the end event appear. The fixture builds the panels once per test
 * and shares one log between them; Enter makes a new queue on the same panels, and Visit also
 * closes each popup as it comes. Preferences carry over from visit to visit, so many expectations
 * depend on the offer counter and index that earlier visits left behind. Remote values and
 * tutorials have to be set up before Enter, because Initialize reads them.
 */
#include "game/ui/mainmenu/MainMenuQueueManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Preferences.h"
#include "game/framework/DataManager.h"
#include "game/framework/data/CharacterUpgradeDataContainer.h"
#include "game/framework/data/OnBoardingDataContainer.h"
#include "game/framework/data/RcKeyContainer.h"
#include "game/framework/data/ThemeDataContainer.h"
#include "game/framework/testing/TestRegistry.h"
#include "game/liveops/RemoteConfigManager.h"
#include "game/ui/UiPrefabs.h"
#include "game/ui/mainmenu/MainMenuMainPanel.h"
#include "game/ui/mainmenu/MainMenuPrefabs.h"
#include "game/ui/mainmenu/MmNavBar.h"
#include "game/ui/mainmenu/MmRateUsPanel.h"
#include "game/ui/mainmenu/testing/MenuThemes.h"
#include "game/ui/tutorial/MainMenuTutorialManager.h"
#include "game/ui/tutorial/TutorialBase.h"
#include "platform/remoteconfig/ScriptedRemoteConfigService.h"

namespace {

namespace QR = Game::Scripts::QuarryRaiders;
namespace MM = QR::UI::MainMenu;
namespace prefab = QR::UI::prefab;
namespace FS = QR::FightSystem;
using Log = std::vector<std::string>;
using engine::PlayerPrefs;

// A popup or main panel that writes its appearances into a shared log.
class LogPanel : public PanelManager {
public:
    Log* log = nullptr;
    void Appear(const EventArgsPtr& args) override {
        // Logged before the base call, so whatever that call sets off is written after the name.
        log->push_back(gameObject()->name);
        PanelManager::Appear(args);
    }
};

// A main-menu tutorial that only records its start; due at the level its
// onboarding row names (TutorialAt).
class TestTutorial : public QR::Tutorial::TutorialBase {
public:
    Log* log = nullptr;
    void TutorialStart() override { log->push_back("tutorial"); }
};

// By default no daily reward is due, no remote config manager is registered and no tutorial
// exists. A test switches on just the conditions it needs, and the queue falls back to its
// built-in offer limit of 1 and rate levels 4, 17 and 25.
class QueueTest : public ::testing::Test {
protected:
    QueueTest() {
        data = t.Make<DataManager>("Data");
        t.registry->dataManager = data;
        data->themeDataContainer = MM::fixtures::TwoMaps();
        data->onBoardingDataContainer = std::make_shared<OnBoardingDataContainer>();
        data->characterUpgradeDataContainer = std::make_shared<CharacterUpgradeDataContainer>();
        // One upgrade price of 100, which the heroes panel test meets exactly with 100 of
        // Currency1 and misses with 99.
        data->characterUpgradeDataContainer->baseUpgradeDataForEnemy.purchaseValues = {100};
        data->rcKeyContainer = std::make_shared<RcKeyContainer>();
        data->rcKeyContainer->keys = std::vector<RcKeyData>{
            {FS::RcKey::SpecialOfferShowIntervalLevel, "special_offer_show_interval_level", ""},
            {FS::RcKey::RateScreen, "rate_screen", ""}};
        PlayerPrefs::SetString("DailyRewardTimer", "99999999999");  // not due unless a test says so
        // The end event goes into the same log as the popups, so a test can see that it came after
        // the last one and how often it came.
        t.Bus().Register(EventTypes::MainMenuQueueEnded,
                         EventHandler::Function([this](const EventArgsPtr&) { log.push_back("ended"); }), false);

        dragon = Popup("Dragon");
        ghost = Popup("Ghost");
        skipIt = Popup("SkipIt");
        daily = Popup("Daily");
        rateUs = prefab::MakePanel<MM::MmRateUsPanel>("RateUs", nullptr);
        // The queue moves on only by PanelClose, so this is set on every popup it can show. The
        // pet and heroes panels made by Main do not get it.
        rateUs->panelCloseEvent = true;
        mapUnlocked = prefab::MakePanel<MM::MainMenuMapUnlocked>("MapUnlocked", nullptr);
        mapUnlocked->panelCloseEvent = true;
        bar = MM::BuildMmNavBar(nullptr);
        // These two are reached through the bar's buttons and not through the queue's panel map.
        // OpenPopup does not list them, so Visit logs them but leaves them open.
        bar->petButtonController->_mainMenuPetPanel = Main("Pet");
        bar->heroesButtonController->_mainMenuDeckPanel = Main("Heroes");
        tutorials = prefab::MakePanel<QR::Tutorial::MainMenuTutorialManager>("Tutorials", nullptr);
    }

    LogPanel* Popup(const std::string& name) {
        auto* panel = Main(name);
        panel->panelCloseEvent = true;
        return panel;
    }
    LogPanel* Main(const std::string& name) {
        auto* panel = prefab::MakePanel<LogPanel>(name, nullptr);
        panel->log = &log;
        return panel;
    }
    // An unset value and an empty one are different cases: nullopt leaves the key out, so the
    // caller's default text applies, while an empty string is a present but blank value. The
    // manager is registered before Enter so that the queue's Initialize finds it.
    void Remote(std::optional<std::string> rateScreen, std::optional<std::string> interval = std::nullopt) {
        auto service = std::make_shared<platform::remoteconfig::ScriptedRemoteConfigService>();
        if (rateScreen) service->Set("rate_screen", *rateScreen);
        if (interval) service->Set("special_offer_show_interval_level", *interval);
        auto* rc = t.Make<RemoteConfigManager>("RemoteConfig");
        rc->service = service;
        t.registry->remoteConfigManager = rc;
        rc->Initialize(true);
        ASSERT_TRUE(rc->IsReady);
    }
    // The onboarding row and the saved level get the same number, which makes the tutorial due on
    // the next Enter.
    void TutorialAt(int level) {
        data->onBoardingDataContainer->onBoardingData = {{level, FS::OnBoardingType::DailyTutorial}};
        PlayerPrefs::SetInt("Level", level);
    }
    void WithTutorial() {
        auto* tutorial = t.Make<TestTutorial>("Tutorial");
        tutorial->log = &log;
        tutorial->onBoardingType = FS::OnBoardingType::DailyTutorial;
        // One test starts this same object on four visits, so it must be able to run more than
        // once.
        tutorial->reUseAble = true;
        tutorials->tutorials = {tutorial};
    }
    // The popup that is open now, or null.
    PanelManager* OpenPopup() const {
        for (PanelManager* p : std::initializer_list<PanelManager*>{dragon, ghost, skipIt, daily, rateUs, mapUnlocked})
            if (p->gameObject()->activeSelf() && p->canvasGroup->interactable) return p;
        return nullptr;
    }
    // Starts a visit: a fresh queue as the main-menu scene has it.
    QR::MainMenuQueueManager& Enter() {
        // The old queue is destroyed and the world stepped before the next one is made. The new
        // object starts with an empty queue and a cleared offer flag, while preferences, popups
        // and the bar stay as they were.
        if (queue) engine::Destroy(queue->gameObject());
        t.world->Step();
        queue = t.Make<QR::MainMenuQueueManager>("Queue");
        queue->_mainMenuMapUnlocked = mapUnlocked;
        queue->mainMenuTutorialManager = tutorials;
        queue->specialOffer1Dragon = dragon;
        queue->_specialOffer2Ghost = ghost;
        queue->mainMenuDailyPanel = daily;
        queue->_specialOffer3SkipIt = skipIt;
        queue->_rateUsPanel = rateUs;
        queue->_mmNavBar = bar;
        // Cleared just before Initialize, because that call can already show the first popup or
        // raise the end event.
        log.clear();
        queue->Initialize();
        return *queue;
    }
    // A whole visit, the player closing each popup as it comes: what appeared, in order.
    Log Visit() {
        Enter();
        // The queue holds at most four popups: rate-us, daily, one offer and skip-ticket. The
        // bound keeps a popup that fails to close from looping forever.
        for (int i = 0; i < 10; ++i) {
            PanelManager* open = OpenPopup();
            if (!open) break;
            // The real popups do not log themselves; each appears only once the one before has closed.
            if (!dynamic_cast<LogPanel*>(open)) log.push_back(open->gameObject()->name);
            open->Disappear();
            t.world->StepSeconds(0.5f);
        }
        return log;
    }

    Game::Scripts::Framework::fixtures::TestRegistry t;
    DataManager* data = nullptr;
    LogPanel* dragon = nullptr;
    LogPanel* ghost = nullptr;
    LogPanel* skipIt = nullptr;
    LogPanel* daily = nullptr;
    MM::MmRateUsPanel* rateUs = nullptr;
    MM::MainMenuMapUnlocked* mapUnlocked = nullptr;
    MM::MmNavBar* bar = nullptr;
    QR::Tutorial::MainMenuTutorialManager* tutorials = nullptr;
    QR::MainMenuQueueManager* queue = nullptr;
    Log log;
};

// The counter starts at 0 with limit 1, so visit one only raises it to 1 and visit two resets it
// and shows the dragon, leaving index 1. Visit four shows the ghost and puts the index back to 0,
// and with level 4 and four tickets both skip-ticket limits are just met.
TEST_F(QueueTest, OffersComeEverySecondVisitAlternatingAndTheSkipTicketOfferFollowsTheGhost) {
    PlayerPrefs::SetInt("Level", 4);
    PlayerPrefs::SetInt("Currency3", 4);
    EXPECT_EQ(Visit(), (Log{"ended"}));
    EXPECT_EQ(PlayerPrefs::GetInt("WaitingSpecialOfferLevel", -1), 1);
    EXPECT_EQ(Visit(), (Log{"Dragon", "ended"}));
    EXPECT_EQ(PlayerPrefs::GetInt("WaitingSpecialOfferLevel", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("LastLevelOfferShowedIndex", -1), 1);
    EXPECT_EQ(Visit(), (Log{"ended"}));
    EXPECT_EQ(Visit(), (Log{"Ghost", "SkipIt", "ended"}));

    // With five tickets, or below saved "Level" 4, the ghost offer comes alone.
    PlayerPrefs::SetInt("Currency3", 5);
    // These two visits use up the waiting visit and the dragon, so the checked pair below is again
    // a waiting visit and the ghost.
    Visit();
    Visit();
    EXPECT_EQ(Visit(), (Log{"ended"}));
    EXPECT_EQ(Visit(), (Log{"Ghost", "ended"}));
    PlayerPrefs::SetInt("Currency3", 0);
    PlayerPrefs::SetInt("Level", 3);
    // At saved level 3 the next level, 4, is also a rate-us level. That popup comes on this
    // unchecked visit and is then remembered, so it does not disturb the two expectations below.
    Visit();
    Visit();
    EXPECT_EQ(Visit(), (Log{"ended"}));
    EXPECT_EQ(Visit(), (Log{"Ghost", "ended"}));
}

TEST_F(QueueTest, WithNoAdsEveryOfferIsTheDragonAndTheIndexStays) {
    PlayerPrefs::SetInt("Level", 4);
    PlayerPrefs::SetInt("noAdsPurchased", 1);
    // With limit 0 the stored 0 is not below the limit, so the check succeeds each time and the
    // counter stays 0. The index is never flipped from 0 either, which is why the skip-ticket
    // offer follows the dragon on all three visits.
    Remote(std::nullopt, "0");  // an offer on every visit
    for (int visit = 0; visit < 3; ++visit) EXPECT_EQ(Visit(), (Log{"Dragon", "SkipIt", "ended"})) << visit;
    EXPECT_EQ(PlayerPrefs::GetInt("LastLevelOfferShowedIndex", 0), 0);
}

TEST_F(QueueTest, AReachedMapQueuesTheMapPopupAloneAndItsClaimPaysTheMapBefore) {
    PlayerPrefs::SetInt("Level", 3);  // rate-us would be due
    PlayerPrefs::SetString("DailyRewardTimer", "0");
    PlayerPrefs::SetInt("WaitingSpecialOfferLevel", 1);  // and an offer
    PlayerPrefs::SetInt("ThemeLevelCounter", 5);         // the second map's first level
    std::vector<std::pair<int, int>> earned;
    t.Bus().Register(EventTypes::CurrencyEarned, EventHandler::Function([&](const EventArgsPtr& args) {
                         const auto& c = ArgsAs<CurrencyArgs>(args);
                         earned.push_back({c.CurrencyId, c.ChangeValue});
                     }),
                     false);
    // Enter and not Visit, since the popup has to stay open for the claim.
    Enter();
    EXPECT_TRUE(log.empty());
    ASSERT_EQ(OpenPopup(), mapUnlocked);
    // The map popup left the queue before it appeared, and nothing was queued behind it although
    // rate-us, daily and an offer were all due.
    EXPECT_TRUE(queue->Queue().empty());
    // Still 1, because the map branch skips the offer check. That is why the dragon comes on the
    // very next visit at the end of this test.
    EXPECT_EQ(PlayerPrefs::GetInt("WaitingSpecialOfferLevel", -1), 1);

    mapUnlocked->ClaimButtonClicked();
    // The first map's amounts as the theme table prices them from the second map on.
    EXPECT_EQ(earned, (std::vector<std::pair<int, int>>{{1, 220}, {2, 20}}));
    EXPECT_EQ(PlayerPrefs::GetInt("ThemeUnlockRewardClaimed1", 0), 1);
    // The claim ends the queue, and its close ends it once more.
    EXPECT_EQ(log, (Log{"ended", "ended"}));
    // Paid once: the next visit runs the ordinary checks.
    EXPECT_EQ(Visit(), (Log{"RateUs", "Daily", "Dragon", "ended"}));
}

// The first visit only raises the offer counter, so the dragon joins on the second. Daily comes on
// all three visits, since closing the popup without a claim leaves the timer due. Rate-us is
// dropped on the second visit because the stored level 4 equals the next level.
TEST_F(QueueTest, RateUsComesFirstAtItsLevelOnceAndNotAfterRating) {
    PlayerPrefs::SetInt("Level", 3);
    PlayerPrefs::SetString("DailyRewardTimer", "0");
    EXPECT_EQ(Visit(), (Log{"RateUs", "Daily", "ended"}));
    EXPECT_EQ(PlayerPrefs::GetInt("LastCheckLevelRate", 0), 4);
    EXPECT_EQ(Visit(), (Log{"Daily", "Dragon", "ended"}));

    PlayerPrefs::SetInt("Level", 16);  // shown level 17, in the default text
    PlayerPrefs::SetInt("RateUSCompleted", 1);
    EXPECT_EQ(Visit(), (Log{"Daily", "ended"}));
}

TEST_F(QueueTest, TheRemoteRateListDecidesTheLevels) {
    // The level is the saved one, and the queue looks for the one after it. Unset text uses 4, 17
    // and 25, so saved 16 matches and 17 does not; blank text uses 4, 18 and 25, which turns those
    // two round. An empty list is not blank and matches nothing, and an unreadable entry is
    // dropped while its neighbours still count.
    struct Case {
        std::optional<std::string> remote;
        int level;
        bool rate;
    } cases[] = {
        {std::nullopt, 3, true}, {std::nullopt, 16, true}, {std::nullopt, 17, false},
        {"", 16, false},         {"", 17, true},           {"  ", 24, true},
        {"[]", 3, false},        {"[2, x, 9]", 8, true},   {"[2, x, 9]", 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "remote '" << c.remote.value_or("(unset)") << "' level " << c.level);
        Remote(c.remote);
        PlayerPrefs::SetInt("Level", c.level);
        // Several cases share a level, and a level remembered from an earlier case would suppress
        // the popup in a later one.
        PlayerPrefs::SetInt("LastCheckLevelRate", 0);
        PlayerPrefs::SetInt("WaitingSpecialOfferLevel", 0);  // no offer on this visit
        const Log shown = Visit();
        // Rate-us is queued ahead of the other popups, so looking at the first entry is enough.
        EXPECT_EQ(!shown.empty() && shown.front() == "RateUs", c.rate);
    }
}

// The first visit also raises the offer counter to 1, so at level 2 the dragon follows the daily
// popup.
TEST_F(QueueTest, SavedLevelOneGetsNoDailyPopupEvenWhenItIsDue) {
    PlayerPrefs::SetInt("Level", 1);
    PlayerPrefs::SetString("DailyRewardTimer", "0");
    EXPECT_EQ(Visit(), (Log{"ended"}));
    PlayerPrefs::SetInt("Level", 2);
    EXPECT_EQ(Visit(), (Log{"Daily", "Dragon", "ended"}));
}

TEST_F(QueueTest, ATutorialGoesFirstAndFromLevelTwoTheQueueWaitsForTheHomePanelOrAClose) {
    WithTutorial();
    PlayerPrefs::SetString("DailyRewardTimer", "0");
    PlayerPrefs::SetInt("Currency2", 100);  // an egg would wait
    PlayerPrefs::SetInt("Currency1", 100);  // and an upgrade
    // Below saved level 2 the queue registers for neither event, so raising both changes nothing
    // and not even the end event comes.
    for (int level : {0, 1}) {
        TutorialAt(level);
        Enter();
        t.Bus().InvokeEvent(EventTypes::MainMenuHomePanelOpen);
        t.Bus().InvokeEvent(EventTypes::PanelClose);
        EXPECT_EQ(log, (Log{"tutorial"})) << level;
        EXPECT_EQ(OpenPopup(), nullptr);
    }

    for (EventTypes start : {EventTypes::MainMenuHomePanelOpen, EventTypes::PanelClose}) {
        TutorialAt(4);
        // The previous round left the counter at 1, which would add an offer after the daily
        // popup.
        PlayerPrefs::SetInt("WaitingSpecialOfferLevel", 0);
        Enter();
        EXPECT_EQ(log, (Log{"tutorial"}));
        EXPECT_EQ(OpenPopup(), nullptr);
        t.Bus().InvokeEvent(start);
        ASSERT_EQ(OpenPopup(), daily);
        // When the event is PanelClose, this second one already reaches the running queue and ends
        // it, so closing the daily popup adds nothing more. When it is the home-panel event, the
        // queue ignores it and the close below ends the queue. The log is the same either way.
        t.Bus().InvokeEvent(start);  // starts the queue once only
        daily->Disappear();
        EXPECT_EQ(log, (Log{"tutorial", "Daily", "ended"}));  // no pet or heroes panel
    }
}

// Pet and heroes are both due on the first visit, and only the pet panel opens because the queue
// tries it first. The offer counter goes back to 0 before each later visit, since otherwise the
// dragon would be queued.
TEST_F(QueueTest, AnEmptyQueueEndsAtOnceThenOpensThePetOrTheHeroesPanel) {
    PlayerPrefs::SetInt("Level", 4);
    PlayerPrefs::SetInt("Currency2", 65);
    PlayerPrefs::SetInt("Currency1", 100);
    EXPECT_EQ(Visit(), (Log{"ended", "Pet"}));

    PlayerPrefs::SetInt("Pet1CrackCompleted", 1);
    PlayerPrefs::SetInt("WaitingSpecialOfferLevel", 0);
    EXPECT_EQ(Visit(), (Log{"ended", "Heroes"}));

    PlayerPrefs::SetInt("Currency1", 99);
    PlayerPrefs::SetInt("WaitingSpecialOfferLevel", 0);
    EXPECT_EQ(Visit(), (Log{"ended"}));
}

// The visit's own check set the queue's flag, so ForceSpecialOpen returns before it reads or moves
// the counter. The log is cleared first so that only what this call shows could appear in it.
TEST_F(QueueTest, ForceSpecialOpenWorksOncePerSceneAndNeverAfterTheQueuesOwnCheck) {
    PlayerPrefs::SetInt("Level", 2);
    PlayerPrefs::SetInt("WaitingSpecialOfferLevel", 1);
    Visit();  // the queue's own check showed the dragon
    log.clear();
    queue->ForceSpecialOpen();
    EXPECT_TRUE(log.empty());
}

}  // namespace
