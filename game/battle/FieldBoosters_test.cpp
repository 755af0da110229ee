// Field boosters: the stock buttons (stock, plus mark, lock, presses only during
// waves) and the countdowns (readout, pause between waves, end action), also as
// the team booster manager starts them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/battle/BoosterButton.h"
#include "game/battle/BoosterTimer.h"
#include "game/battle/testing/BattleTestWorld.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/BoosterDataContainer.h"
#include "game/framework/data/OnBoardingDataContainer.h"
#include "game/liveops/testing/LocalizationTesting.h"

using namespace Game::Scripts::QuarryRaiders::FightSystem::fixtures;
using Game::Scripts::QuarryRaiders::BoosterButton;
using Game::Scripts::QuarryRaiders::BoosterTimerArea;
using Game::Scripts::QuarryRaiders::BoosterTimerObject;
using FS::BoosterType;

namespace {

// Builds a countdown with its own readout. The object is switched off before Initialize, so a test
// that finds it active knows that BoosterTimerStart switched it on.
BoosterTimerObject* MakeTimer(BoosterType type) {
    auto* go = engine::GameObject::Create("Timer");
    auto* timer = go->AddComponent<BoosterTimerObject>();
    timer->boosterType = type;
    timer->timerText = go->AddComponent<engine::Text>();
    go->SetActive(false);
    timer->Initialize();
    return timer;
}

// Every text the countdown shows while `seconds` of game time pass, each once, in order.
std::vector<std::string> Readings(BattleTestWorld& w, BoosterTimerObject& timer, float seconds) {
    // The text before the first frame counts as a reading, so the starting value is not lost.
    std::vector<std::string> seen{timer.timerText->text};
    // Assumes 60 frames to a game second and looks at the text after each one; 30.2 s are 1812
    // frames.
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
        w.engine.StepFrames(1);
        if (timer.timerText->text != seen.back()) seen.push_back(timer.timerText->text);
    }
    return seen;
}

void Raise(BattleTestWorld& w, EventTypes type) { w.main->eventManager->InvokeEvent(type); }

}  // namespace

// The list of readings proves that no second is skipped or shown twice in a row, and the counter
// proves that the end action runs once.
TEST(BoosterTimerTest, CountsDownInWholeSecondsAndEndsOnce) {
    BattleTestWorld w;
    auto* timer = MakeTimer(BoosterType::ShieldBooster);
    int ended = 0;
    timer->BoosterTimerStart(30, [&] { ++ended; });
    EXPECT_TRUE(timer->gameObject()->activeSelf());
    EXPECT_TRUE(timer->active);

    std::vector<std::string> expected;
    // Seconds below ten get a leading zero, hence two loops: 0:30 down to 0:10, then 0:09 down to
    // 0:00, 31 readings in all.
    for (int s = 30; s >= 10; --s) expected.push_back("0:" + std::to_string(s));
    for (int s = 9; s >= 0; --s) expected.push_back("0:0" + std::to_string(s));
    // Runs 0.2 s past the end, which leaves room for a second call of the end action to show up.
    EXPECT_EQ(Readings(w, *timer, 30.2f), expected);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(timer->active);
    EXPECT_FALSE(timer->gameObject()->activeSelf());
}

TEST(BoosterTimerTest, FreezesBetweenWavesAndGoesOnAtTheNextWave) {
    BattleTestWorld w;
    auto* timer = MakeTimer(BoosterType::TurretBooster);
    int ended = 0;
    timer->BoosterTimerStart(30, [&] { ++ended; });
    w.engine.StepSeconds(17.6);  // 12.4 s left
    Raise(w, EventTypes::WaveStoped);
    // Part seconds round up, so 12.4 s left reads 0:13.
    EXPECT_EQ(timer->timerText->text, "0:13");
    // Longer than the time left: a countdown that ran on between waves would end here.
    w.engine.StepSeconds(20);
    EXPECT_EQ(timer->timerText->text, "0:13");
    EXPECT_EQ(ended, 0);

    Raise(w, EventTypes::WaveStarted);
    // Takes the 12.4 s down to 0.2 s, so the end action must still be waiting; the next 0.3 s
    // passes the end. Together they show that the pause cost no time.
    w.engine.StepSeconds(12.2);
    EXPECT_EQ(ended, 0);
    w.engine.StepSeconds(0.3);
    EXPECT_EQ(ended, 1);
}

// Follows a booster from the use request to its end. Two countdowns of different types are on
// offer, so the test also shows that the manager picks by type.
TEST(BoosterTimerTest, TheManagerStartsTheCountdownOfItsTypeAtHalfTimeWhenRewarded) {
    BattleTestWorld w;
    auto* area = engine::GameObject::Create("Timers")->AddComponent<BoosterTimerArea>();
    auto* shield = MakeTimer(BoosterType::ShieldBooster);
    auto* turret = MakeTimer(BoosterType::TurretBooster);
    area->boosterTimerObjects = {shield, turret};
    w.boosters()._boosterTimerArea = area;
    auto table = std::make_shared<BoosterDataContainer>();
    BoosterData row;
    row.boosterType = BoosterType::TurretBooster;
    row.boosterTime = 20;
    table->boosterData = {row};
    table->Initialize();
    w.data->boosterDataContainer = table;
    // One booster in stock, so that the request is not made with an empty stock.
    engine::PlayerPrefs::SetInt(PrefKeys::BoosterAmount(BoosterType::TurretBooster), 1);

    // The second argument marks the use as rewarded, which halves the table's 20 s to the 0:10
    // expected below.
    w.main->eventManager->InvokeEvent(EventTypes::BoosterUseRequest,
                                      std::make_shared<BoosterArgs>(BoosterType::TurretBooster, true));
    EXPECT_EQ(turret->timerText->text, "0:10");
    EXPECT_TRUE(turret->gameObject()->activeSelf());
    EXPECT_FALSE(shield->gameObject()->activeSelf());
    w.engine.StepSeconds(10.1);
    EXPECT_FALSE(w.boosters().GetBoosterActive(BoosterType::TurretBooster)) << "the countdown's end ends the booster";
    EXPECT_FALSE(turret->gameObject()->activeSelf());
}

namespace {

// A battle world with one shield button, its unlock rule and a record of the requests it sends.
// Tests set the stock or level first and then call Initialize on the button themselves. The
// recorder holds this object's address, so a ButtonWorld must stay where it was built.
struct ButtonWorld {
    BattleTestWorld w;
    // A one-word translation, which lets a test tell a localized label from the plain key.
    Game::Scripts::SDK::Localization::fixtures::Localization l10n =
        Game::Scripts::SDK::Localization::fixtures::Install({{"Level", "Seviye"}});
    BoosterButton* booster = nullptr;
    std::vector<BoosterType> requests;
    EventHandler recorder = EventHandler::Function([this](const EventArgsPtr& a) {
        requests.push_back(ArgsAs<BoosterArgs>(a).BoosterType);
    });

    // The shield unlocks at stored level `unlockLevel`.
    explicit ButtonWorld(int unlockLevel = 0) {
        // Uses the engine of w, which exists by now because w is declared first.
        l10n.Start(w.engine);
        auto onBoarding = std::make_shared<OnBoardingDataContainer>();
        OnBoardingData unlock;
        unlock.onBoardingType = FS::OnBoardingType::ShieldBooster;
        unlock.targetLevel = unlockLevel;
        // The booster's table row below names the same onboarding type, and that links the shield
        // to this unlock level.
        onBoarding->onBoardingData = {unlock};
        w.data->onBoardingDataContainer = onBoarding;
        auto table = std::make_shared<BoosterDataContainer>();
        BoosterData row;
        row.boosterType = BoosterType::ShieldBooster;
        row.onBoardingType = FS::OnBoardingType::ShieldBooster;
        table->boosterData = {row};
        table->Initialize();
        w.data->boosterDataContainer = table;
        // Registered before the button exists, so no request can be missed.
        w.main->eventManager->Register(EventTypes::BoosterUseRequest, recorder, false);

        auto* root = engine::GameObject::Create("ShieldButton");
        booster = root->AddComponent<BoosterButton>();
        booster->boosterType = BoosterType::ShieldBooster;
        // The button sits on a child object, so it can be hidden while the root and the lock stay
        // as they are.
        booster->boosterButton = engine::GameObject::Create("Button", &root->transform())->AddComponent<engine::Button>();
        booster->valueText = booster->boosterButton->gameObject()->AddComponent<engine::Text>();
        booster->plusObject = engine::GameObject::Create("Plus", &root->transform());
        booster->lockObject = engine::GameObject::Create("Lock", &root->transform());
        booster->unlockLevelText = booster->lockObject->AddComponent<engine::Text>();
    }
    // Writes only the preference; the button shows the new stock after Initialize or a
    // BoosterValueUpdate of its type.
    void Stock(int n) { engine::PlayerPrefs::SetInt(PrefKeys::BoosterAmount(BoosterType::ShieldBooster), n); }
    void Raise(EventTypes type, EventArgsPtr args = nullptr) { w.main->eventManager->InvokeEvent(type, args); }
};

}  // namespace

// With the default unlock level 0 the shield is open from the start, so only the stock decides
// what is shown.
TEST(BoosterButtonTest, ShowsTheStockAndRefreshesOnlyForItsOwnType) {
    ButtonWorld b;
    b.Stock(0);
    b.booster->Initialize();
    EXPECT_EQ(b.booster->valueText->text, "x0");
    EXPECT_TRUE(b.booster->plusObject->activeSelf());
    EXPECT_FALSE(b.booster->lockObject->activeSelf());
    EXPECT_TRUE(b.booster->boosterButton->gameObject()->activeSelf());

    b.Stock(2);
    // The stock is already 2, but news about another type must not refresh this button, so x0
    // stays until the shield's own update arrives.
    b.Raise(EventTypes::BoosterValueUpdate, std::make_shared<BoosterArgs>(BoosterType::TurretBooster, false));
    EXPECT_EQ(b.booster->valueText->text, "x0");
    b.Raise(EventTypes::BoosterValueUpdate, std::make_shared<BoosterArgs>(BoosterType::ShieldBooster, false));
    EXPECT_EQ(b.booster->valueText->text, "x2");
    // The plus mark belongs to an empty stock and goes away once there is something to use.
    EXPECT_FALSE(b.booster->plusObject->activeSelf());
}

TEST(BoosterButtonTest, PressesCountBeforeTheFirstWaveAndDuringWavesOnly) {
    ButtonWorld b;
    b.Stock(0);  // an empty stock still asks: the manager opens the purchase panels
    b.booster->Initialize();
    EXPECT_TRUE(b.booster->boosterButton->Tap());
    b.Raise(EventTypes::WaveStarted);
    EXPECT_TRUE(b.booster->boosterButton->Tap());
    b.Raise(EventTypes::WaveStoped);
    // The result of this tap is left open; what counts is that no third request is recorded.
    b.booster->boosterButton->Tap();
    EXPECT_EQ(b.requests, (std::vector<BoosterType>{BoosterType::ShieldBooster, BoosterType::ShieldBooster}));
}

// Checks both sides of the limit: stored level 3 is below the unlock level 4 and shows the lock,
// while 4 itself is enough to open the button.
TEST(BoosterButtonTest, ALockedBoosterShowsItsUnlockLevelInsteadOfTheButton) {
    ButtonWorld b(4);
    engine::PlayerPrefs::SetInt(PrefKeys::kLevel, 3);
    b.booster->Initialize();
    b.w.engine.StepFrames(3);
    EXPECT_TRUE(b.booster->lockObject->activeSelf());
    EXPECT_FALSE(b.booster->boosterButton->gameObject()->activeSelf());
    // The label shows the unlock level plus one, so a stored target of 4 reads as level 5.
    EXPECT_EQ(b.booster->unlockLevelText->text, "Seviye 5");

    engine::PlayerPrefs::SetInt(PrefKeys::kLevel, 4);
    // Changing the preference alone does not touch the button, so the lock is worked out again by
    // hand.
    b.booster->UpdateButton();
    EXPECT_FALSE(b.booster->lockObject->activeSelf());
    EXPECT_TRUE(b.booster->boosterButton->gameObject()->activeSelf());
}
