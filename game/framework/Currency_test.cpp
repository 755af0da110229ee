/*
 * Checks how currency changes travel: an earned or spent event raised on the bus makes
 * CurrencyManager change the stored "Currency<id>" number, and the manager answers with a
 * CurrencyUpdate on which panels redraw. The fixture records those answers as strings in log, so
 * tests can compare both the saved number and the exact sequence of announcements. Tests that
 * compare log clear it after their setup, because it keeps growing through a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Preferences.h"
#include "engine/ui/Widgets.h"
#include "game/framework/CurrencyManager.h"
#include "game/framework/CurrencyPanel.h"
#include "game/framework/PunchAnim.h"
#include "game/framework/testing/TestRegistry.h"

namespace {

using Game::Scripts::Framework::fixtures::TestRegistry;

class CurrencyTest : public ::testing::Test {
protected:
    // The recorders are registered with false, so they outlive LevelLoadCall; the subscription
    // test counts on that when it expects one CurrencyUpdate handler at the end.
    CurrencyTest() {
        currency = t.Make<CurrencyManager>("Currency");
        currency->Initialize();
        t.Bus().Register(EventTypes::CurrencyUpdate, EventHandler::Function([this](const EventArgsPtr& a) {
                             const auto& c = ArgsAs<CurrencyArgs>(a);
                             log.push_back("update " + std::to_string(c.CurrencyId) + "," + std::to_string(c.ChangeValue));
                         }),
                         false);
        t.Bus().Register(EventTypes::RewardedTicketUpdate,
                         EventHandler::Function([this](const EventArgsPtr&) { log.push_back("tickets"); }), false);
    }

    void Raise(EventTypes type, int id, int change) {
        t.Bus().InvokeEvent(type, std::make_shared<CurrencyArgs>(id, change));
    }

    // The panel comes back uninitialised, so a test can still set flags such as outoUnregister
    // before Initialize subscribes it.
    CurrencyPanel* MakePanel(int id, bool sprite) {
        auto* go = engine::GameObject::Create("Panel");
        auto* panel = go->AddComponent<CurrencyPanel>();
        panel->CurrencyID = id;
        panel->getSprite = sprite;
        panel->CurrencyText = go->AddComponent<engine::Text>();
        panel->PunchAnim = go->AddComponent<PunchAnim>();
        return panel;
    }

    TestRegistry t;
    CurrencyManager* currency = nullptr;
    std::vector<std::string> log;
};

TEST_F(CurrencyTest, FreshInstallReadsZeroForEveryCurrency) {
    for (int id = 0; id < 4; ++id) EXPECT_EQ(currency->GetCurrencyValue(id), 0);
}

TEST_F(CurrencyTest, ChangesClampAtZeroAndAnnounceTheNewState) {
    struct Case {
        EventTypes type;
        int id, start, change, expected;
        std::vector<std::string> events;
    };
    // The expected strings end in 0 although the change was not zero: the announcement carries the
    // id with a change of 0, so listeners must read the stored number. 2147483000 + 1000 would
    // pass the int limit and stays at 2147483647.
    const std::vector<Case> cases{
        {EventTypes::CurrencySpent, 0, 30, 50, 0, {"update 0,0"}},                // overspend leaves 0, no ticket refresh
        {EventTypes::CurrencySpent, 3, 2, 1, 1, {"update 3,0", "tickets"}},       // tickets also refresh ticket buttons
        {EventTypes::CurrencyEarned, 1, 10, 25, 35, {"update 1,0"}},
        {EventTypes::CurrencyEarned, 2, 5, -9, 0, {"update 2,0"}},                // a negative earn stops at 0
        {EventTypes::CurrencyEarned, 0, 2147483000, 1000, 2147483647, {"update 0,0"}},  // no wrap-around
    };
    for (const auto& c : cases) {
        // The start value goes straight into the preferences and the log is cleared after it, so
        // only the raised event is judged.
        engine::PlayerPrefs::SetInt("Currency" + std::to_string(c.id), c.start);
        log.clear();
        Raise(c.type, c.id, c.change);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("Currency" + std::to_string(c.id)), c.expected) << c.id << " " << c.change;
        EXPECT_EQ(log, c.events) << c.id << " " << c.change;
    }
}

TEST_F(CurrencyTest, TestEntryPointsGoThroughTheBusOrWriteDirectly) {
    currency->TestCurrencyAdd(1, 40);
    currency->TestCurrencySpend(1, 15);
    EXPECT_EQ(currency->GetCurrencyValue(1), 25);
    log.clear();
    // AddCurrency writes currency 0 without an announcement, hence the empty log; the next two do
    // announce: 25 + 1000 = 1025 and 0 + 10 = 10.
    currency->AddCurrency();
    EXPECT_EQ(currency->GetCurrencyValue(0), 20000);
    EXPECT_TRUE(log.empty());
    currency->AddCurrency1();
    currency->AddCurrency2();
    EXPECT_EQ(currency->GetCurrencyValue(1), 1025);
    EXPECT_EQ(currency->GetCurrencyValue(2), 10);
    EXPECT_EQ(log, (std::vector<std::string>{"update 1,0", "update 2,0"}));
}

TEST_F(CurrencyTest, PanelsShowTheirOwnCurrencyAndPunchOnChange) {
    engine::PlayerPrefs::SetInt("Currency0", 7);
    auto* gold = MakePanel(0, true);
    auto* gems = MakePanel(1, false);
    gold->Initialize();
    gems->Initialize();
    EXPECT_EQ(gold->CurrencyText->text, "<sprite name=\"Gold\">7");
    EXPECT_EQ(gems->CurrencyText->text, "0");

    // A punch still running from Initialize is stopped first, so an active tween afterwards must
    // come from the event.
    gold->PunchAnim->TweenKill();
    gems->PunchAnim->TweenKill();
    Raise(EventTypes::CurrencyEarned, 1, 25);
    EXPECT_EQ(gems->CurrencyText->text, "25");
    EXPECT_EQ(gold->CurrencyText->text, "<sprite name=\"Gold\">7");
    EXPECT_TRUE(gems->PunchAnim->punchTween.IsActive());
    EXPECT_FALSE(gold->PunchAnim->punchTween.IsActive());
}

TEST_F(CurrencyTest, PanelSubscriptionFollowsItsAutoUnregisterFlag) {
    auto* scenePanel = MakePanel(2, false);
    scenePanel->outoUnregister = true;
    auto* keptPanel = MakePanel(2, false);
    scenePanel->Initialize();
    keptPanel->Initialize();
    // LevelLoadCall drops the auto-unregistering panel, which stays at 0, while the other one
    // shows 3.
    t.Bus().InvokeEvent(EventTypes::LevelLoadCall);
    Raise(EventTypes::CurrencyEarned, 2, 3);
    EXPECT_EQ(scenePanel->CurrencyText->text, "0");
    EXPECT_EQ(keptPanel->CurrencyText->text, "3");

    engine::Destroy(keptPanel->gameObject());
    t.world->Step();
    Raise(EventTypes::CurrencyEarned, 2, 3);  // must not reach the destroyed panel
    EXPECT_EQ(t.Bus().HandlerCount(EventTypes::CurrencyUpdate), 1u);  // the test's own recorder
}

}  // namespace
