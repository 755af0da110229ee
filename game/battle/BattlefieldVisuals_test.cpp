// Battlefield visuals: the camera shake, the sky, the tower picture, the theme
// backdrop, the main menu's hero figure and the skeleton players' contract.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ParticleBurst.h"
#include "game/battle/CameraController.h"
#include "game/battle/CharacterVisual.h"
#include "game/battle/SkeletonAnimationController.h"
#include "game/battle/SkyController.h"
#include "game/battle/ThemeActiveController.h"
#include "game/battle/TowerController.h"
#include "game/battle/testing/FieldTestWorld.h"
#include "game/framework/data/CharacterCardDataContainer.h"
#include "game/framework/data/OnBoardingDataContainer.h"

using namespace Game::Scripts::QuarryRaiders::fixtures;

namespace {

using QR::FightSystem::CharacterType;

// Each test gets its own world. `bus` refers into `w`, so it has to stay declared after it:
// members are initialised in order of declaration.
class VisualsTest : public ::testing::Test {
public:
    FieldTestWorld w;
    EventManager& bus = *w.main->eventManager;
};

TEST_F(VisualsTest, TheCameraShakesOnceAtATime) {
    auto& camera = *w.field.camera;
    camera.Initialize();
    const auto rest = camera.transform().position();
    // The world may already run tweens of its own, so the test compares against this count instead
    // of expecting exactly one.
    const int quiet = engine::Tweens::ActiveCount();

    bus.InvokeEvent(EventTypes::PunchCamera);
    bus.InvokeEvent(EventTypes::PunchCamera);
    EXPECT_EQ(engine::Tweens::ActiveCount(), quiet + 1) << "two in one frame shake once";
    // Halfway through the 0.2 s shake, so the camera must be off its rest position.
    w.engine.StepSeconds(0.1);
    EXPECT_NE(camera.transform().position(), rest);
    bus.InvokeEvent(EventTypes::PunchCameraVeryLow);  // a short one would end first: dropped
    // The handle still shows 0.2 s, which proves that the 0.1 s request did not replace the
    // running shake.
    EXPECT_FLOAT_EQ(camera._shakeTween.Duration(), 0.2f);
    // 0.1 + 0.15 = 0.25 s is past the 0.2 s duration, so the shake has ended by now.
    w.engine.StepSeconds(0.15);
    EXPECT_EQ(camera.transform().position(), rest) << "a shake ends where it began";

    bus.InvokeEvent(EventTypes::PunchCameraVeryLow);  // once it is over, the next one runs
    EXPECT_FLOAT_EQ(camera._shakeTween.Duration(), 0.1f);
}

TEST_F(VisualsTest, TheSkyFlashesOnHitsUntilABossIsComing) {
    auto& sky = *w.field.sky;
    // Default and flash colours are set to pure blue and pure red, so the red channel alone tells
    // how far the flash has come.
    sky.skyDefaultColor = engine::Color::blue();
    sky.skyAnimationColor = engine::Color::red();
    sky.skyRenderer->color = engine::Color::blue();
    sky.Initialize();

    bus.InvokeEvent(EventTypes::PlayerHealthReduceAction);
    w.engine.StepSeconds(0.1);
    EXPECT_GT(sky.skyRenderer->color.r, 0.5f);
    bus.InvokeEvent(EventTypes::PlayerHealthReduceAction);  // during the flash: ignored, not restarted
    // By now 0.35 s have passed since the first hit and 0.25 s since the second; the sky has to be
    // exactly the default colour again.
    w.engine.StepSeconds(0.25);
    EXPECT_EQ(sky.skyRenderer->color, engine::Color::blue());

    bus.InvokeEvent(EventTypes::BossComing);
    // Unlike a hit, the boss event leaves the sky on the animation colour, and the hit that
    // follows must not bring the default colour back.
    w.engine.StepSeconds(0.55);
    EXPECT_EQ(sky.skyRenderer->color, engine::Color::red());
    bus.InvokeEvent(EventTypes::PlayerHealthReduceAction);
    w.engine.StepSeconds(1.0);
    EXPECT_EQ(sky.skyRenderer->color, engine::Color::red()) << "the boss sky stays";
}

TEST_F(VisualsTest, TheTowerPictureFollowsItsHealth) {
    engine::PlayerPrefs::SetInt(PrefKeys::kTotalTowerLevel, 4);  // 3 + 4 = 7 hit points
    auto& tower = *w.field.tower;
    tower.Initialize();
    EXPECT_EQ(tower._totalHealth, 7);
    EXPECT_EQ(tower.spriteRenderer->sprite.name, "intact");
    struct Hit {
        int health;
        const char* picture;
    };
    int hits = 0;
    // With 7 hit points, 4 lies just above half and 3 just below, so these rows pin the first
    // change of picture between them. A single point left still counts as damaged; only 0 shows
    // the last picture.
    for (const Hit& h : {Hit{6, "intact"}, Hit{4, "intact"}, Hit{3, "damaged"}, Hit{1, "damaged"}, Hit{0, "destroyed"}}) {
        tower.PlayerHealthReduceAction(h.health);
        EXPECT_EQ(tower.spriteRenderer->sprite.name, h.picture) << "health " << h.health;
        // The count goes up on each row, including those where the picture stays the same.
        EXPECT_EQ(tower.particle->playCount, ++hits) << "every hit shows";
    }
}

TEST_F(VisualsTest, ATierWithFewerPicturesShowsItsLastAtTheEnd) {
    // This is a reference into the shared table, so the edit further down reaches the tower
    // without a second Initialize.
    auto& tiers = w.data->towerDataContainer->towerDataArray;
    tiers[0].towerSprite = {"intact", "damaged"};
    auto& tower = *w.field.tower;
    tower.Initialize();
    // Health 0 asks for the end of the list, which is the second picture here instead of a third.
    tower.PlayerHealthReduceAction(0);
    EXPECT_EQ(tower.spriteRenderer->sprite.name, "damaged");

    // One picture only: nothing to change, and no hit shown either.
    tiers[0].towerSprite = {"intact"};
    tower.PlayerHealthReduceAction(0);
    // The 1 comes from the hit with two pictures above; the hit with one picture adds nothing.
    EXPECT_EQ(tower.particle->playCount, 1);
}

TEST_F(VisualsTest, OnlyTheActiveThemesBackdropShows) {
    auto& themes = *w.field.themes;
    // 10 wins / 5 per theme = index 2, the third backdrop.
    engine::PlayerPrefs::SetInt(PrefKeys::kThemeLevelCounter, 10);  // themes of five wins each: the third
    themes.Initialize();
    EXPECT_EQ(themes.themeLevelCounter, 10);
    std::vector<bool> shown;
    for (auto* backdrop : themes.themes) shown.push_back(backdrop->activeSelf());
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, false}));

    // Five steps take the counter from 10 to 15, and 15 / 5 = index 3, so the last backdrop
    // replaces the third without another Initialize.
    for (int i = 0; i < 5; ++i) themes.TestThemeLevel();
    EXPECT_TRUE(themes.themes[3]->activeSelf());
    EXPECT_FALSE(themes.themes[2]->activeSelf());
}

TEST_F(VisualsTest, AHeroShowsOnceItsUnlockCardWasShownOrWhenForced) {
    auto cards = std::make_shared<CharacterCardDataContainer>();
    CharacterCardData archer;
    archer.characterType = CharacterType::BlueArcher;
    archer.onBoardingType = QR::FightSystem::OnBoardingType::ArcherCharacterUnlock;
    archer.characterSkinName = "archer";
    archer.characterSkins = {"archer_1", "archer_2", "archer_3"};
    cards->characterCardData.push_back(archer);
    cards->Initialize();
    w.data->characterCardDataContainer = cards;
    w.data->onBoardingDataContainer = std::make_shared<OnBoardingDataContainer>();
    // The unlock row sits at level 3; the cases below use level 5 to be past it and level 2 to be
    // short of it.
    w.data->onBoardingDataContainer->onBoardingData.push_back({3, archer.onBoardingType});
    CharacterUpgradeData upgrades;
    upgrades.characterType = CharacterType::BlueArcher;
    // One purchase value of 50 puts the upgrade mark's limit between the 49 and 50 green gems used
    // in the cases.
    upgrades.purchaseValues = {50};
    // One evolution per 10 upgrades: 10 upgrades give stage 1 and so "archer_2", while 99 give
    // stage 9, which is clamped to the last of the three skins.
    upgrades.evolveLevel = 10;
    w.data->characterUpgradeDataContainer->characterUpgradeData.push_back(upgrades);

    auto* object = engine::GameObject::Create("Hero");
    auto* hero = object->AddComponent<QR::CharacterVisual>();
    hero->characterType = CharacterType::BlueArcher;
    hero->skeletonGraphic = engine::GameObject::Create("Figure", &object->transform())->AddComponent<engine::SkeletonGraphic>();
    hero->upgradeVisual = engine::GameObject::Create("UpgradeMark", &object->transform());
    hero->Initialize();

    struct Case {
        int level, unlockShowed, upgrades, greenGems;
        bool forceOpen;
        bool shown;
        const char* skin;
        bool mark;
    };
    // The skin and the mark are checked even where the figure is hidden, so both have to be kept
    // up to date regardless of visibility. The last row has its unlock card shown but a level
    // below 3, and stays hidden.
    for (const Case& c : {Case{5, 0, 0, 0, false, false, "archer_1", false},   // past its level, never shown
                          Case{5, 0, 0, 0, true, true, "archer_1", false},     // forced open
                          Case{5, 1, 10, 49, false, true, "archer_2", false},  // evolved once
                          Case{2, 1, 99, 50, false, false, "archer_3", true}}) {  // below its level; stage clamped
        SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.unlockShowed) + "/" + std::to_string(c.upgrades));
        // The preferences and forceOpen are written before the event, because CharacterUpdate is
        // what makes the hero read them again.
        engine::PlayerPrefs::SetInt(PrefKeys::kLevel, c.level);
        engine::PlayerPrefs::SetInt(PrefKeys::UnlockShowed(CharacterType::BlueArcher), c.unlockShowed);
        engine::PlayerPrefs::SetInt(PrefKeys::UpgradeLevel(CharacterType::BlueArcher), c.upgrades);
        engine::PlayerPrefs::SetInt(PrefKeys::Currency(1), c.greenGems);
        hero->forceOpen = c.forceOpen;
        bus.InvokeEvent(EventTypes::CharacterUpdate);
        EXPECT_EQ(hero->skeletonGraphic->gameObject()->activeSelf(), c.shown);
        EXPECT_EQ(hero->skeletonGraphic->skinName(), c.skin);
        EXPECT_EQ(hero->upgradeVisual->activeSelf(), c.mark);
    }
}

TEST_F(VisualsTest, APlayerCallsBackForItsOwnClipOnly) {
    auto data = std::make_shared<engine::SkeletonData>();
    // The clip lengths matter to the timing below: 0.5 s for the first and 0.3 s for the second.
    data->AddAnimation({"animation", 0.5f, false, {}});
    data->AddAnimation({"open", 0.3f, false, {}});
    auto* object = engine::GameObject::Create("TowerHitEffect");
    auto* player = object->AddComponent<QR::SkeletonGraphicAnimationController>();
    player->skeletonGraphic = object->AddComponent<engine::SkeletonGraphic>(data);

    std::vector<std::string> calls;
    player->PlayAnimation("animation", false, [&] { calls.push_back("first"); });
    w.engine.StepSeconds(0.2);
    // The first clip is cut off at 0.2 of its 0.5 s. The full second that follows is longer than
    // either clip, so a callback left over from the first would have shown up in the list.
    player->PlayAnimation("open", false, [&] { calls.push_back("second"); });  // replaces the first
    w.engine.StepSeconds(1.0);
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
    player->PlayAnimation("open", true);  // a loop without a callback calls nothing
    // One second covers more than three rounds of the 0.3 s clip, and the list must still hold the
    // single earlier call.
    w.engine.StepSeconds(1.0);
    EXPECT_EQ(calls.size(), 1u);

    // This player has no skeleton assigned: the request is logged as an error and its callback is
    // not run, neither at once nor later.
    auto* bare = engine::GameObject::Create("Chest")->AddComponent<QR::SkeletonAnimationController>();
    bare->PlayAnimation("open", false, [&] { calls.push_back("never"); });
    w.engine.StepSeconds(1.0);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(w.engine.Logs().Contains(
        base::LogLevel::Error, "[SkeletonAnimationController] Skeleton or its animation state is missing; cannot play open"));
}

}  // namespace
