// Spawn cards: buying a fighter for gold, the recharge, waves and locks.
#include "game/battle/PlayerCardController.h"

#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/battle/BattlePrefabs.h"
#include "game/battle/testing/LevelTestWorld.h"
#include "game/liveops/testing/LocalizationTesting.h"

using namespace Game::Scripts::QuarryRaiders::Level::fixtures;
using QR::FightSystem::OnBoardingType;
using QR::FightSystem::PlayerCardController;

namespace {

// Gives each test its own level world holding a single card row: BlueMelee for 20 gold with a 2
// second recharge. Any other character type therefore has no data. MakeCard builds the card by
// hand, and SetGold changes the saved gold in the way the card notices.
class CardTest : public ::testing::Test {
protected:
    CardTest() : w(SimpleLevel(1), 2), l10n(Game::Scripts::SDK::Localization::fixtures::Install({{"UnlockTo", "Unlocks at Level"}, {"BlueMelee", "Footman"}})) {
        l10n.Start(w.engine);
        w.AddCurrencies();
        // The only onboarding step. A row that names TurretBooster gets its unlock level, 4, from
        // here.
        OnBoardingData step;
        step.onBoardingType = OnBoardingType::TurretBooster;
        step.targetLevel = 4;
        w.data->onBoardingDataContainer->onBoardingData = {step};
        CharacterCardData row;
        row.characterType = CharacterType::BlueMelee;
        row.onBoardingType = OnBoardingType::MinerAndCardPurchase;  // no step: unlocked from the start
        row.chartBasePurchasePrice = 20;
        row.cardReChargeTime = 2.0f;
        row.characterSkinName = "footman";
        // Two skins, so that the preview shows a skin from the list and not characterSkinName.
        row.characterSkins = {"footman_1", "footman_2"};
        w.data->characterCardDataContainer->characterCardData = {row};
        // Runs after the row is in place, as it fills the characterCards map that the lock test
        // edits.
        w.data->characterCardDataContainer->Initialize();
    }

    // Builds the card's objects and wires its fields as a scene would, then initializes it. A type
    // other than BlueMelee gives a card without a row.
    PlayerCardController* MakeCard(CharacterType type = CharacterType::BlueMelee) {
        auto* object = engine::GameObject::Create("Card");
        auto* card = object->AddComponent<PlayerCardController>();
        card->characterType = type;
        card->characterNameText = object->AddComponent<engine::Text>();
        // The buy button and its image sit on this object, so hiding it on a locked card hides
        // them too.
        card->activeButton = engine::GameObject::Create("Active", &object->transform());
        card->buyButton = card->activeButton->AddComponent<engine::Button>();
        card->purchaseButtonImage = card->activeButton->AddComponent<engine::Image>();
        card->greenButtonSprite = engine::Sprite("green");
        card->grayButtonSprite = engine::Sprite("gray");
        card->characterPriceText = engine::GameObject::Create("Price", &object->transform())->AddComponent<engine::Text>();
        card->fillImage = engine::GameObject::Create("Fill", &object->transform())->AddComponent<engine::Image>();
        card->cardImage = object->AddComponent<engine::Image>();
        card->activeCardSprite = engine::Sprite("active");
        card->lockCardSprite = engine::Sprite("locked");
        card->lockButton = engine::GameObject::Create("Lock", &object->transform());
        card->lockText = card->lockButton->AddComponent<engine::Text>();
        card->skeletonGraphic = object->AddComponent<engine::SkeletonGraphic>(QR::FightSystem::FighterSkeleton());
        // Must follow the wiring: Initialize skips widgets that are null and connects the button
        // only once.
        card->Initialize();
        w.engine.StepFrames(2);  // the texts arrive
        return card;
    }

    // Writing the preference alone would leave the button color stale. The event carries zero
    // amounts because the card only takes it as a signal to read the gold again.
    void SetGold(int gold) {
        engine::PlayerPrefs::SetInt("Currency0", gold);
        w.Bus().InvokeEvent(EventTypes::CurrencyUpdate, std::make_shared<CurrencyArgs>(0, 0));
    }
    // Counts spawns since the level began, so tests compare running totals.
    int Spawned() { return w.manager()._playerSpawnCounter; }

    // Declared before l10n because the constructor starts the localization on this world's engine.
    LevelTestWorld w;
    Game::Scripts::SDK::Localization::fixtures::Localization l10n;
};

}  // namespace

TEST_F(CardTest, AnUnlockedCardShowsItsCharacterAndBuysAFighterWithExactlyItsPrice) {
    auto* card = MakeCard();
    EXPECT_EQ(card->characterNameText->text, "Footman");
    EXPECT_EQ(card->characterPriceText->text, "<sprite name=\"Gold\">20");
    EXPECT_EQ(card->cardImage->sprite.name, "active");
    EXPECT_TRUE(card->activeButton->activeSelf());
    EXPECT_FALSE(card->lockButton->activeSelf());
    EXPECT_EQ(card->skeletonGraphic->skinName(), "footman_1");  // evolve stage 0

    // One gold short of the price: the button turns gray, and the tap below must neither spawn nor
    // spend.
    SetGold(19);
    EXPECT_EQ(card->purchaseButtonImage->sprite.name, "gray");
    card->buyButton->Tap();
    EXPECT_EQ(Spawned(), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Currency0"), 19);
    // Exactly the price, the edge at which the purchase must pass and leave 0.
    SetGold(20);
    EXPECT_EQ(card->purchaseButtonImage->sprite.name, "green");
    EXPECT_TRUE(card->buyButton->Tap());
    EXPECT_EQ(Spawned(), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Currency0"), 0);
    // No frame has run since the tap, so the overlay is still full.
    EXPECT_FLOAT_EQ(card->fillImage->fillAmount(), 1.0f);
}

TEST_F(CardTest, ASecondTapWhileRechargingBuysNothing) {
    auto* card = MakeCard();
    SetGold(100);
    card->PurchaseClick();
    // Refused by _active alone, as the 80 gold left would pay for another fighter.
    card->PurchaseClick();
    EXPECT_EQ(Spawned(), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Currency0"), 80);
    // Just past the 2 second recharge, so the tween has ended and its callback has made the card
    // usable again.
    w.engine.StepSeconds(2.05);
    EXPECT_FLOAT_EQ(card->fillImage->fillAmount(), 0.0f);
    card->PurchaseClick();
    EXPECT_EQ(Spawned(), 2);
}

TEST_F(CardTest, NoCardWorksBetweenWavesButBeforeTheFirstOneItDoes) {
    auto* card = MakeCard();
    SetGold(100);
    card->PurchaseClick();
    EXPECT_EQ(Spawned(), 1);
    // Waits out the recharge first, so that the refusal after WaveStoped can only come from
    // _blocked.
    w.engine.StepSeconds(2.1);
    w.Bus().InvokeEvent(EventTypes::WaveStoped);
    card->PurchaseClick();
    EXPECT_EQ(Spawned(), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Currency0"), 80);
    // The event lifts the block at once, and the refused tap has started no new recharge.
    w.Bus().InvokeEvent(EventTypes::WaveStarted);
    card->PurchaseClick();
    EXPECT_EQ(Spawned(), 2);
}

TEST_F(CardTest, TheRechargeShortensWithTheBlueSpawnSpeedButNeverBelowAFrameOrTwo) {
    struct Case {
        float multiplier, seconds;
    };
    auto* card = MakeCard();
    // From a base of 2 s: 0.3 takes off 0.6 s and leaves 1.4 s, 1.0 leaves exactly 0 and 1.5
    // leaves -1 s. The last two both land on the floor of 0.05 s.
    for (auto c : {Case{0.0f, 2.0f}, Case{0.3f, 1.4f}, Case{1.0f, 0.05f}, Case{1.5f, 0.05f}}) {
        w.boosters().blueTeamBoosterData.spawnSpeedMultiplier = c.multiplier;
        EXPECT_FLOAT_EQ(card->GetReChargeTime(), c.seconds) << c.multiplier;
    }
    w.boosters().blueTeamBoosterData.spawnSpeedMultiplier = 0.3f;
    SetGold(100);
    card->PurchaseClick();
    // With 0.3 the recharge lasts 1.4 s, so 1.35 s is just before its end and the next step, to
    // 1.45 s, just after.
    w.engine.StepSeconds(1.35);
    EXPECT_FALSE(card->_active);
    w.engine.StepSeconds(0.1);
    EXPECT_TRUE(card->_active);
}

TEST_F(CardTest, ALockedCardNamesItsUnlockLevelAndNeverBuys) {
    // Has to happen before MakeCard, because the lock is settled during Initialize. The row now
    // points at the step with target level 4.
    w.data->characterCardDataContainer->characterCards.begin()->second.onBoardingType = OnBoardingType::TurretBooster;
    auto* card = MakeCard();
    EXPECT_EQ(card->lockText->text, "Unlocks at Level 5");  // target level 4, shown from 1
    EXPECT_EQ(card->cardImage->sprite.name, "locked");
    EXPECT_FALSE(card->activeButton->activeSelf());
    EXPECT_TRUE(card->lockButton->activeSelf());
    EXPECT_EQ(card->skeletonMaterial, card->lockMatSkeleton);
    // More than the price, so that only the lock can stop the purchase.
    SetGold(100);
    card->PurchaseClick();
    EXPECT_EQ(Spawned(), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Currency0"), 100);
    EXPECT_EQ(card->purchaseButtonImage->sprite.name, "");  // a locked card does not follow the gold
}

TEST_F(CardTest, ACardWithoutItsRowStaysInert) {
    // The container holds only the BlueMelee row, so Initialize logs the error and returns early.
    auto* card = MakeCard(CharacterType::BlueWizard);
    EXPECT_TRUE(w.engine.Logs().Contains(base::LogLevel::Error, "Card information for BlueWizard not found."));
    SetGold(1000);
    // Called directly because the button was never connected. The price is still 0, so only the
    // cleared _active flag stops the spawn.
    card->PurchaseClick();
    EXPECT_EQ(Spawned(), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Currency0"), 1000);
}
