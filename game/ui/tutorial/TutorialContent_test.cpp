// The shipped tutorial lists against the shipped tables: every tutorial meets
// its feature at the saved level where that feature unlocks, has the stages it
// opens, and a text for each stage and story page.
#include "game/ui/tutorial/TutorialContent.h"

#include <gtest/gtest.h>

#include "base/Errors.h"
#include "game/framework/ContentLoader.h"
#include "game/framework/data/BoosterDataContainer.h"
#include "game/framework/data/CharacterCardDataContainer.h"
#include "game/framework/data/JsonRead.h"
#include "game/framework/data/OnBoardingDataContainer.h"
#include "game/framework/data/PetDataContainer.h"

using namespace Game::Scripts::QuarryRaiders;
using namespace Game::Scripts::QuarryRaiders::Tutorial;

namespace {

// `dir` has to stay above `strings`, whose initializer uses it: members are initialized in the
// order they are declared, before the constructor's body loads the tables.
struct Shipped {
    std::filesystem::path dir = ::detail::DefaultContentDir();
    std::shared_ptr<TutorialContent> tutorials;
    std::shared_ptr<OnBoardingDataContainer> onBoarding;
    std::shared_ptr<CharacterCardDataContainer> cards;
    std::shared_ptr<BoosterDataContainer> boosters;
    std::shared_ptr<PetDataContainer> pets;
    nlohmann::ordered_json strings = ::detail::ReadJsonFile(dir / "localization" / "en.json");

    Shipped() {
        ::detail::LoadTable(tutorials, dir, "tutorials.json");
        ::detail::LoadTable(onBoarding, dir, "onboarding.json");
        ::detail::LoadTable(cards, dir, "character_cards.json");
        ::detail::LoadTable(boosters, dir, "boosters.json");
        ::detail::LoadTable(pets, dir, "pets.json");
    }
    // Gives -1 for a step without a row, as TutorialBase::GetTargetLevel does, so the tests can
    // tell a missing row from level 0.
    int Level(FightSystem::OnBoardingType type) const {
        const auto* row = onBoarding->GetOnBoardingData(type);
        return row ? row->targetLevel : -1;
    }
};

// The stages each kind opens.
std::size_t StagesOf(TutorialKind kind) {
    // Kept by hand apart from the JSON, so a stage added or dropped there fails the test until
    // this list agrees. There is no default, which lets a compiler warn when a new kind is not
    // listed.
    switch (kind) {
    case TutorialKind::InGameLevel0Tutorial: return 2;
    case TutorialKind::InGameLevel1Tutorial:
    case TutorialKind::InGameUseCharacterTutorial: return 1;
    // Opens no stage; the story's pages are checked separately at the end of the in-level test.
    case TutorialKind::InGamePetTutorial: return 0;
    case TutorialKind::MainMenuLevel1Tutorial:
    case TutorialKind::MainMenuLevel4UpgradeTutorial:
    case TutorialKind::MainMenuPetTutorial: return 3;
    case TutorialKind::MainMenuShopTutorial:
    case TutorialKind::MainMenuStatsTutorial:
    case TutorialKind::MainMenuDailyTutorial: return 2;
    }
    return 0;
}

}  // namespace

// Compares two routes through the onboarding table: the level of the tutorial's own step and the
// level of the step that its card, booster or pet names. They may be different steps as long as
// the levels are equal.
TEST(TutorialContentTest, EveryInLevelTutorialMeetsItsFeatureAtTheLevelItUnlocks) {
    Shipped s;
    // An empty list would let the loop pass without checking anything.
    ASSERT_FALSE(s.tutorials->inGame.empty());
    for (const auto& row : s.tutorials->inGame) {
        SCOPED_TRACE(row.tutorialName);
        const int level = s.Level(row.onBoardingType);
        ASSERT_GE(level, 0) << "no onboarding row";
        EXPECT_EQ(row.stages.size(), StagesOf(row.kind));
        for (const auto& stage : row.stages) EXPECT_TRUE(s.strings.contains(stage.tutorialText)) << stage.tutorialText;
        // Level never gives -2 for a missing row, and real levels start at 0, so a card or booster
        // found in no table cannot match by accident.
        int unlock = -2;
        switch (row.kind) {
        case TutorialKind::InGameLevel0Tutorial:
        case TutorialKind::InGameUseCharacterTutorial:
            // The whole list is walked, so if a type were listed twice the last entry would
            // decide.
            for (const auto& card : s.cards->characterCardData)
                if (card.characterType == row.card) unlock = s.Level(card.onBoardingType);
            break;
        case TutorialKind::InGameLevel1Tutorial:
            for (const auto& booster : s.boosters->boosterData)
                if (booster.boosterType == row.booster) unlock = s.Level(booster.onBoardingType);
            break;
        case TutorialKind::InGamePetTutorial:
            // front() on an empty vector is undefined, so the test stops here first.
            ASSERT_FALSE(s.pets->petData.empty());
            // The first pet in the table stands for the feature, so the order of that table
            // matters.
            unlock = s.Level(s.pets->petData.front().onBoardingType);
            break;
        default:
            ADD_FAILURE() << "a main-menu tutorial in the level's list";
        }
        EXPECT_EQ(level, unlock);
    }
    EXPECT_EQ(s.tutorials->petStory.pages.size(), 3u);
    for (const auto& page : s.tutorials->petStory.pages) EXPECT_TRUE(s.strings.contains(page)) << page;
}

// Unlike the in-level test, this one compares levels for the pet tutorial alone; the others just
// need some row for their step.
TEST(TutorialContentTest, EveryMainMenuTutorialHasItsStagesAndThePetsMeetsTheEgg) {
    Shipped s;
    ASSERT_EQ(s.tutorials->mainMenu.size(), 7u);
    for (const auto& row : s.tutorials->mainMenu) {
        SCOPED_TRACE(row.tutorialName);
        EXPECT_GE(s.Level(row.onBoardingType), 0) << "no onboarding row";
        // Relies on the order of TutorialKind, where the main-menu kinds follow the in-level ones.
        // A new in-level kind has to be declared before MainMenuLevel1Tutorial or it would pass
        // here.
        EXPECT_GE(row.kind, TutorialKind::MainMenuLevel1Tutorial);
        EXPECT_EQ(row.stages.size(), StagesOf(row.kind));
        for (const auto& stage : row.stages) EXPECT_TRUE(s.strings.contains(stage.tutorialText)) << stage.tutorialText;
        if (row.kind == TutorialKind::MainMenuPetTutorial) {
            EXPECT_EQ(s.Level(row.onBoardingType), s.Level(s.pets->petData.front().onBoardingType));
        }
    }
}

// The text is valid JSON and is parsed outside the expectation, so the exception has to come from
// reading the unknown kind, not from the parser.
TEST(TutorialContentTest, AnUnknownKindIsABrokenTable) {
    const auto json = nlohmann::ordered_json::parse(R"({"inGame": [{"kind": "InGameLevel9Tutorial"}]})");
    EXPECT_THROW(TutorialContent::FromJson(json), base::Exception);
}
