/*
 * Checks what a dealt card shows for each rarity, with and without a skip ticket, and when its
 * type has no row. The fixture builds a card by hand inside a localized world and gives it an
 * empty card table. A test adds rows, deals a type, steps a few frames for the texts, and then
 * reads the card's objects directly.
 */
#include "game/ui/WaveCardController.h"

#include <gtest/gtest.h>

#include "engine/Preferences.h"
#include "engine/ui/Widgets.h"
#include "game/framework/DataManager.h"
#include "game/liveops/testing/LocalizationTesting.h"

namespace {

namespace UI = Game::Scripts::QuarryRaiders::UI;
using Card = Game::Scripts::QuarryRaiders::FightSystem::BoosterCardType;

class WaveCardControllerTest : public ::testing::Test {
protected:
    WaveCardControllerTest() {
        auto* data = w.t.Make<DataManager>("Data");
        data->boosterCardDataContainer = std::make_shared<BoosterCardDataContainer>();
        w.t.registry->dataManager = data;
        // Points into the container that the data manager holds, so a row pushed through it is at
        // once visible to SetCard.
        rows = &data->boosterCardDataContainer->boosterCardDataArray;

        auto* object = engine::GameObject::Create("Card");
        card = object->AddComponent<UI::WaveCardController>();
        card->cardImage = object->AddComponent<engine::Image>();
        auto text = [&](const char* name) {
            return engine::GameObject::Create(name, &object->transform())->AddComponent<engine::Text>();
        };
        card->cardTitle = text("Title");
        card->cardDescription = text("Description");
        card->cardRareObject = text("Rare");
        card->cardEpicObject = text("Epic");
        card->cardLegendaryObject = text("Legendary");
        card->addFreeObject = engine::GameObject::Create("AdBadge", &object->transform());
        card->addUseObject = engine::GameObject::Create("TicketBadge", &object->transform());
        // Registers the card for the ticket event, which the rewarded test raises on the world's
        // bus.
        card->Initialize();
    }

    // The two sprite names tell the faces apart: "plain" without a ticket, "ticket" with one.
    void Row(Card type, std::string rarity, bool rewarded) {
        BoosterCardData row;
        row.boosterCardType = type;
        row.cardSprite = "plain";
        row.cardSpriteWithToken = "ticket";
        row.cardTitle = "Title";
        row.cardDescription = "Description";
        row.cardType = std::move(rarity);
        row.rewardedCard = rewarded;
        rows->push_back(row);
    }
    void Deal(Card type) {
        card->SetCard(type);
        w.t.world->StepFrames(3);  // the texts arrive
    }
    static bool Shown(engine::Component* c) { return c->gameObject()->activeSelf(); }

    // The texts differ from their keys, so a label that showed its raw key would fail. As a
    // member, the world is ready before the constructor body uses it.
    Game::Scripts::SDK::Localization::fixtures::LocalizedWorld w{
        {{"Title", "Gold Rush"}, {"Description", "More gold"}, {"RARE", "Rare!"}, {"EPIC", "Epic!"}, {"LEGENDARY", "Legend!"}}};
    std::vector<BoosterCardData>* rows = nullptr;
    UI::WaveCardController* card = nullptr;
};

TEST_F(WaveCardControllerTest, TheRarityKeyPicksTheOneLabelShownWithItsText) {
    ASSERT_TRUE(w.started);
    struct Case {
        const char* rarity;
        // A pointer to member lets one loop compare each label with the expected one. For the null
        // cases the comparison is false for all three, so every label must be hidden.
        engine::Text* UI::WaveCardController::*label;  // null: no label
        const char* text;
    } cases[] = {
        {"RARE", &UI::WaveCardController::cardRareObject, "Rare!"},
        {"EPIC", &UI::WaveCardController::cardEpicObject, "Epic!"},
        {"LEGENDARY", &UI::WaveCardController::cardLegendaryObject, "Legend!"},
        {"", nullptr, ""},
        {"COMMON", nullptr, ""},
    };
    for (const auto& c : cases) {
        // Each case uses the same card type, so the earlier row has to go or the lookup could
        // return it. The card itself is kept, which also shows that the previous case's label gets
        // hidden.
        rows->clear();
        Row(Card::GoldIncome, c.rarity, false);
        Deal(Card::GoldIncome);
        for (auto label : {&UI::WaveCardController::cardRareObject, &UI::WaveCardController::cardEpicObject,
                           &UI::WaveCardController::cardLegendaryObject})
            EXPECT_EQ(Shown(card->*label), label == c.label) << c.rarity;
        if (c.label) {
            EXPECT_EQ((card->*c.label)->text, c.text);
        }
        EXPECT_EQ(card->cardTitle->text, "Gold Rush");
        EXPECT_EQ(card->cardDescription->text, "More gold");
        EXPECT_EQ(card->cardImage->sprite.name, "plain");
        EXPECT_FALSE(card->addFreeObject->activeSelf()) << "a free card has no badge";
        EXPECT_FALSE(card->addUseObject->activeSelf());
    }
}

TEST_F(WaveCardControllerTest, ARewardedCardShowsItsTicketFaceWhileATicketIsHeld) {
    Row(Card::MinerExtra, "LEGENDARY", true);
    Deal(Card::MinerExtra);
    // No ticket is held at the deal, so the rewarded card starts with its plain picture and the
    // advertisement badge.
    EXPECT_EQ(card->cardImage->sprite.name, "plain");
    EXPECT_TRUE(card->addFreeObject->activeSelf());
    EXPECT_FALSE(card->addUseObject->activeSelf());

    // This is the stored ticket count. The event alone must change the face, with no new deal and
    // no frames stepped.
    engine::PlayerPrefs::SetInt("Currency3", 1);
    w.t.Bus().InvokeEvent(EventTypes::RewardedTicketUpdate);
    EXPECT_EQ(card->cardImage->sprite.name, "ticket");
    EXPECT_FALSE(card->addFreeObject->activeSelf());
    EXPECT_TRUE(card->addUseObject->activeSelf());

    // Without a ticket badge in the scene the advertisement badge stays as the deal left it.
    card->addUseObject = nullptr;
    // The new deal turns the advertisement badge on again. SetToken then changes the picture but,
    // lacking a ticket badge, does not swap the badges.
    Deal(Card::MinerExtra);
    EXPECT_EQ(card->cardImage->sprite.name, "ticket");
    EXPECT_TRUE(card->addFreeObject->activeSelf());
}

TEST_F(WaveCardControllerTest, ATypeWithoutARowKeepsThePreviousFaceAndPicksAsAFreeCard) {
    Row(Card::GoldIncome, "RARE", false);
    Deal(Card::GoldIncome);
    // The table holds only the GoldIncome row. The type moves on to BossDamage and the stored row
    // is cleared, while the title drawn by the first deal remains.
    Deal(Card::BossDamage);
    EXPECT_EQ(card->myBoosterCardType, Card::BossDamage);
    EXPECT_FALSE(card->myBoosterCardData.has_value());
    EXPECT_EQ(card->cardTitle->text, "Gold Rush");
    EXPECT_TRUE(w.t.world->Logs().Contains("[WaveCardController] No booster card row for BossDamage"));
}

}  // namespace
