#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"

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

}  // namespace
}  // namespace engine
