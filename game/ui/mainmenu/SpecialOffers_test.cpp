/*
 * Checks the offer countdown, the offer buttons and the daily reward dot against a scripted clock
 * and stored preferences. The fixture puts its own clock in place of the device's, so a test moves
 * time by hand and compares end times exactly. Countdown builds a timer on one fixed preference
 * key, so a second timer in the same test picks up whatever end the first one, or the test itself,
 * left there. The second test taps a button for each panel type and then drives the dot through
 * the event bus.
 */
#include "game/ui/mainmenu/SpecialOffers.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/Preferences.h"
#include "game/framework/testing/TestRegistry.h"
#include "game/ui/UiPrefabs.h"
#include "platform/Services.h"
#include "platform/clock/DeviceClock.h"

namespace {

namespace QR = Game::Scripts::QuarryRaiders;
namespace prefab = QR::UI::prefab;
using engine::PlayerPrefs;

class OffersTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the clock already exists when it is installed.
    OffersTest() { platform::Install<platform::clock::IDeviceClock>(clock); }

    QR::UI::UITimerControllerFake* Countdown() {
        auto* object = prefab::Make("Countdown", nullptr);
        // The object stays inactive while its fields are filled, so nothing that runs on
        // activation sees a timer without its key, length or text.
        object->SetActive(false);
        auto* timer = object->AddComponent<QR::UI::UITimerControllerFake>();
        timer->targetDataKey = "SpecialOffer1Timer";
        timer->targetTimeInMinutes = 60;
        timer->timerText = prefab::MakeText("TimerText", &object->transform());
        object->SetActive(true);
        timer->Initialize();
        return timer;
    }

    Game::Scripts::Framework::fixtures::TestRegistry t;
    std::shared_ptr<platform::clock::ScriptedDeviceClock> clock = std::make_shared<platform::clock::ScriptedDeviceClock>();
};

TEST_F(OffersTest, TheCountdownStartsOverWhenItRunsOutAndGoesOnFromItsStoredEnd) {
    const auto start = platform::clock::UnixNow();
    auto* timer = Countdown();
    // One second into a 60 minute period leaves 3599 seconds, shown as 59:59. The stored end is
    // the start plus 60 * 60 = 3600 seconds.
    t.world->StepSeconds(1.0);
    EXPECT_EQ(timer->timerText->text, "59:59");
    EXPECT_EQ(PlayerPrefs::GetString("SpecialOffer1Timer", ""), std::to_string(start + 3600));

    // With the second already stepped, 3599 more reach the end exactly. A full hour needs the
    // longer 01:00:00 form.
    clock->Advance(3599);
    t.world->Step();
    EXPECT_EQ(timer->timerText->text, "01:00:00") << "a new period at once, not 00:00";
    EXPECT_EQ(timer->targetTime, platform::clock::UnixNow() + 3600);

    // A stored end that passed while the game was closed starts a period from now.
    PlayerPrefs::SetString("SpecialOffer1Timer", std::to_string(platform::clock::UnixNow() - 50));
    // Shares the first timer's key, so it meets the end stored 50 seconds in the past.
    auto* later = Countdown();
    EXPECT_EQ(later->targetTime, platform::clock::UnixNow() + 3600);
    // Text that is no number counts like a passed end: a full period from now.
    PlayerPrefs::SetString("SpecialOffer1Timer", "not a time");
    EXPECT_EQ(Countdown()->targetTime, platform::clock::UnixNow() + 3600);
}

TEST_F(OffersTest, OfferButtonsOpenTheirOfferAndTheDailyDotFollowsItsTimer) {
    auto* dragon = prefab::MakePanel<QR::UI::SpecialOffer1Dragon>("Dragon", nullptr);
    auto* ghost = prefab::MakePanel<QR::UI::SpecialOffer2Ghost>("Ghost", nullptr);
    auto* skipIt = prefab::MakePanel<QR::UI::SpecialOffer3SkipIt>("SkipIt", nullptr);
    // The last row expects null, which equals none of the panels, so that type must leave all
    // three closed.
    struct Case {
        QR::FightSystem::PanelType type;
        PanelManager* opens;
    } cases[] = {{QR::FightSystem::PanelType::SpecialOfferPanel1, dragon},
                 {QR::FightSystem::PanelType::SpecialOfferPanel2, ghost},
                 {QR::FightSystem::PanelType::SpecialOfferPanel3, skipIt},
                 {QR::FightSystem::PanelType::DailyRewardPanel, nullptr}};
    for (const auto& c : cases) {
        // Closing the panels before each case keeps one opened earlier from passing for this
        // case's result. The casts give the braced list a single element type.
        for (PanelManager* p : {static_cast<PanelManager*>(dragon), static_cast<PanelManager*>(ghost),
                                static_cast<PanelManager*>(skipIt)})
            p->gameObject()->SetActive(false);
        auto* object = prefab::Make("OfferButton", nullptr);
        object->SetActive(false);
        auto* button = object->AddComponent<QR::SpecialOfferButton>();
        button->offerButton = prefab::MakeButton("Tap", &object->transform());
        button->targetPanelType = c.type;
        button->specialOffer1Dragon = dragon;
        button->specialOffer2Ghost = ghost;
        button->_specialOffer3SkipIt = skipIt;
        object->SetActive(true);
        ASSERT_TRUE(button->offerButton->Tap());
        for (PanelManager* p : {static_cast<PanelManager*>(dragon), static_cast<PanelManager*>(ghost),
                                static_cast<PanelManager*>(skipIt)})
            EXPECT_EQ(p->gameObject()->activeSelf(), p == c.opens) << static_cast<int>(c.type);
    }

    auto* dotObject = prefab::Make("DailyButton", nullptr);
    dotObject->SetActive(false);
    auto* daily = dotObject->AddComponent<QR::ButtonDaily>();
    daily->alertObject = prefab::Make("Alert", &dotObject->transform());
    dotObject->SetActive(true);  // no timer stored: the reward is due
    daily->Initialize();
    EXPECT_TRUE(daily->alertObject->activeSelf());
    // An end 60 seconds ahead means the reward is not due yet. The dot is checked after the event,
    // which has the button judge the stored time again.
    PlayerPrefs::SetString("DailyRewardTimer", std::to_string(platform::clock::UnixNow() + 60));
    t.Bus().InvokeEvent(EventTypes::CheckMainMenuAlert);  // raised by the claim
    EXPECT_FALSE(daily->alertObject->activeSelf());
}

}  // namespace
