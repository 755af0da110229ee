// Skill buttons: a wave's offer at the skill manager's price, paid, free or
// rewarded, the shop when the gems are short, and expiry back to the waiting list.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <variant>

#include "engine/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/battle/SkillManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/SkillDataContainer.h"
#include "game/liveops/testing/LiveOpsWorld.h"
#include "game/liveops/testing/LocalizationTesting.h"
#include "game/ui/InGameExtrasHud.h"
#include "game/ui/InGameHud.h"
#include "game/ui/InGameOfferPanelController.h"
#include "game/ui/InGameOffers.h"
#include "game/ui/InGamePanel.h"
#include "game/ui/ShopPanel.h"
#include "game/ui/SkillButton.h"

namespace {

namespace QR = Game::Scripts::QuarryRaiders;
using QR::FightSystem::SkillType;
using platform::ads::AdKind;

// Live operations and localization started, a head-up display with two skill
// buttons, its skill manager and the in-level shop. Skills are offered for 10 s.
struct SkillWorld : Game::Scripts::SDK::fixtures::LiveOpsWorld {
    // Each key maps to itself, so the tests can compare labels with the keys SkillButton asks for.
    Game::Scripts::SDK::Localization::fixtures::Localization l10n = Game::Scripts::SDK::Localization::fixtures::Install(
        {{"Meteor", "Meteor"}, {"Missile", "Missile"}, {"Use", "Use"}, {"FREE", "FREE"}});
    QR::SkillManager* skills = nullptr;
    QR::UI::InGameExtrasHud extras;
    QR::UI::InGameOffers offers;

    // The skill table is in place before Start, and localization starts on the world after that.
    // The buttons are built before their manager exists, so their links to it and to the offer
    // controller are set by hand afterwards.
    SkillWorld() {
        auto table = std::make_shared<SkillDataContainer>();
        for (auto type : {SkillType::MeteorSkill, SkillType::RocketBooster}) {
            SkillData row;
            row.skillType = type;
            // The expiry test counts on these 10 s: it looks at the offer just before and just
            // after them.
            row.skillWaitTime = 10;
            row.skillSprite = base::EnumName(type);
            table->skillData.push_back(row);
        }
        data->skillDataContainer = table;
        Start();
        l10n.Start(*t.world);

        auto* level = engine::GameObject::Create("Level");
        auto hud = QR::UI::BuildInGameHud(&level->transform(), std::array<QR::FightSystem::CharacterType, 0>{});
        extras = QR::UI::BuildInGameExtrasHud(*hud.panel, 2);
        auto* controller = engine::GameObject::Create("Offers", &level->transform())
                               ->AddComponent<QR::UI::InGameOfferPanelController>();
        // A default layout has no products, so the shop opens without purchase buttons; the tests
        // only look at whether it is shown.
        offers = QR::UI::BuildInGameOffers(&level->transform(), QR::UI::ShopLayout{}, *controller);
        skills = engine::GameObject::Create("Skills", &level->transform())->AddComponent<QR::SkillManager>();
        skills->skillAreaButtons.assign(hud.skillArea->skillButton.begin(), hud.skillArea->skillButton.end());
        for (auto* b : extras.skillButtons) {
            b->_skillManager = skills;
            b->_inGameOfferPanelController = controller;
        }
        // Comes last, when the links between buttons, manager and controller are all set.
        for (auto* start : level->GetComponentsInChildren<IInitializable>(true)) start->Initialize();
    }
    QR::UI::SkillButton& Button(int i) { return *extras.skillButtons[static_cast<std::size_t>(i)]; }
    // A meteor as a wave offers it: "currency 0, price 100", rewarded allowed.
    void WaveOffersMeteor(bool isFree = false, bool isRewarded = false) {
        // The currency and price given here are not what the button shows. The tests find 15 of
        // currency 2 for a meteor and 25 for a rocket booster, so the manager puts its own price
        // on the offer.
        skills->AddSkill(SkillType::MeteorSkill, 0, 100, isFree, isRewarded);
        // Localized labels arrive through a callback, and these frames give them time to do so.
        Frames(2);
    }
    // A button is on this list while it has no offer, so the tests use it to tell a taken button
    // from a returned one.
    bool Waiting(int i) {
        const auto& w = skills->waitingSkillButtons;
        return std::find(w.begin(), w.end(), &Button(i)) != w.end();
    }
    int Gems() { return Prefs().GetInt(PrefKeys::Currency(2)); }
};

}  // namespace

TEST(SkillButtonTest, AWaveOfferCostsFifteenPurpleGemsAndShortOfThemTheShopOpens) {
    SkillWorld w;
    // One gem short of the price of 15.
    w.Prefs().SetInt(PrefKeys::Currency(2), 14);
    w.WaveOffersMeteor();
    auto& b = w.Button(0);
    EXPECT_TRUE(b.gameObject()->activeSelf());
    EXPECT_FALSE(w.Waiting(0));
    EXPECT_EQ(b.skillPurchaseText->text, "<sprite name=\"Gem\">15");
    // The flight ends at 1.0 + 0.75 = 1.75 s, the moment a free offer would turn its tap hint on.
    w.Seconds(1.8);  // the fly-in is over
    EXPECT_FALSE(b.tapTapAnimation->activeSelf()) << "a paid offer never shows the tap hint";

    ASSERT_TRUE(b.button->Tap());
    EXPECT_TRUE(w.offers.shop->gameObject()->activeSelf());
    EXPECT_EQ(w.Gems(), 14);
    EXPECT_TRUE(b.active) << "the offer stays";

    // Exactly the price, which must be enough. The ring has run for about 1.8 of its 10 s, so the
    // same offer is still open.
    w.Prefs().SetInt(PrefKeys::Currency(2), 15);
    ASSERT_TRUE(b.button->Tap());
    // The result is not asserted because the first tap has already hidden the button. What matters
    // is the balance below: a second purchase would find the offer no longer active.
    b.button->Tap();
    EXPECT_EQ(w.Gems(), 0) << "two quick taps spend once";
    ASSERT_TRUE(w.standIns.analytics->Last("skill_used"));
    EXPECT_FALSE(b.gameObject()->activeSelf());
    EXPECT_TRUE(w.Waiting(0));
}

TEST(SkillButtonTest, AnUntakenOfferExpiresBackToTheWaitingListAndLaterTapsDoNothing) {
    SkillWorld w;
    w.Prefs().SetInt(PrefKeys::Currency(2), 100);
    w.WaveOffersMeteor();
    auto& b = w.Button(0);
    // Together with the frames already stepped this is still short of the 10 s wait; the 0.3 s
    // further down carries it past the end.
    w.Seconds(9.8);
    EXPECT_TRUE(b.active);
    EXPECT_GT(b.fillAmountImage->fillAmount(), 0);
    w.Seconds(0.3);
    EXPECT_FALSE(b.active);
    EXPECT_FALSE(b.gameObject()->activeSelf());
    EXPECT_TRUE(w.Waiting(0));
    EXPECT_FALSE(b.button->Tap());
    // The hidden button refuses the tap above, so the handler is called directly to check its own
    // guard on the active flag. With 100 gems at hand, a missing guard would show up as a
    // purchase.
    b.PurchaseButtonClick();
    EXPECT_EQ(w.Gems(), 100);
    EXPECT_FALSE(w.standIns.analytics->Last("skill_used"));
}

TEST(SkillButtonTest, AFreeOfferNamesTheSkillAndShowsTheTapHintAfterTheFlyIn) {
    SkillWorld w;
    w.WaveOffersMeteor(true);
    auto& b = w.Button(0);
    EXPECT_EQ(b.skillPurchaseText->text, "Meteor");
    // 1.6 s is before the end of the flight at 1.75 s and the 0.3 s that follow lead past it, so
    // the two checks enclose the moment the hint appears.
    w.Seconds(1.6);
    EXPECT_FALSE(b.tapTapAnimation->activeSelf());
    w.Seconds(0.3);
    EXPECT_TRUE(b.tapTapAnimation->activeSelf());
    ASSERT_TRUE(b.button->Tap());
    ASSERT_TRUE(w.standIns.analytics->Last("skill_used"));
    EXPECT_TRUE(w.Waiting(0));
}

TEST(SkillButtonTest, ARewardedOfferRelabelsWithTheTicketsAndFiresOnTheReward) {
    SkillWorld w;
    w.WaveOffersMeteor(false, true);
    auto& b = w.Button(0);
    // No ticket is held yet, so the label is the advertisement mark with the skill's name.
    EXPECT_EQ(b.skillPurchaseText->text, "<sprite name=\"Ad\">Meteor");
    w.Prefs().SetInt(PrefKeys::Currency(3), 1);
    // Changing the stored count does not touch the label; the event makes the button read the
    // count again.
    w.Bus().InvokeEvent(EventTypes::RewardedTicketUpdate);
    w.Frames(2);
    EXPECT_EQ(b.skillPurchaseText->text, "<sprite name=\"AdToken\">Use");
    // Back to no tickets, so that the tap below leads to an advertisement.
    w.Prefs().SetInt(PrefKeys::Currency(3), 0);
    w.Bus().InvokeEvent(EventTypes::RewardedTicketUpdate);
    w.Frames(2);

    ASSERT_TRUE(b.button->Tap());
    ASSERT_EQ(w.standIns.ads->shows[AdKind::Rewarded].size(), 1u);
    auto shown = w.standIns.analytics->Last("c_Rewarded");
    ASSERT_TRUE(shown);
    EXPECT_TRUE(std::any_of(shown->parameters.begin(), shown->parameters.end(), [](const auto& p) {
        return p.name == "ad_slot_name" && std::get<std::string>(p.value) == "MeteorSkill_rewarded_skill_use_button";
    }));
    // The advertisement has been shown but the reward is not granted yet, so the skill must not
    // have been used.
    EXPECT_TRUE(b.active) << "the ring does not stop for the advertisement";
    w.standIns.ads->GrantReward();
    EXPECT_TRUE(w.standIns.analytics->Last("skill_used"));
    EXPECT_TRUE(w.Waiting(0));
}

// The world has two buttons: the first meteor takes button 0, the rocket booster takes button 1,
// and the second meteor finds the waiting list empty. It is logged and dropped, not queued.
TEST(SkillButtonTest, OffersFillTheButtonsInOrderAndTheThirdIsLost) {
    SkillWorld w;
    w.WaveOffersMeteor();
    w.skills->AddSkill(SkillType::RocketBooster, 0, 100, false, false);
    w.Frames(1);
    EXPECT_EQ(w.Button(1).skillPurchaseText->text, "<sprite name=\"Gem\">25");
    w.WaveOffersMeteor();
    EXPECT_TRUE(w.Logged("No Skill Button Available"));
    EXPECT_TRUE(w.skills->waitingSkillButtons.empty());
}
