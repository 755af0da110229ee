#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"

namespace engine {
namespace {

struct TriggerLog : Component, TriggerListener {
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider* other) override { log->push_back(name() + " enter " + other->name()); }
    void OnTriggerExit(Collider* other) override { log->push_back(name() + " exit " + other->name()); }
};

class PhysicsTest : public ::testing::Test {
public:
    Engine engine;
    std::vector<std::string> log;

    GameObject* Body(const std::string& name, Vector3 at, bool gravity = false) {
        GameObject* go = GameObject::Create(name);
        go->transform().position(at);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->useGravity = gravity;
        go->AddComponent<SphereCollider>()->radius = 0.5f;
        return go;
    }
};

TEST_F(PhysicsTest, BodiesMoveByVelocityGravityAndMovePositionInFixedSteps) {
    GameObject* walker = Body("walker", Vector3::zero());
    auto* rb = walker->GetComponent<Rigidbody>();
    rb->velocity(Vector3(1, 0, 0));
    engine.Step(0.02);
    engine.Step(0.02);  // fixed steps of 0.02 s of game time
    EXPECT_NEAR(walker->transform().position().x, 0.04f, 1e-5);

    Time::timeScale(0.0f);
    engine.StepSeconds(1.0);
    EXPECT_NEAR(walker->transform().position().x, 0.04f, 1e-5);  // frozen with game time
    Time::timeScale(1.0f);

    rb->isKinematic = true;
    engine.Step(0.02);
    EXPECT_NEAR(walker->transform().position().x, 0.04f, 1e-5);  // kinematic: velocity does nothing
    rb->MovePosition(Vector3(3, 0, 0));
    EXPECT_NEAR(walker->transform().position().x, 0.04f, 1e-5);  // applied in the next body step
    engine.Step(0.02);
    EXPECT_EQ(walker->transform().position(), Vector3(3, 0, 0));

    // Made dynamic again, it starts at rest rather than with its old speed.
    rb->isKinematic = false;
    engine.Step(0.02);
    EXPECT_EQ(walker->transform().position(), Vector3(3, 0, 0));

    rb->velocity(Vector3(1, 0, 0));
    rb->velocity(Vector3(NAN, 0, 0));  // refused
    EXPECT_EQ(rb->velocity(), Vector3(1, 0, 0));
}

TEST_F(PhysicsTest, FallingBodyLandsOnTheGroundAndStops) {
    GameObject* ground = GameObject::Create("ground");
    ground->transform().position(Vector3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->size = Vector3(40, 1, 4);
    GameObject* fighter = Body("fighter", Vector3(0, 2, 0), true);
    fighter->GetComponent<Rigidbody>()->velocity(Vector3(-1.25f, 0, 0));
    engine.StepSeconds(0.5);
    EXPECT_GT(fighter->transform().position().y, 0.5f);  // still falling
    EXPECT_NEAR(fighter->transform().position().x, -0.625f, 0.03f);
    engine.StepSeconds(1.5);
    EXPECT_NEAR(fighter->transform().position().y, 0.5f, 1e-3);  // resting on top
    const Vector3 v = fighter->GetComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(v.y, 0.0f, 1e-3);
    EXPECT_EQ(v.x, 0.0f);  // friction stopped the slide soon after landing
    EXPECT_NEAR(fighter->transform().position().x, -0.83f, 0.05f);

    // Walking by MovePosition on the ground keeps it on the ground.
    auto* rb = fighter->GetComponent<Rigidbody>();
    for (int i = 0; i < 50; ++i) {
        rb->MovePosition(rb->position() + Vector3(1, 0, 0) * 0.02f);
        engine.Step(0.02);
    }
    EXPECT_NEAR(fighter->transform().position().x, 0.17f, 0.05f);
    EXPECT_NEAR(fighter->transform().position().y, 0.5f, 0.01f);
}

TEST_F(PhysicsTest, TriggerEnterOnceExitWhenLeavingAndNoExitWhenSwitchedOff) {
    GameObject* gate = GameObject::Create("gate");
    gate->transform().position(Vector3(0, 0, 0));
    auto* box = gate->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = Vector3(1, 4, 4);
    gate->AddComponent<TriggerLog>()->log = &log;

    GameObject* red = Body("red", Vector3(-3, 0, 0));
    red->AddComponent<TriggerLog>()->log = &log;
    red->GetComponent<Rigidbody>()->velocity(Vector3(5, 0, 0));
    engine.StepSeconds(1.0);  // passes through the gate
    EXPECT_EQ(log, (std::vector<std::string>{"gate enter red", "red enter gate", "gate exit red", "red exit gate"}));

    // A static collider never meets a trigger; a body switched off inside leaves silently
    // and enters again when it comes back.
    log.clear();
    GameObject::Create("wall")->AddComponent<SphereCollider>();
    auto* rb = red->GetComponent<Rigidbody>();
    rb->velocity(Vector3::zero());
    rb->position(Vector3::zero());
    engine.Step(0.02);  // one fixed step each
    red->SetActive(false);
    engine.Step(0.02);
    red->SetActive(true);
    engine.Step(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"gate enter red", "red enter gate", "gate enter red", "red enter gate"}));
}

TEST_F(PhysicsTest, OverlapSphereFiltersByMaskAndLiveness) {
    LayerMask::SetLayerName(8, "BlueTeam");
    LayerMask::SetLayerName(9, "RedTeam");
    EXPECT_EQ(LayerMask::NameToLayer("RedTeam"), 9);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::GetMask({"BlueTeam", "RedTeam", "Nope"}), (1 << 8) | (1 << 9));

    GameObject* red1 = Body("red1", Vector3(1, 0, 0));
    GameObject* red2 = Body("red2", Vector3(3.4f, 0, 0));  // surface 2.9 from the centre
    GameObject* redFar = Body("redFar", Vector3(4, 0, 0));
    GameObject* blue = Body("blue", Vector3(0.5f, 0, 0));
    GameObject* redOff = Body("redOff", Vector3(0, 0, 0));
    for (GameObject* go : {red1, red2, redFar, redOff}) go->layer = 9;
    blue->layer = 8;
    redOff->GetComponent<SphereCollider>()->enabled(false);

    std::vector<std::string> hit;
    for (Collider* c : Physics::OverlapSphere(Vector3::zero(), 3.0f, LayerMask::GetMask({"RedTeam"})))
        hit.push_back(c->name());
    EXPECT_EQ(hit, (std::vector<std::string>{"red1", "red2"}));
    EXPECT_EQ(Physics::OverlapSphere(Vector3::zero(), 3.0f, 1 << 8).size(), 1u);
    red1->SetActive(false);
    EXPECT_EQ(Physics::OverlapSphere(Vector3::zero(), 3.0f, 1 << 9).size(), 1u);
}

TEST_F(PhysicsTest, IgnoredLayersNeitherTriggerNorBlock) {
    Physics::IgnoreLayerCollision(3, 9);
    GameObject* gate = GameObject::Create("gate");
    gate->layer = 3;
    auto* trigger = gate->AddComponent<SphereCollider>();
    trigger->isTrigger = true;
    gate->AddComponent<TriggerLog>()->log = &log;
    GameObject* red = Body("red", Vector3::zero());
    red->layer = 9;
    engine.Step(0.02);
    EXPECT_TRUE(log.empty());
    red->layer = 0;
    engine.Step(0.02);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(PhysicsTest, QueriesKeepTheOrderCollidersWereMadeInThroughPoolingAndSwitching) {
    GameObject* a = Body("a", Vector3(0.1f, 0, 0));
    GameObject* b = Body("b", Vector3(0.2f, 0, 0));
    GameObject* c = Body("c", Vector3(0.3f, 0, 0));
    auto names = [] {
        std::vector<std::string> out;
        for (Collider* col : Physics::OverlapSphere(Vector3::zero(), 1.0f)) out.push_back(col->name());
        return out;
    };
    a->SetActive(false);
    b->SetActive(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"c"}));
    b->SetActive(true);
    a->SetActive(true);
    c->GetComponent<SphereCollider>()->enabled(false);
    c->GetComponent<SphereCollider>()->enabled(true);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c"}));
    Destroy(b);
    engine.Step();
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "c"}));
}

TEST_F(PhysicsTest, AColliderBelongsToTheNearestBodyAboveItAsTheHierarchyChanges) {
    GameObject* fighter = GameObject::Create("fighter");
    GameObject* hand = GameObject::Create("hand", &fighter->transform());
    auto* collider = hand->AddComponent<SphereCollider>();
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    auto* own = fighter->AddComponent<Rigidbody>();
    EXPECT_EQ(collider->attachedRigidbody(), own);
    GameObject* other = Body("other", Vector3(5, 0, 0));
    hand->transform().SetParent(&other->transform());
    EXPECT_EQ(collider->attachedRigidbody(), other->GetComponent<Rigidbody>());
    hand->transform().SetParent(&fighter->transform());
    Destroy(own);
    EXPECT_EQ(collider->attachedRigidbody(), own);  // until the frame's destroys
    engine.Step();
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);

    // Trigger events reach the body's object too, by the link as it is now.
    GameObject* gate = GameObject::Create("gate");
    auto* trigger = gate->AddComponent<SphereCollider>();
    trigger->isTrigger = true;
    fighter->AddComponent<Rigidbody>()->useGravity = false;
    fighter->AddComponent<TriggerLog>()->log = &log;
    engine.Step(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"fighter enter gate"}));
}

TEST_F(PhysicsTest, SceneryIsMetWhereItIsNowAfterItsParentMovesOrItsSizeChanges) {
    GameObject* platform = GameObject::Create("platform");
    GameObject* top = GameObject::Create("top", &platform->transform());
    auto* box = top->AddComponent<BoxCollider>();
    box->size = Vector3(2, 1, 2);
    GameObject* ball = Body("ball", Vector3(0, 3, 0), true);
    ball->layer = 9;
    const int scenery = 1 << 0;
    engine.StepSeconds(1.0);
    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.05f);  // resting on the box
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0, 0.5f, 0), 0.1f, scenery).size(), 1u);

    platform->transform().position(Vector3(10, 0, 0));
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0, 0.5f, 0), 0.1f, scenery).size(), 0u);
    ASSERT_EQ(Physics::OverlapSphere(Vector3(10, 0.5f, 0), 0.1f, scenery).size(), 1u);
    engine.StepSeconds(1.0);
    EXPECT_LT(ball->transform().position().y, 0.0f);  // nothing under it any more

    box->size = Vector3(30, 1, 2);
    ball->GetComponent<Rigidbody>()->position(Vector3(0, 3, 0));
    ball->GetComponent<Rigidbody>()->velocity(Vector3::zero());
    engine.StepSeconds(1.0);
    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.05f);
}

TEST_F(PhysicsTest, ABodyUnderAnotherSeesItWhereItWasLeftAfterItsOwnContacts) {
    GameObject* ground = GameObject::Create("ground");
    ground->transform().position(Vector3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->size = Vector3(40, 1, 4);
    GameObject* carrier = Body("carrier", Vector3(0, 0.5f, 0), true);
    GameObject* rider = Body("rider", Vector3(1, 0.5f, 0));
    rider->transform().SetParent(&carrier->transform());
    // The carrier sinks under gravity and is pushed back up each step; the rider,
    // level with it, only touches the ground if it were met before that push.
    engine.StepSeconds(1.0);
    EXPECT_NEAR(carrier->transform().position().y, 0.5f, 1e-3);
    EXPECT_NEAR(rider->transform().localPosition().y, 0.0f, 1e-4);
}

// Bodies resting on the ground sink a little under gravity each step and are
// pushed back out: the triggers meet them where that push left them, whatever
// the hierarchy. A trigger just under the ground's top is never entered, one
// just above it is.
TEST_F(PhysicsTest, TriggersMeetBodiesWhereTheirContactsLeftThem) {
    enum class Kind { Root, RootCentred, UnderGroup, UnderMovedParent, BallOnChild, Turned, UnderABody };
    for (Kind kind : {Kind::Root, Kind::RootCentred, Kind::UnderGroup, Kind::UnderMovedParent, Kind::BallOnChild,
                      Kind::Turned, Kind::UnderABody}) {
        SCOPED_TRACE("case " + std::to_string(static_cast<int>(kind)));
        log.clear();
        std::vector<GameObject*> made;
        auto make = [&](const std::string& name, Transform* parent = nullptr) {
            GameObject* go = GameObject::Create(name, parent);
            if (!parent) made.push_back(go);
            return go;
        };
        make("ground")->AddComponent<BoxCollider>()->size = Vector3(20, 1, 20);
        made.back()->transform().position(Vector3(0, -0.5f, 0));
        for (float top : {-0.002f, 0.002f}) {
            GameObject* gate = make(top < 0 ? "deep" : "shallow");
            gate->transform().position(Vector3(0, top - 0.5f, 0));
            auto* box = gate->AddComponent<BoxCollider>();
            box->isTrigger = true;
            box->size = Vector3(4, 1, 4);
            gate->AddComponent<TriggerLog>()->log = &log;
        }
        const float r = 0.3f;
        Transform* parent = nullptr;
        if (kind == Kind::UnderGroup) parent = &make("pool")->transform();
        if (kind == Kind::UnderMovedParent) {
            parent = &make("lane")->transform();
            parent->position(Vector3(0.25f, 0, 0.5f));
        }
        if (kind == Kind::UnderABody) {
            GameObject* carrier = make("carrier");
            carrier->AddComponent<Rigidbody>()->useGravity = false;
            parent = &carrier->transform();
        }
        GameObject* body = GameObject::Create(kind == Kind::BallOnChild ? "body" : "ball", parent);
        if (!parent) made.push_back(body);
        body->AddComponent<Rigidbody>();
        if (kind == Kind::Turned) body->transform().rotation(Quaternion::Euler(0, 30, 0));
        GameObject* ballObject = body;
        if (kind == Kind::BallOnChild) {
            ballObject = GameObject::Create("ball", &body->transform());
            ballObject->transform().localPosition(Vector3(0, r, 0));
        }
        auto* ball = ballObject->AddComponent<SphereCollider>();
        ball->radius = r;
        if (kind == Kind::RootCentred) {
            body->transform().position(Vector3(0, r, 0));
        } else if (kind != Kind::BallOnChild) {
            ball->center = Vector3(0, r, 0);
        }
        for (int step = 0; step < 5; ++step) engine.Step(0.02);
        EXPECT_NEAR(ballObject->transform().TransformPoint(ball->center).y, r, 1e-4f);
        EXPECT_EQ(log, (std::vector<std::string>{"shallow enter ball"}));
        for (GameObject* go : made) Destroy(go);
        engine.Step(0.02);
    }
}

// A second body on the ball's object moves it after the ball's own body has
// stepped: the trigger meets the ball where both left it.
TEST_F(PhysicsTest, TriggersMeetABallMovedByASecondBodyOnItsObject) {
    GameObject* gate = GameObject::Create("gate");
    auto* box = gate->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = Vector3(1, 4, 4);
    gate->AddComponent<TriggerLog>()->log = &log;
    GameObject* floor = GameObject::Create("floor");  // far below, but scenery to keep out of
    floor->transform().position(Vector3(0, -10, 0));
    floor->AddComponent<BoxCollider>();
    GameObject* ball = Body("ball", Vector3(-1.05f, 0, 0));
    auto* pusher = ball->AddComponent<Rigidbody>();
    pusher->useGravity = false;
    pusher->velocity(Vector3(5, 0, 0));
    engine.Step(0.02);  // one fixed step: 0.1 to the right, into the gate
    EXPECT_EQ(log, (std::vector<std::string>{"gate enter ball"}));
}

// A ball's world centre, read the short way for an unturned, unscaled object,
// against TransformPoint on seeded random hierarchies: bit for bit the same.
// So is the shape worked out from the last one after a move, against a fresh measure.
TEST_F(PhysicsTest, BallCentreMatchesTransformPointOnRandomHierarchies) {
    RandomSource random(20261228);
    // Now and then an exact zero of either sign, or a value from the sides of the lane.
    auto coordinate = [&] {
        switch (random.Range(0, 6)) {
        case 0: return 0.0f;
        case 1: return -0.0f;
        default: return random.Range(-40.0f, 40.0f);
        }
    };
    auto point = [&] { return Vector3(coordinate(), coordinate(), coordinate()); };
    auto same = [](Vector3 a, Vector3 b) {
        return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
               std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
               std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
    };
    RandomSource teleports(20261229);  // apart, so the scenes are the same with or without it
    int shortWays = 0;
    for (int scene = 0; scene < 400; ++scene) {
        // Up to three levels above the ball: grouping objects at the origin, or moved,
        // turned or scaled ones; the ball's own object is mostly only moved.
        Transform* parent = nullptr;
        const int levels = random.Range(0, 4);
        for (int i = 0; i < levels; ++i) {
            GameObject* level = GameObject::Create("level", parent);
            const int kind = random.Range(0, 4);
            if (kind >= 1) level->transform().localPosition(point());
            if (kind == 2) level->transform().localRotation(Quaternion::Euler(point()));
            if (kind == 3) level->transform().localScale(Vector3(random.Range(0.5f, 2.0f), 1, random.Range(0.5f, 2.0f)));
            parent = &level->transform();
        }
        GameObject* fighter = GameObject::Create("fighter", parent);
        fighter->transform().localPosition(point());
        if (random.Range(0, 6) == 0) fighter->transform().localRotation(Quaternion::Euler(0, random.Range(0.0f, 360.0f), 0));
        if (random.Range(0, 6) == 0) fighter->transform().localScale(Vector3(2, 2, 2));
        auto* ball = fighter->AddComponent<SphereCollider>();
        ball->center = random.Range(0, 4) == 0 ? Vector3(0, random.Range(0.1f, 0.6f), 0) : point();
        for (int read = 0; read < 3; ++read) {
            SCOPED_TRACE("scene " + std::to_string(scene) + " read " + std::to_string(read));
            const Vector3 expected = fighter->transform().TransformPoint(ball->center);
            EXPECT_TRUE(same(ball->WorldCenter(), expected));
            // Moved as the body step moves it: by a world position, now and then a
            // move to a point of its own, then read again.
            const physics_detail::Shape before = physics_detail::ShapeOf(*ball);
            const physics_detail::CentreRule rule = physics_detail::CentreRuleOf(*ball);
            const Vector3 step = point();
            const Vector3 to = teleports.Range(0, 3) == 0 ? step : fighter->transform().position() + step * 0.01f;
            fighter->transform().position(to);
            physics_detail::Shape after;
            if (!physics_detail::MovedBall(fighter->transform(), rule, before, after)) continue;
            ++shortWays;
            const physics_detail::Shape measured = physics_detail::ShapeOf(*ball);
            EXPECT_TRUE(after.sphere);
            EXPECT_TRUE(same(after.c, measured.c));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(after.r), std::bit_cast<std::uint32_t>(measured.r));
            EXPECT_TRUE(same(after.b.min, measured.b.min));
            EXPECT_TRUE(same(after.b.max, measured.b.max));
        }
        Destroy(parent ? parent->root()->gameObject() : fighter);
    }
    EXPECT_GT(shortWays, 300);  // the short way is the common one, not a corner
}

// Bodies on seeded random hierarchies stepped twice over: as they are, where most
// are written once a step, and beside a second body sharing an object, which has
// every body written move by move. Bit for bit the same places, speeds and events.
namespace late_moves {

struct Traced : Component, TriggerListener {
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider* other) override { log->push_back(name() + " enter " + other->name()); }
    void OnTriggerExit(Collider* other) override { log->push_back(name() + " exit " + other->name()); }
};

std::vector<std::uint32_t> Run(std::uint64_t seed, bool shareAnObject) {
    Engine engine;
    RandomSource random(seed);
    auto coordinate = [&](float range) {
        switch (random.Range(0, 6)) {
        case 0: return 0.0f;
        case 1: return -0.0f;
        default: return random.Range(-range, range);
        }
    };
    auto point = [&](float range) { return Vector3(coordinate(range), coordinate(range), coordinate(range)); };
    std::vector<std::string> log;
    GameObject* ground = GameObject::Create("ground");
    ground->transform().position(Vector3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->size = Vector3(40, 1, 40);
    for (int i = 0; i < 3; ++i) {
        GameObject* gate = GameObject::Create("gate" + std::to_string(i));
        gate->transform().position(point(3));
        auto* box = gate->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = Vector3(random.Range(0.2f, 2.0f), random.Range(0.2f, 2.0f), random.Range(0.2f, 2.0f));
        gate->AddComponent<Traced>()->log = &log;
    }
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 24; ++i) {
        Transform* parent = nullptr;
        switch (random.Range(0, 5)) {
        case 0: parent = &GameObject::Create("pool")->transform(); break;
        case 1: parent = &GameObject::Create("lane")->transform(); parent->position(point(2)); break;
        case 2:
            parent = &GameObject::Create("turned")->transform();
            parent->rotation(Quaternion::Euler(0, random.Range(0.0f, 360.0f), 0));
            break;
        default: break;
        }
        GameObject* go = GameObject::Create("body" + std::to_string(i), parent);
        go->transform().localPosition(point(3) + Vector3(0, 1, 0));
        if (random.Range(0, 8) == 0) go->transform().localRotation(Quaternion::Euler(0, random.Range(0.0f, 360.0f), 0));
        if (random.Range(0, 8) == 0) go->transform().localScale(Vector3(1.5f, 1.5f, 1.5f));
        auto* rb = go->AddComponent<Rigidbody>();
        rb->useGravity = random.Range(0, 4) != 0;
        rb->drag = random.Range(0, 2) == 0 ? 0.0f : 3.0f;
        rb->isKinematic = random.Range(0, 10) == 0;
        rb->velocity(point(2));
        const int balls = random.Range(0, 8) == 0 ? 2 : 1;
        for (int b = 0; b < balls; ++b) {
            GameObject* holder = go;
            if (random.Range(0, 8) == 0) {
                holder = GameObject::Create("ball", &go->transform());
                holder->transform().localPosition(point(0.5f));
            }
            auto* ball = holder->AddComponent<SphereCollider>();
            ball->radius = random.Range(0.2f, 0.6f);
            switch (random.Range(0, 3)) {
            case 0: ball->center = point(0.5f); break;
            case 1: ball->center = Vector3(0, ball->radius, 0); break;
            default: break;
            }
        }
        bodies.push_back(rb);
    }
    if (shareAnObject) {
        GameObject* pair = GameObject::Create("pair");
        pair->AddComponent<Rigidbody>()->useGravity = false;
        pair->AddComponent<Rigidbody>()->useGravity = false;
    }
    std::vector<std::uint32_t> trace;
    auto bits = [&](Vector3 v) {
        for (float f : {v.x, v.y, v.z}) trace.push_back(std::bit_cast<std::uint32_t>(f));
    };
    for (int step = 0; step < 40; ++step) {
        for (Rigidbody* rb : bodies) {
            switch (random.Range(0, 10)) {
            case 0: rb->MovePosition(rb->position() + point(0.05f)); break;
            case 1: rb->MovePosition(point(2)); break;
            case 2: rb->AddForce(point(20)); break;
            case 3: rb->MoveRotation(Quaternion::Euler(0, random.Range(0.0f, 360.0f), 0)); break;
            default: break;
            }
        }
        engine.Step(0.02);
        for (Rigidbody* rb : bodies) {
            bits(rb->position());
            bits(rb->velocity());
            bits(rb->transform().localPosition());
        }
    }
    for (const std::string& line : log)
        for (char c : line) trace.push_back(static_cast<unsigned char>(c));
    return trace;
}

}  // namespace late_moves

TEST(PhysicsLateMoves, BodiesWrittenOnceAStepMatchMoveByMoveOnRandomScenes) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        EXPECT_EQ(late_moves::Run(seed, false), late_moves::Run(seed, true));
    }
}

// The contact step, four bodies side by side, against a body-at-a-time reading
// of the same rules on seeded random scenes: bit for bit the same speeds and moves.
namespace contact_reference {
using namespace physics_detail;

void Contact(ContactBody& body, const std::vector<ContactShape>& own, const std::vector<ContactShape>& scenery,
             const IgnoreMatrix& ignore, Vector3 gravity, float dt) {
    for (std::uint32_t k = body.first; k < body.first + body.count; ++k) {
        Shape mine = own[k].shape;
        mine.Move(body.moved);
        for (const ContactShape& obstacle : scenery) {
            if (!LayersTouch(ignore, own[k].layer, obstacle.layer)) continue;
            Vector3 push;
            if (!Separate(mine, obstacle.shape, push)) continue;
            mine.Move(push);
            body.moved += push;
            const float len = push.magnitude();
            if (len <= 0.0f) continue;
            const Vector3 n = push / len;
            Vector3& v = body.v;
            const float into = Vector3::Dot(v, n);
            if (into < 0.0f) v -= n * into;
            const float support = -Vector3::Dot(gravity, n);
            if (support <= 0.0f) continue;
            const Vector3 tangent = v - n * Vector3::Dot(v, n);
            const float speed = tangent.magnitude();
            const float slow = 0.5f * (own[k].friction + obstacle.friction) * support * dt;
            if (speed > 0.0f) v -= speed <= slow ? tangent : tangent * (slow / speed);
        }
    }
}

Shape Sphere(Vector3 c, float r) { return {true, c, r, {c - Vector3(r, r, r), c + Vector3(r, r, r)}}; }
Shape Box(Vector3 min, Vector3 max) { return {false, (min + max) * 0.5f, 0.0f, {min, max}}; }
bool Same(Vector3 a, Vector3 b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}
// The plain sphere-and-box push: the length taken every time.
bool SphereOutOfBox(Vector3 c, float r, const Bounds& b, Vector3& push) {
    const Vector3 q(std::clamp(c.x, b.min.x, b.max.x), std::clamp(c.y, b.min.y, b.max.y), std::clamp(c.z, b.min.z, b.max.z));
    const Vector3 d = c - q;
    const float dist = d.magnitude();
    if (dist >= r) return false;
    if (dist > 1e-6f) {
        push = d * ((r - dist) / dist);
        return true;
    }
    const float pens[6] = {c.x - b.min.x, b.max.x - c.x, c.y - b.min.y, b.max.y - c.y, c.z - b.min.z, b.max.z - c.z};
    const Vector3 dirs[6] = {Vector3::left(), Vector3::right(), Vector3::down(), Vector3::up(), Vector3::back(),
                             Vector3::forward()};
    int best = 3;
    for (int i = 0; i < 6; ++i)
        if (pens[i] < pens[best]) best = i;
    push = dirs[best] * (pens[best] + r);
    return true;
}

// Steps `bodies` side by side and one at a time, expects the two bit for bit
// the same, and gives the reference's bodies back.
std::vector<ContactBody> StepBothWays(std::vector<ContactBody> bodies, const std::vector<ContactShape>& own,
                                      const std::vector<ContactShape>& scenery, const IgnoreMatrix& ignore, int scene) {
    std::vector<ContactBody> expected = bodies;
    const Vector3 gravity(0, -9.81f, 0);
    for (ContactBody& body : expected) Contact(body, own, scenery, ignore, gravity, 0.02f);
    Contacts(bodies, own, scenery, ignore, gravity, 0.02f);
    for (std::size_t b = 0; b < bodies.size(); ++b) {
        SCOPED_TRACE("scene " + std::to_string(scene) + " body " + std::to_string(b));
        EXPECT_TRUE(Same(bodies[b].v, expected[b].v));
        EXPECT_TRUE(Same(bodies[b].moved, expected[b].moved));
    }
    return expected;
}
}  // namespace contact_reference

TEST(PhysicsContacts, SideBySideStepMatchesOneBodyAtATimeOnRandomScenes) {
    using namespace physics_detail;
    using namespace contact_reference;
    RandomSource random(20261228);
    auto point = [&](float spread) {
        return Vector3(random.Range(-spread, spread), random.Range(-spread, spread), random.Range(-spread, spread));
    };
    int checked = 0;
    for (int scene = 0; scene < 400; ++scene) {
        // A ground slab and walls; now and then a ball of scenery, which no four-wide pass takes.
        std::vector<ContactShape> scenery;
        const int pieces = random.Range(1, 5);
        for (int i = 0; i < pieces; ++i) {
            const Vector3 lo = point(2.0f);
            const Shape shape = scene % 7 == 6 && i == 0 ? Sphere(lo, random.Range(0.1f, 1.0f))
                                                         : Box(lo, lo + Vector3(random.Range(0.0f, 3.0f), random.Range(0.0f, 1.0f),
                                                                                random.Range(0.0f, 3.0f)));
            scenery.push_back({shape, random.Range(0, 3), random.Range(0.0f, 1.0f)});
        }
        IgnoreMatrix ignore{};
        if (scene % 3 == 0) ignore[1] = ignore[2] = (1u << 1) | (1u << 2);
        std::vector<ContactShape> own;
        std::vector<ContactBody> bodies;
        const int count = random.Range(0, 14);  // full groups of four and a rest
        for (int b = 0; b < count; ++b) {
            ContactBody body;
            body.v = random.Range(0, 4) == 0 ? Vector3::zero() : point(3.0f);
            body.first = static_cast<std::uint32_t>(own.size());
            body.count = random.Range(0, 8) == 0 ? 2 : 1;
            for (std::uint32_t k = 0; k < body.count; ++k) {
                // Near a piece of scenery: resting on it, sunk into it, or its centre inside.
                const Bounds& near = scenery[random.Range(0, pieces)].shape.b;
                Vector3 c(random.Range(near.min.x, near.max.x), near.max.y, random.Range(near.min.z, near.max.z));
                const float r = random.Range(0.05f, 0.6f);
                c.y += r * random.Range(-1.2f, 1.1f);
                if (random.Range(0, 10) == 0) c = near.center();
                const Shape shape = random.Range(0, 10) == 0 ? Box(c - Vector3(r, r, r), c + Vector3(r, r, r)) : Sphere(c, r);
                own.push_back({shape, random.Range(0, 3), random.Range(0.0f, 1.0f)});
            }
            bodies.push_back(body);
        }
        for (const ContactBody& body : StepBothWays(bodies, own, scenery, ignore, scene))
            checked += !Same(body.moved, Vector3::zero());
    }
    EXPECT_GT(checked, 1000);  // most bodies met something
}

// A crowd standing on the ground, as a lane has it most of the time: whole
// groups of four at rest or falling straight down (no sideways speed to slow),
// with now and then one that slides or stands on a layer the ground ignores.
// Side by side and one body at a time agree bit for bit.
TEST(PhysicsContacts, SideBySideStepMatchesOneBodyAtATimeForACrowdAtRest) {
    using namespace physics_detail;
    using namespace contact_reference;
    RandomSource random(20261230);
    const std::vector<ContactShape> ground{{Box({-30, -1, -10}, {30, 0, 10}), 0, 0.6f}};
    IgnoreMatrix ignore{};
    ignore[0] = ignore[2] = (1u << 0) | (1u << 2);
    int resting = 0, sliding = 0;
    for (int scene = 0; scene < 200; ++scene) {
        std::vector<ContactShape> own;
        std::vector<ContactBody> bodies;
        const int count = random.Range(4, 17);
        for (int b = 0; b < count; ++b) {
            ContactBody body;
            const int kind = random.Range(0, 12);
            if (kind == 0) body.v = Vector3(random.Range(-2.0f, 2.0f), 0, random.Range(-2.0f, 2.0f));
            if (kind == 1) body.v = Vector3(0, -random.Range(0.0f, 5.0f), 0);
            body.first = static_cast<std::uint32_t>(own.size());
            body.count = 1;
            const float r = random.Range(0, 2) ? 0.3f : 0.6f;
            // Its feet a little below the top after a step of falling, or exactly on it.
            const Vector3 c(random.Range(-29.0f, 29.0f), r - (random.Range(0, 4) ? random.Range(0.0f, 0.01f) : 0.0f),
                            random.Range(-9.0f, 9.0f));
            own.push_back({Sphere(c, r), kind == 2 ? 2 : 1, 0.6f});
            bodies.push_back(body);
            (kind == 0 ? sliding : resting) += 1;
        }
        StepBothWays(bodies, own, ground, ignore, scene);
    }
    EXPECT_GT(sliding, 100);
    EXPECT_GT(resting, 1000);
}

// Spheres against boxes, side by side with the plain push on seeded random pairs:
// apart, touching to the last bit, overlapping and inside, tiny and huge, with
// infinities and NaN in the centre. Same answer, same push, bit for bit.
TEST(PhysicsContacts, SphereAndBoxPushMatchesThePlainOneOnRandomPairs) {
    using namespace physics_detail;
    using namespace contact_reference;
    RandomSource random(20261229);
    int apart = 0, met = 0;
    for (int i = 0; i < 20000; ++i) {
        const float scale = std::ldexp(1.0f, random.Range(-70, 20));
        const Vector3 lo(random.Range(-2.0f, 2.0f) * scale, random.Range(-2.0f, 2.0f) * scale, random.Range(-2.0f, 2.0f) * scale);
        const Shape box = Box(lo, lo + Vector3(random.Range(0.0f, 2.0f), random.Range(0.0f, 2.0f), random.Range(0.0f, 2.0f)) * scale);
        float r = random.Range(0.0f, 1.0f) * scale;
        Vector3 c = lo + Vector3(random.Range(-2.0f, 4.0f), random.Range(-2.0f, 4.0f), random.Range(-2.0f, 4.0f)) * scale;
        switch (random.Range(0, 8)) {
        case 0: c.x = box.b.max.x + r; break;  // exactly a radius off one face
        case 1: c.y = std::nextafter(box.b.min.y - r, 0.0f); break;
        case 2: r = std::fabs(c.z - box.b.max.z); break;
        case 3: c.x = random.Range(0, 2) ? INFINITY : NAN; break;
        case 4: r = random.Range(0, 2) ? 0.0f : -r; break;
        default: break;
        }
        for (const bool sphereMoves : {true, false}) {
            SCOPED_TRACE("pair " + std::to_string(i));
            const Shape ball = Sphere(c, r);
            Vector3 push(7, 7, 7), expected(7, 7, 7);
            const bool touch = sphereMoves ? Separate(ball, box, push) : Separate(box, ball, push);
            const bool expectedTouch = SphereOutOfBox(c, r, box.b, expected);
            if (!sphereMoves && expectedTouch) expected = -expected;
            ASSERT_EQ(touch, expectedTouch);
            EXPECT_TRUE(Same(push, expected));
            (touch ? met : apart) += 1;
        }
    }
    EXPECT_GT(apart, 5000);
    EXPECT_GT(met, 3000);
}

}  // namespace
}  // namespace engine
