/*
 * Runs the pooling managers, the generic ObjectPool and MonoSingleton in a test world supplied by
 * TestRegistry. The PoolTest fixture fills an object manager and a particle manager from small
 * tables. The tests then draw objects, send them back by direct call, delay, deactivation or scene
 * switch, and compare the free and active sides of the pool. Delays and effects advance when a
 * test steps the world, so what is checked before and after a step matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>
#include <set>

#include "base/Errors.h"
#include "engine/SceneManager.h"
#include "engine/ui/ParticleBurst.h"
#include "game/framework/GameObjectPoolingManager.h"
#include "game/framework/LevelLoader.h"
#include "game/framework/MonoSingleton.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/ParticlePoolingManager.h"
#include "game/framework/testing/TestRegistry.h"

namespace {

using Game::Scripts::Framework::fixtures::TestRegistry;

// A pooled object's own component: counts its resets.
struct Resettable : engine::Component {
    // Goes up through the element's go-back signal, so a refused return must leave it unchanged.
    int resets = 0;
    void Awake() override {
        // The element is used without a null check, so it has to be on the object before this
        // component wakes; PooledTemplate adds it first.
        GetComponent<GameObjectPoolElement>()->onGoBackToPoolAction.Connect([this] { ++resets; });
    }
};

// Gives a builder that fills an empty root object. Keep the order of the two components:
// Resettable looks up the element in its Awake.
engine::Prefab PooledTemplate() {
    return [](engine::GameObject& root) {
        root.AddComponent<GameObjectPoolElement>();
        root.AddComponent<Resettable>();
    };
}

class PoolTest : public ::testing::Test {
protected:
    PoolTest() {
        objects = t.Make<GameObjectPoolingManager>("ObjectPools");
        objects->scriptableGameObjectPooling = std::make_shared<ScriptableGameObjectPooling>();
        auto& pools = objects->scriptableGameObjectPooling->GameObjectObjectPools;
        // The fields are pool name, template, starting size and whether deactivating an object
        // sends it back.
        pools.push_back({"ArrowProjectile", PooledTemplate(), 2, true});
        // Starting at 0 makes the very first request grow the pool, and with the flag off a
        // deactivated wizard still counts as handed out.
        pools.push_back({"WizardProjectile", PooledTemplate(), 0, false});
        // The name matches no GameObjectPoolID, which gives the skip test its bad entry.
        pools.push_back({"NoSuchPool", PooledTemplate(), 3, false});
        // Builds the pools from the table, so the entries must be in place before this call.
        objects->Initialize();
        t.registry->GameObjectPoolingManager = objects;

        particles = t.Make<ParticlePoolingManager>("ParticlePools");
        particles->scriptableParticlePooling = std::make_shared<ScriptableParticlePooling>();
        particles->scriptableParticlePooling->ParticleObjectPools.push_back(
            {"EnemyDieFx", [](engine::GameObject& root) { root.AddComponent<engine::ParticleSystem>(); }, 1});
        // Lasts half a second and then disables its own object, so a test can watch an effect
        // return without calling the pool.
        particles->scriptableParticlePooling->ParticleObjectPools.push_back({"GoldParticle", [](engine::GameObject& root) {
            auto* fx = root.AddComponent<engine::ParticleSystem>();
            fx->duration = 0.5f;
            fx->stopAction = engine::ParticleSystem::StopAction::Disable;
        }, 0});
        particles->Initialize();
        t.registry->particlePoolingManager = particles;
    }

    GameObjectPoolElement* Element(engine::GameObject* go) { return go->GetComponent<GameObjectPoolElement>(); }

    TestRegistry t;
    // Both pointers are filled in the constructor from objects made through t; the fixture does
    // not delete them.
    GameObjectPoolingManager* objects = nullptr;
    ParticlePoolingManager* particles = nullptr;
};

TEST_F(PoolTest, AnEntryWhoseNameIsNoPoolIdIsLoggedAndSkipped) {
    // Three entries were listed, and the unknown name leaves two.
    EXPECT_EQ(objects->GameObjectObjectPoolsDictionary.size(), 2u);
    // ArrowProjectile has the value 0, so a failed parse that fell back to zero would add the bad
    // entry's 3 objects to these 2.
    EXPECT_EQ(objects->GetGameObjectObjectPool(GameObjectPoolID::ArrowProjectile).FreeCount(), 2u);  // not 5
    EXPECT_TRUE(t.world->Logs().Contains(base::LogLevel::Error, "NoSuchPool"));
    // RedBoss1 is a valid id without a table entry; asking for it throws instead of giving null.
    EXPECT_THROW(objects->GetGameObject(GameObjectPoolID::RedBoss1), base::KeyNotFoundException);
}

// The two kinds of bad entry differ: an unknown name is logged and skipped, while a repeated id
// throws out of Initialize.
TEST_F(PoolTest, ARepeatedPoolIdFailsTheStartUpAndParticleNamesAreCheckedToo) {
    auto* again = t.Make<GameObjectPoolingManager>("MorePools");
    again->scriptableGameObjectPooling = std::make_shared<ScriptableGameObjectPooling>();
    again->scriptableGameObjectPooling->GameObjectObjectPools = {{"HitScore", PooledTemplate(), 1, false},
                                                                 {"HitScore", PooledTemplate(), 1, false}};
    EXPECT_THROW(again->Initialize(), base::ArgumentException);

    auto* fx = t.Make<ParticlePoolingManager>("MoreParticles");
    fx->scriptableParticlePooling = std::make_shared<ScriptableParticlePooling>();
    auto bare = [](engine::GameObject& root) { root.AddComponent<engine::ParticleSystem>(); };
    fx->scriptableParticlePooling->ParticleObjectPools = {{"Sparkles", bare, 1}, {"PlayerDieFx", bare, 1}};
    fx->Initialize();
    EXPECT_EQ(fx->ParticleObjectPoolsDictionary.size(), 1u);
    EXPECT_TRUE(t.world->Logs().Contains(base::LogLevel::Error, "Sparkles"));
    fx->scriptableParticlePooling->ParticleObjectPools.push_back({"PlayerDieFx", bare, 1});
    // Without the clear, the PlayerDieFx pool from the first run would already cause the clash;
    // now it must come from the two equal entries in the table.
    fx->ParticleObjectPoolsDictionary.clear();
    EXPECT_THROW(fx->Initialize(), base::ArgumentException);
}

TEST_F(PoolTest, ObjectsAreHandedOutOldestFirstAndPoolsGrow) {
    auto& pool = objects->GetGameObjectObjectPool(GameObjectPoolID::WizardProjectile);
    auto* a = objects->GetGameObject(GameObjectPoolID::WizardProjectile);  // size 0 still serves
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(Element(a)->IsInPool);
    EXPECT_EQ(a->transform().parent(), &objects->transform());
    auto* b = objects->GetGameObject(GameObjectPoolID::WizardProjectile);
    EXPECT_NE(a, b);
    // b goes back before a, so the queue reads b, a and the next request must give b. A last-in,
    // first-out pool would give a.
    EXPECT_TRUE(pool.ReturnObject(b));
    EXPECT_TRUE(pool.ReturnObject(a));
    EXPECT_EQ(objects->GetGameObject(GameObjectPoolID::WizardProjectile), b);
}

TEST_F(PoolTest, ReturnRefusesForeignDuplicateAndElementlessObjects) {
    auto* arrow = objects->GetGameObject(GameObjectPoolID::ArrowProjectile);
    auto& wizards = objects->GetGameObjectObjectPool(GameObjectPoolID::WizardProjectile);
    auto& arrows = objects->GetGameObjectObjectPool(GameObjectPoolID::ArrowProjectile);
    // A refusal must have no side effects: the arrow stays active and the wizard queue stays
    // empty.
    EXPECT_FALSE(wizards.ReturnObject(arrow));
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_EQ(wizards.FreeCount(), 0u);

    // This object carries no GameObjectPoolElement, so the pool has nothing to recognise it by.
    auto* plain = engine::GameObject::Create("Plain");
    EXPECT_FALSE(arrows.ReturnObject(plain));
    EXPECT_FALSE(arrows.ReturnObject(nullptr));

    EXPECT_TRUE(arrows.ReturnObject(arrow));
    EXPECT_FALSE(arrows.ReturnObject(arrow));
    // The pool began with 2, lent 1 and took 1 back. Accepting the second return would give 3 and
    // let one object be served to two callers.
    EXPECT_EQ(arrows.FreeCount(), 2u);
    EXPECT_EQ(arrow->GetComponent<Resettable>()->resets, 1);
}

TEST_F(PoolTest, AnImmediateReturnCancelsAPendingDelayedOne) {
    auto* arrow = objects->GetGameObject(GameObjectPoolID::ArrowProjectile);
    auto* reset = arrow->GetComponent<Resettable>();
    // Due at 2 seconds; the immediate return below comes after 1.
    Element(arrow)->GoBackToPool(2.0f);
    t.world->StepSeconds(1.0);
    EXPECT_TRUE(arrow->activeSelf());
    Element(arrow)->GoBackToPool(0.0f);
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_EQ(reset->resets, 1);
    // Handed out again before the old delay would have ended: it must stay out.
    objects->GetGameObject(GameObjectPoolID::ArrowProjectile);
    // The queue held the other arrow first and this one behind it, so the second request is the
    // one that brings it back.
    ASSERT_EQ(objects->GetGameObject(GameObjectPoolID::ArrowProjectile), arrow);
    // This brings the total to 4 seconds, well past the old due time of 2. A delay left running
    // would deactivate the arrow and raise resets to 2.
    t.world->StepSeconds(3.0);
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_EQ(reset->resets, 1);
}

TEST_F(PoolTest, DelayedReturnsRunOnUnscaledTime) {
    auto* arrow = objects->GetGameObject(GameObjectPoolID::ArrowProjectile);
    // At scale zero a delay on scaled time would never end, so the return after 0.6 seconds proves
    // the unscaled clock.
    engine::Time::timeScale(0.0f);
    Element(arrow)->GoBackToPool(0.5f);
    t.world->StepSeconds(0.6);
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_TRUE(Element(arrow)->IsInPool);
}

TEST_F(PoolTest, DeactivatingReturnsOnlyWhereThePoolAsksForIt) {
    auto* arrow = objects->GetGameObject(GameObjectPoolID::ArrowProjectile);
    arrow->SetActive(false);
    EXPECT_TRUE(Element(arrow)->IsInPool);
    EXPECT_EQ(objects->GetGameObjectObjectPool(GameObjectPoolID::ArrowProjectile).FreeCount(), 2u);

    auto* wizard = objects->GetGameObject(GameObjectPoolID::WizardProjectile);  // goBackToPoolDisable off
    // Nothing sends the wizard back here, so it stays on the active side although it is switched
    // off.
    wizard->SetActive(false);
    EXPECT_FALSE(Element(wizard)->IsInPool);
    EXPECT_EQ(objects->GetGameObjectObjectPool(GameObjectPoolID::WizardProjectile).ActiveCount(), 1u);
}

// Arrow pools also return objects on deactivation, so a switch that deactivates them could queue
// each one twice. The counts and the set of queued objects guard against that.
TEST_F(PoolTest, ASceneSwitchPullsEverythingBackExactlyOnce) {
    std::set<engine::GameObject*> out;
    // Five requests on a pool of 2 force it to grow by 3, which is why 5 must be free at the end.
    for (int i = 0; i < 5; ++i) out.insert(objects->GetGameObject(GameObjectPoolID::ArrowProjectile));
    out.insert(objects->GetGameObject(GameObjectPoolID::WizardProjectile));
    auto* fx1 = particles->GetParticle(ParticlePoolID::EnemyDieFx);
    auto* fx2 = particles->GetParticle(ParticlePoolID::EnemyDieFx);
    auto* elsewhere = engine::GameObject::Create("SceneObject");
    // Moves the objects out from under the manager, so the parent check after the switch shows
    // that the return puts them back.
    for (auto* go : out) go->transform().SetParent(&elsewhere->transform());

    t.Bus().InvokeEvent(EventTypes::LevelLoadCall);

    for (auto* go : out) {
        EXPECT_FALSE(go->activeSelf());
        EXPECT_TRUE(Element(go)->IsInPool);
        EXPECT_EQ(go->transform().parent(), &objects->transform());
    }
    auto& arrows = objects->GetGameObjectObjectPool(GameObjectPoolID::ArrowProjectile);
    EXPECT_EQ(arrows.ActiveCount(), 0u);
    EXPECT_EQ(arrows.FreeCount(), 5u);
    // A set drops duplicates: five queue entries with one object listed twice would leave only 4
    // here.
    std::set<engine::GameObject*> queued;
    for (auto& ref : arrows.objects) queued.insert(ref.Get());
    EXPECT_EQ(queued.size(), 5u);

    auto& fx = particles->GetParticleObjectPool(ParticlePoolID::EnemyDieFx);
    EXPECT_TRUE(fx.activeObjects.empty());
    EXPECT_EQ(fx.objects.size(), 2u);
    EXPECT_FALSE(fx1->gameObject()->activeSelf());
    EXPECT_FALSE(fx2->gameObject()->activeSelf());
}

// A handed-out object can be destroyed behind the pool's back (its new parent
// went with a scene); the next switch must skip it and still pull the others back.
TEST_F(PoolTest, ObjectsDestroyedWhileHandedOutAreDroppedAtTheNextSwitch) {
    auto* sceneObject = engine::GameObject::Create("SceneObject");
    auto* lost = objects->GetGameObject(GameObjectPoolID::WizardProjectile);
    auto* kept = objects->GetGameObject(GameObjectPoolID::WizardProjectile);
    lost->transform().SetParent(&sceneObject->transform());
    auto* lostFx = particles->GetParticle(ParticlePoolID::EnemyDieFx);
    auto* keptFx = particles->GetParticle(ParticlePoolID::EnemyDieFx);
    lostFx->transform().SetParent(&sceneObject->transform());
    auto* lostArrow = objects->GetGameObject(GameObjectPoolID::ArrowProjectile);  // returns when deactivated
    lostArrow->transform().SetParent(&sceneObject->transform());
    // Takes the wizard, the effect and the arrow below it along; the step lets the destruction
    // finish before the switch is announced.
    engine::Destroy(sceneObject);
    t.world->Step();

    t.Bus().InvokeEvent(EventTypes::LevelLoadCall);

    auto& wizards = objects->GetGameObjectObjectPool(GameObjectPoolID::WizardProjectile);
    EXPECT_EQ(wizards.ActiveCount(), 0u);
    EXPECT_TRUE(Element(kept)->IsInPool);
    EXPECT_FALSE(kept->activeSelf());
    auto& arrows = objects->GetGameObjectObjectPool(GameObjectPoolID::ArrowProjectile);
    EXPECT_EQ(arrows.ActiveCount(), 0u);
    // Two arrows at the start, less the lost one.
    EXPECT_EQ(arrows.FreeCount(), 1u);  // the destroyed arrow did not slip back into the queue
    auto& fx = particles->GetParticleObjectPool(ParticlePoolID::EnemyDieFx);
    EXPECT_TRUE(fx.activeObjects.empty());
    EXPECT_FALSE(keptFx->gameObject()->activeSelf());
    // Both pools still serve, the kept ones first.
    EXPECT_EQ(objects->GetGameObject(GameObjectPoolID::WizardProjectile), kept);
    EXPECT_EQ(particles->GetParticle(ParticlePoolID::EnemyDieFx), keptFx);
    EXPECT_EQ(wizards.ActiveCount(), 1u);
}

TEST_F(PoolTest, AnEffectThatDisablesItselfWhenDoneGoesBack) {
    auto* fx = particles->GetParticle(ParticlePoolID::GoldParticle);
    fx->Play();
    // Longer than the effect's 0.5 seconds, so it ends by itself and its Disable action triggers
    // the return.
    t.world->StepSeconds(0.7);
    EXPECT_FALSE(fx->gameObject()->activeSelf());
    EXPECT_TRUE(particles->GetParticleObjectPool(ParticlePoolID::GoldParticle).activeObjects.empty());
}

TEST_F(PoolTest, AnEffectStoppingWithACallbackGoesBackToo) {
    auto& pools = particles->scriptableParticlePooling->ParticleObjectPools;
    pools.push_back({"MeteorExplosion", [](engine::GameObject& root) {
                         auto* fx = root.AddComponent<engine::ParticleSystem>();
                         fx->stopAction = engine::ParticleSystem::StopAction::Callback;
                     }, 1});
    // The fixture has already built pools from this table; initializing again over them would meet
    // their ids as repeats and throw.
    particles->ParticleObjectPoolsDictionary.clear();
    particles->Initialize();
    auto* fx = particles->GetParticle(ParticlePoolID::MeteorExplosion);
    fx->Play();
    // No time is stepped after this, so the return has to happen within the stop itself.
    fx->Stop();
    EXPECT_FALSE(fx->gameObject()->activeSelf());
    EXPECT_TRUE(particles->GetParticleObjectPool(ParticlePoolID::MeteorExplosion).activeObjects.empty());
}

TEST_F(PoolTest, ParticlesReturnWhenDeactivated) {
    auto* fx = particles->GetParticle(ParticlePoolID::EnemyDieFx);
    EXPECT_TRUE(fx->gameObject()->activeSelf());
    fx->gameObject()->SetActive(false);
    auto& pool = particles->GetParticleObjectPool(ParticlePoolID::EnemyDieFx);
    EXPECT_TRUE(pool.activeObjects.empty());
    EXPECT_EQ(pool.objects.size(), 1u);
    // The effect is already back, so a second return must not queue it again.
    pool.ReturnObject(fx);  // not handed out: nothing happens
    EXPECT_EQ(pool.objects.size(), 1u);
}

namespace lazy {
struct Counter : MonoSingleton<Counter> {
    int hits = 0;
};
}  // namespace lazy

TEST_F(PoolTest, ASingletonIsFoundOrMadeOnceAndMadeAgainAfterItWent) {
    auto* first = lazy::Counter::Instance();
    // The name is built from the type name without its namespace, plus a fixed suffix.
    EXPECT_EQ(first->gameObject()->name, "Counter (Singleton)");
    EXPECT_EQ(lazy::Counter::Instance(), first);
    engine::Destroy(first->gameObject());
    // The destruction must be complete before the next lookup, which then has to search again
    // instead of using the old instance.
    t.world->Step();
    auto* placed = engine::GameObject::Create("Placed")->AddComponent<lazy::Counter>();
    EXPECT_EQ(lazy::Counter::Instance(), placed);  // one in the scene is found before making one
    engine::Destroy(placed->gameObject());
    t.world->Step();
    auto* remade = lazy::Counter::Instance();
    EXPECT_EQ(remade->gameObject()->name, "Counter (Singleton)");
    EXPECT_EQ(lazy::Counter::Instance(), remade);
}

TEST_F(PoolTest, TheGenericPoolServesReturnsOnceAndPullsBack) {
    // The template brings the element because Resettable's Awake needs it, but leaves out
    // Resettable itself.
    ObjectPool<Resettable> pool([](engine::GameObject& root) { root.AddComponent<GameObjectPoolElement>(); }, 1,
                                &objects->transform());
    auto* a = pool.GetObject();  // the template had none: the pool adds it
    auto* b = pool.GetObject();  // grown
    ASSERT_NE(a, b);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    pool.ReturnObject(a);
    // A repeated return is ignored: b is still out, so the queue holds a alone.
    pool.ReturnObject(a);
    EXPECT_EQ(pool.objects.size(), 1u);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    // Takes a out again, so both objects are out when the pool is told to pull everything back.
    pool.GetObject();
    pool.LevelLoadedAndObjectsGoToPool();
    EXPECT_TRUE(pool.activeObjects.empty());
    EXPECT_EQ(pool.objects.size(), 2u);
    EXPECT_FALSE(b->gameObject()->activeSelf());
}

}  // namespace

// Unloading a scene tears its objects down at once, with no Destroy() first: a
// handed-out object below one of them must not slip back into its pool from its
// OnDisable half-destroyed and be served again.
TEST_F(PoolTest, AnObjectGoingWithAnUnloadedSceneIsNotServedAgain) {
    engine::GameObject* holder = nullptr;
    // The callback builds the scene's content when the scene loads and writes to the local holder,
    // so the load must run while this test is still on the stack.
    engine::SceneManager::RegisterScene("PoolHolderScene", [&](engine::Scene) {
        holder = engine::GameObject::Create("Holder");
    });
    engine::SceneManager::LoadSceneAsync("PoolHolderScene", engine::LoadSceneMode::Additive);
    // Loading is asynchronous; these frames let it finish, and the assertion below stops the test
    // if the callback has not run.
    t.world->StepFrames(3);
    ASSERT_NE(holder, nullptr);
    auto* arrow = objects->GetGameObject(GameObjectPoolID::ArrowProjectile);  // returns when deactivated
    // Ties the arrow to the loaded scene's object, so unloading that scene takes the arrow with
    // it.
    arrow->transform().SetParent(&holder->transform());

    engine::SceneManager::UnloadSceneAsync("PoolHolderScene");
    t.world->StepFrames(3);

    auto& arrows = objects->GetGameObjectObjectPool(GameObjectPoolID::ArrowProjectile);
    EXPECT_EQ(arrows.FreeCount(), 1u);  // only the arrow that never left
    // Must be the arrow that stayed in the pool; a queued, half-destroyed one could otherwise turn
    // up here.
    auto* served = objects->GetGameObject(GameObjectPoolID::ArrowProjectile);
    ASSERT_NE(served, nullptr);
    EXPECT_TRUE(served->activeSelf());
}
