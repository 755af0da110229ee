/*
 * Steps simulated time through the chest's drop and checks what is visible, played and called at
 * each stage. The fixture builds a fresh chest and records the camera punches; one test follows a
 * whole drop, the other restarts one and freezes time.
 */
#include "game/battle/InGameOfferChestAnimationController.h"

#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/ParticleBurst.h"
#include "game/battle/SkeletonAnimationController.h"
#include "game/framework/testing/TestRegistry.h"

namespace {

using Game::Scripts::QuarryRaiders::ChestOffer::BuildOfferChest;
using Game::Scripts::QuarryRaiders::ChestOffer::InGameOfferChestAnimationController;

struct ChestTest : ::testing::Test {
    ChestTest() {
        auto skeleton = std::make_shared<engine::SkeletonData>();
        // The name must match kFallingClip, which Fall asks for.
        skeleton->AddAnimation({"ChestFalling", 1.1f, false, {}});
        chest = BuildOfferChest(nullptr, skeleton);
        punches = t.Record(EventTypes::PunchCameraBig);
    }
    engine::GameObject& Skeleton() { return *chest->skeletonAnimationController->gameObject(); }

    // Declared before the chest so that the test world exists when the constructor body builds it,
    // and outlives the other members.
    Game::Scripts::Framework::fixtures::TestRegistry t;
    InGameOfferChestAnimationController* chest = nullptr;
    std::shared_ptr<std::vector<float>> punches;
};

TEST_F(ChestTest, TheChestFallsBurstsHandsOverAfterOnePointNineSecondsAndGoesASecondLater) {
    std::vector<float> opened;
    chest->PlayChestAnimation([&] { opened.push_back(engine::Time::time()); });
    EXPECT_TRUE(chest->gameObject()->activeSelf());
    EXPECT_FALSE(Skeleton().activeSelf());
    // Each stop lies 0.05 s past an event: 0.2 s follows the skeleton's appearance at 0.15 s but
    // precedes the landing scale at 0.25 s.
    t.world->StepSeconds(0.2);
    EXPECT_TRUE(Skeleton().activeSelf());
    ASSERT_EQ(chest->skeletonAnimationController->skeletonGraphic->played.size(), 1u);
    EXPECT_EQ(chest->skeletonAnimationController->skeletonGraphic->played[0].name, "ChestFalling");
    EXPECT_EQ(Skeleton().transform().localScale(), engine::Vector3::zero());
    t.world->StepSeconds(0.1);
    EXPECT_EQ(Skeleton().transform().localScale(), engine::Vector3(1.25f, 1.25f, 1.25f));
    t.world->StepSeconds(0.65);
    ASSERT_EQ(punches->size(), 1u);
    // The tolerance allows for an event that fires on the first step after its exact time.
    EXPECT_NEAR((*punches)[0], 0.9f, 0.02f);
    EXPECT_EQ(chest->explosionParticle->playCount, 1);
    t.world->StepSeconds(1.0);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NEAR(opened[0], 1.9f, 0.02f);
    EXPECT_TRUE(chest->gameObject()->activeSelf());
    t.world->StepSeconds(1.0);
    EXPECT_FALSE(chest->gameObject()->activeSelf());
}

TEST_F(ChestTest, ASecondFallDropsTheFirstAndTimeScaleZeroHoldsIt) {
    int opened = 0;
    chest->PlayChestAnimation([&] { ++opened; });
    // Interrupts after the burst at 0.9 s but before the callback due at 1.9 s.
    t.world->StepSeconds(1.0);
    chest->PlayChestAnimation([&] { opened += 10; });
    engine::Time::timeScale(0.0f);
    t.world->StepSeconds(5.0);
    EXPECT_EQ(opened, 0);
    engine::Time::timeScale(1.0f);
    t.world->StepSeconds(2.0);
    // The different increments tell the callbacks apart: 11 would mean that the dropped drop had
    // also reached its callback.
    EXPECT_EQ(opened, 10);
}

}  // namespace
