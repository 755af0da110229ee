/*
 * Checks the maths through results that can be worked out by hand. The first test fixes the Euler
 * order and the axis directions, the second the edge cases of the scalar and colour helpers, and
 * the third uses real game objects to show that transforms combine scale, rotation and position as
 * the maths intends.
 */
#include "engine/Math.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"

using namespace engine;

namespace {
// Compares each component within 1e-3, since sine, cosine and their inverses lose more than the
// 1e-5 that Vector3 equality allows.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}
}  // namespace

TEST(MathTest, EulerRoundTripsAndRotatesZThenXThenY) {
    // The angles lie in [0, 360) with x below 90, so eulerAngles returns the same three numbers
    // and not an equivalent set.
    for (Vector3 e : {Vector3(30, 45, 60), Vector3(10, 200, 350), Vector3(0, 90, 0), Vector3(80, 0, 10)})
        ExpectNear(Quaternion::Euler(e).eulerAngles(), e);
    // z then x then y: forward turned 90 about y points right; up rolled 90 about z points left.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::up(), Vector3::left());
    // The x turn tips forward to down, and the y turn then leaves it there; the opposite order
    // would give another result.
    ExpectNear(Quaternion::Euler(90, 90, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::LookRotation(Vector3(1, 0, 1)) * Vector3::forward(), Vector3(1, 0, 1).normalized());
    ExpectNear(Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f).eulerAngles(), Vector3(0, 45, 0));
}

TEST(MathTest, ScalarHelpers) {
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);  // half to even
    EXPECT_EQ(Mathf::TruncToInt(13.8f), 13);
    EXPECT_EQ(Mathf::TruncToInt(-7.9f), -7);
    EXPECT_EQ(Mathf::TruncToInt(1e20f), 2147483647);  // saturates instead of wrapping
    EXPECT_EQ(Mathf::TruncToInt(NAN), 0);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    float v = 0.0f, x = 0.0f;
    // Ten seconds in steps of 1/60, long enough for a smoothTime of 0.3 to settle.
    for (int i = 0; i < 600; ++i) x = Mathf::SmoothDamp(x, 10.0f, v, 0.3f, 1.0f / 60.0f);
    EXPECT_NEAR(x, 10.0f, 1e-3f);
    v = 0.0f;
    // One step of 0.1 at speed 2 may cover 0.2.
    EXPECT_LE(Mathf::SmoothDamp(0.0f, 10.0f, v, 0.3f, 2.0f, 0.1f), 0.2f + 1e-5f);  // the speed limit holds
    Color c;
    EXPECT_TRUE(Color::TryParseHtmlString("#FF800040", c));
    EXPECT_EQ(c.ToHtmlStringRGBA(), "FF800040");
    EXPECT_FALSE(Color::TryParseHtmlString("#GG0000", c));
}

TEST(MathTest, WorldTransformsComposeAndReparentingKeepsTheWorldPose) {
    Engine engine;
    GameObject* parent = GameObject::Create("p");
    parent->transform().position({10, 0, 0});
    parent->transform().rotation(Quaternion::Euler(0, 90, 0));
    parent->transform().localScale({2, 2, 2});
    GameObject* child = GameObject::Create("c", &parent->transform());
    child->transform().localPosition({0, 0, 1});
    // Scale turns (0, 0, 1) into (0, 0, 2), the rotation turns that into (2, 0, 0), and the
    // parent's position adds 10.
    ExpectNear(child->transform().position(), Vector3(12, 0, 0));
    child->transform().SetParent(nullptr, true);
    ExpectNear(child->transform().position(), Vector3(12, 0, 0));
    ExpectNear(child->transform().lossyScale(), Vector3(2, 2, 2));
    child->transform().SetParent(&parent->transform(), true);
    ExpectNear(child->transform().localPosition(), Vector3(0, 0, 1));
    // The child is under the parent again, so this call would close a loop.
    EXPECT_THROW(parent->transform().SetParent(&child->transform()), base::ArgumentException);
}
