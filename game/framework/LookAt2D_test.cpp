/*
 * Drives LookAt2D through whole engine frames and reads back the local z angle of its object. The
 * fixture gives each test a fresh world with one looking object and one target, and the tests
 * change fields before the first step because Start takes the rest pose then. Most checks rely on
 * the warm start, which puts the object on its goal at once; the smoothing test turns it off.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "game/framework/LookAt2D.h"

namespace {

float LocalZ(const engine::Transform& t) {
    float z = t.localEulerAngles().z;
    // Makes the angle signed, so 300 reads as -60 and compares directly with the right-hand
    // limits.
    return z > 180.0f ? z - 360.0f : z;
}

class LookAtTest : public ::testing::Test {
protected:
    LookAtTest() {
        auto* go = engine::GameObject::Create("Head");
        look = go->AddComponent<LookAt2D>();
        target = &engine::GameObject::Create("Target")->transform();
        look->target = target;
    }

    // The constructor body creates objects in this world, which works because members are built
    // before the body runs.
    engine::Engine world;
    LookAt2D* look = nullptr;
    engine::Transform* target = nullptr;
};

TEST_F(LookAtTest, WarmStartSnapsToTheClampedGoal) {
    struct Case {
        FacingAxis axis;
        engine::Vector3 at;
        float expected;
    };
    for (const Case c : {Case{FacingAxis::Up, {0, 5, 0}, 0.0f},        // straight above, up axis
                         Case{FacingAxis::Right, {-5, 0, 0}, 60.0f},   // straight behind: clamped to the left limit
                         Case{FacingAxis::Right, {3, 3, 0}, 45.0f},
                         Case{FacingAxis::Right, {3, -3, 0}, -45.0f},
                         Case{FacingAxis::Down, {-3, 0, 0}, -90.0f + 30.0f}}) {  // -90 clamps to -60
        // Each case needs an object of its own, since the warm start snaps only once per
        // component.
        auto* go = engine::GameObject::Create("Aim");
        auto* aim = go->AddComponent<LookAt2D>();
        aim->facingAxis = c.axis;
        target->position(c.at);
        aim->target = target;
        world.Step();  // Start takes the rest pose (0), the first update snaps
        world.Step();
        EXPECT_NEAR(LocalZ(go->transform()), c.expected, 0.01f) << static_cast<int>(c.axis) << " " << c.at.x;
    }
}

TEST_F(LookAtTest, ATargetTooCloseLeavesTheRotationAlone) {
    target->position({0, 5, 0});
    world.StepFrames(2);
    const float before = LocalZ(look->transform());
    // The squared distance is 0.00005, below the 0.0001 at which Update gives up aiming.
    target->position({0.005f, 0.005f, 0});
    world.StepFrames(3);
    EXPECT_FLOAT_EQ(LocalZ(look->transform()), before);
}

TEST_F(LookAtTest, ADestroyedTargetStopsTheAim) {
    target->position({0, 5, 0});
    world.StepFrames(2);
    const float before = LocalZ(look->transform());
    engine::Destroy(target->gameObject());
    world.StepFrames(3);
    // The reference itself must turn false once its object is destroyed, as Update relies on that
    // test.
    EXPECT_FALSE(look->target);
    EXPECT_FLOAT_EQ(LocalZ(look->transform()), before);
}

TEST_F(LookAtTest, SmoothingApproachesTheGoalWithinTheSpeedLimit) {
    look->warmStart = false;
    look->maxSpeedDegPerSec = 120.0f;
    target->position({0, 5, 0});  // goal 60 (90 clamped)
    world.Step();
    float last = LocalZ(look->transform());
    for (int i = 0; i < 10; ++i) {
        world.Step();
        const float z = LocalZ(look->transform());
        EXPECT_GE(z, last);
        // At 60 frames a second, 120 degrees a second allows 2 degrees a frame; the 0.01 absorbs
        // rounding.
        EXPECT_LE(z - last, 120.0f / 60.0f + 0.01f);
        last = z;
    }
    // Eleven frames at 2 degrees make 22 at the most, so the goal must still be ahead.
    EXPECT_LT(last, 60.0f);
    world.StepSeconds(3.0);
    EXPECT_NEAR(LocalZ(look->transform()), 60.0f, 0.1f);
}

TEST_F(LookAtTest, LimitsAndStrengthAreAroundTheRestPose) {
    look->transform().localEulerAngles({0, 0, 30});  // rest pose taken at start
    look->maxLeftDeg = 20.0f;
    look->lookStrength01 = 0.5f;
    target->position({0, 5, 0});  // 90 deg: 60 from the rest pose, clamped to 20, halved
    world.StepFrames(2);
    EXPECT_NEAR(LocalZ(look->transform()), 40.0f, 0.01f);
}

TEST_F(LookAtTest, TheOffsetIsReadInTheParentsSpace) {
    auto* parent = engine::GameObject::Create("Body");
    parent->transform().localEulerAngles({0, 0, 90});
    look->transform().SetParent(&parent->transform(), false);
    // The parent's 90 degree turn takes world up to the local x axis, so the goal is 0; read in
    // world space it would be 90, clamped to 60.
    target->position({0, 5, 0});  // straight up in the world is straight ahead in the parent's space
    world.StepFrames(2);
    EXPECT_NEAR(LocalZ(look->transform()), 0.0f, 0.01f);
}

}  // namespace
