// Ranged attacks, projectile flights and area damage.
#include <gtest/gtest.h>

#include "engine/LogCapture.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/physics/Physics.h"
#include "game/battle/DynamicDifficultyController.h"
#include "game/battle/MultiDamageManager.h"
#include "game/battle/Projectiles.h"
#include "game/battle/testing/BattleTestWorld.h"

using namespace Game::Scripts::QuarryRaiders::FightSystem::fixtures;
using FS::CharacterStates;
using FS::MultiDamageType;

namespace {

// Spawns a fighter through the manager of its side and puts it at rest at a chosen spot. Any type
// other than the two blue ones, bosses included, is spawned as an enemy.
FS::CharacterBase* Placed(BattleTestWorld& w, CharacterType type, engine::Vector3 at) {
    bool blue = type == CharacterType::BlueMelee || type == CharacterType::BlueArcher;
    auto* c = blue ? w.manager().PlayerCharacterSpawn(type) : w.manager().EnemyCharacterSpawn(type);
    c->transform().position(at);
    c->Rb->velocity(engine::Vector3::zero());
    // Enemies are joined to the character system by hand here; blue fighters get no such call.
    if (!blue) c->CharacterManagerSystemJoin();
    return c;
}

// Pooled projectiles exist all the time, so the flight flag and not mere existence tells which
// ones have been shot. The pointers are borrowed from the scene and stay usable after the landing,
// since the object is pooled and not destroyed.
std::vector<FS::Projectile::ProjectileBase*> Flying() {
    std::vector<FS::Projectile::ProjectileBase*> out;
    for (auto* p : engine::FindObjectsOfType<FS::Projectile::ProjectileBase>(false))
        if (p->InFlight()) out.push_back(p);
    return out;
}

}  // namespace

TEST(ProjectileAttackTest, ArcherShootsAfterItsWaitAndTheArrowHitsOnLanding) {
    BattleTestWorld w;
    // Keeps the red fighter at a plain 100 health, so the later checks can use exact numbers.
    w.boosters().redTeamBoosterData.healthMultiplier = 1;
    auto* red = Placed(w, CharacterType::RedMelee, {3, 0, 0});
    // The red fighter stands still, so the distance and the timing do not change during the test.
    red->moveToTargetActive = false;
    auto* archer = Placed(w, CharacterType::BlueArcher, {0, 0, 0});
    engine::Random::Script({0.0, 0.0, 0.0, 0.0});  // no extra wait before the shot
    ASSERT_TRUE(w.StepUntil([&] { return archer->activeState == CharacterStates::Attack; }, 1));
    float start = engine::Time::time();
    ASSERT_TRUE(w.StepUntil([&] { return !Flying().empty(); }, 2));
    EXPECT_NEAR(engine::Time::time() - start, 0.75f, 0.04f);  // attackSpeed 0.5 + animation delay 0.25
    // The arrow is already in the air, yet the health is untouched: damage belongs to the landing,
    // not to the launch.
    EXPECT_FLOAT_EQ(red->health->currentHealth, 100);
    auto* arrow = Flying().front();
    ASSERT_TRUE(w.StepUntil([&] { return red->health->currentHealth < 100; }, 2));
    // The sum is 0.5 + 0.25 + 0.75 = 1.5 s, counted from the moment the archer enters its attack
    // state.
    EXPECT_NEAR(engine::Time::time() - start, 1.5f, 0.05f);  // plus the 0.75 s flight
    EXPECT_FLOAT_EQ(red->health->currentHealth, 90);
    EXPECT_TRUE(w.StepUntil([&] { return arrow->poolElement->IsInPool; }, 0.2f));
}

TEST(ProjectileAttackTest, ArrowAtAFighterThatDiesInFlightLandsHarmlesslyAndReturns) {
    BattleTestWorld w;
    auto* red = Placed(w, CharacterType::RedMelee, {3, 0, 0});
    red->moveToTargetActive = false;
    auto* archer = Placed(w, CharacterType::BlueArcher, {0, 0, 0});
    (void)archer;
    ASSERT_TRUE(w.StepUntil([&] { return !Flying().empty(); }, 3));
    auto* arrow = Flying().front();
    // Far more than the fighter's health, so it dies while the arrow is still on its way.
    red->health->TakeDamage(1000, 0);
    ASSERT_TRUE(red->die);
    EXPECT_TRUE(w.StepUntil([&] { return arrow->poolElement->IsInPool; }, 1.5f));
    // A single death event shows that the landing did not kill the dead fighter a second time.
    EXPECT_EQ(w.Events(EventTypes::CharacterDie).size(), 1u);
}

// The archer is pooled and brought back while its arrow flies, so the shooter and the target are
// both in use again at landing. Only the trip through the pool sets the old shot apart from a
// valid one.
TEST(ProjectileAttackTest, ArrowOfAShooterBackInItsPoolDealsNoDamage) {
    BattleTestWorld w;
    w.boosters().redTeamBoosterData.healthMultiplier = 1;
    auto* first = Placed(w, CharacterType::RedMelee, {3, 0, 0});
    first->moveToTargetActive = false;
    auto* archer = Placed(w, CharacterType::BlueArcher, {0, 0, 0});
    ASSERT_TRUE(w.StepUntil([&] { return !Flying().empty(); }, 3));
    auto* arrow = Flying().front();

    // The shooter goes back to its pool and comes out again with a new target.
    archer->GoToPool();
    w.manager().activePlayerCharacters.clear();
    // The pool hands out another archer first, so two spawns are needed before the shooter itself
    // comes back; the assertion below makes sure of it.
    auto* other = w.manager().PlayerCharacterSpawn(CharacterType::BlueArcher);
    auto* reused = w.manager().PlayerCharacterSpawn(CharacterType::BlueArcher);
    ASSERT_EQ(reused, archer);
    other->GoToPool();
    reused->transform().position({0, 0, 0});
    // Aimed at the very same fighter on purpose: a check that only compares targets would let the
    // old arrow hit.
    reused->SetTarget(first);
    ASSERT_EQ(reused->Target.Get(), first);

    ASSERT_TRUE(w.StepUntil([&] { return arrow->poolElement->IsInPool; }, 1.5f));
    EXPECT_FLOAT_EQ(first->health->currentHealth, 100);
}

// The counterpart of the single-target case above: an area shot keeps its damage and side after
// the shooter has left, because it needs no living shooter to explode.
TEST(ProjectileAttackTest, AreaShotOfAShooterBackInItsPoolStillExplodesWithItsLaunchDamageAndSide) {
    BattleTestWorld w;
    w.boosters().redTeamBoosterData.healthMultiplier = 1;
    auto& characters = *w.data->characterInformationDataContainer;
    for (auto& row : characters.playerCharacterInformation)
        if (row.characterType == CharacterType::BlueArcher) {
            row.multiDamage = true;
            row.multiDamageType = MultiDamageType::WizardExplosion;
            row.radiusDamage = 1.0f;
        }
    // The rows are edited before this call and before any fighter is spawned, so the archer comes
    // out with the area attack.
    characters.Initialize();
    auto* target = Placed(w, CharacterType::RedMelee, {3, 0, 0});
    // The blast has radius 1 around (3, 0, 0): this fighter is 0.6 away and inside, the next one
    // is 3 away and outside.
    auto* beside = Placed(w, CharacterType::RedMelee, {3, 0, 0.6f});
    auto* farAway = Placed(w, CharacterType::RedMelee, {6, 0, 0});
    for (auto* red : {target, beside, farAway}) red->moveToTargetActive = false;
    auto* wizard = Placed(w, CharacterType::BlueArcher, {0, 0, 0});
    ASSERT_TRUE(w.StepUntil([&] { return !Flying().empty(); }, 3));
    auto* shell = Flying().front();

    // Killed in flight: pooled within 0.2 s, long before the 0.75 s flight ends.
    wizard->GoToPool();
    ASSERT_TRUE(wizard->gameObjectPoolElement->IsInPool);
    ASSERT_TRUE(w.StepUntil([&] { return shell->poolElement->IsInPool; }, 1.5f));
    EXPECT_FLOAT_EQ(target->health->currentHealth, 90);
    EXPECT_FLOAT_EQ(beside->health->currentHealth, 90);
    EXPECT_FLOAT_EQ(farAway->health->currentHealth, 100);
    EXPECT_EQ(w.Events(EventTypes::PunchCamera).size(), 1u);  // the wizard's explosion
}

TEST(ProjectileFlightTest, ShotToTheLeftIsMirroredAndTurnsFromTheEndRotation) {
    BattleTestWorld w;
    auto* p = w.field.projectileManager->GetNextProjectile(GameObjectPoolID::ArrowProjectile);
    ASSERT_NE(p, nullptr);
    int landed = 0;
    // From x 5 to x 0 is a shot to the left, so the checks below expect a scale of -1 and a turn
    // that begins at the end rotation.
    p->ShotToTarget(engine::Vector3(5, 1, 0), engine::Vector3(0, 0, 0), [&] { ++landed; });
    EXPECT_FLOAT_EQ(p->projectileTransform->localScale().x, -1);
    auto startRotation = p->projectileTransform->localRotation();
    auto endReference = p->endRotationTransform->localRotation();
    EXPECT_NEAR(startRotation.eulerAngles().z, endReference.eulerAngles().z, 0.01f);
    // Just past the 0.75 s flight, so the landing, the final rotation and the return to the pool
    // can all be checked after one step.
    w.engine.StepSeconds(0.8);
    EXPECT_EQ(landed, 1);
    EXPECT_NEAR(p->projectileTransform->localRotation().eulerAngles().z,
                p->startRotationTransform->localRotation().eulerAngles().z, 0.5f);
    EXPECT_TRUE(p->poolElement->IsInPool);
}

// Radius 2 around the origin takes in both reds at distance 1 and leaves out the one at 6. The
// blue fighter stands in the centre and still keeps its 100 health, because the explosion is on
// its side.
TEST(MultiDamageTest, BlueExplosionHurtsOnlyLivingRedsInTheSphere) {
    BattleTestWorld w;
    w.boosters().redTeamBoosterData.healthMultiplier = 1;
    auto* redA = Placed(w, CharacterType::RedMelee, {1, 0, 0});
    auto* redB = Placed(w, CharacterType::RedMelee, {-1, 0, 0});
    auto* farRed = Placed(w, CharacterType::RedMelee, {6, 0, 0});
    auto* deadRed = Placed(w, CharacterType::RedMelee, {0, 0, 0.5f});
    auto* blue = Placed(w, CharacterType::BlueMelee, {0, 0, 0});
    // Dead before the blast but well inside it, so the area search has a body it must pass over.
    deadRed->health->TakeDamage(1000, 0);
    w.field.multiDamageManager->MultiDamageAction(MultiDamageType::MeteorExplosion, {0, 0, 0}, 2, 10, Teams::Blue, 0);
    EXPECT_FLOAT_EQ(redA->health->currentHealth, 90);
    EXPECT_FLOAT_EQ(redB->health->currentHealth, 90);
    EXPECT_FLOAT_EQ(farRed->health->currentHealth, 100);
    EXPECT_FLOAT_EQ(blue->health->currentHealth, 100);
    // Two fighters are hurt but the camera is shaken once: the event belongs to the explosion, not
    // to each victim.
    EXPECT_EQ(w.Events(EventTypes::PunchCamera).size(), 1u);
}

TEST(MultiDamageTest, TurretShellsScaleWithEnemyToughness) {
    BattleTestWorld w;
    w.boosters().redTeamBoosterData.healthMultiplier = 1;
    w.boosters()._baseMultiplier = 1.2f;
    auto* go = engine::GameObject::Create("Difficulty");
    auto* difficulty = go->AddComponent<Game::Scripts::QuarryRaiders::Data::DynamicDifficultyController>();
    difficulty->enemyTeamHealthAddValue = 0.5f;
    // The controller has to be registered here, before the boss is spawned and the shell goes off,
    // for its added health value to count.
    w.main->dynamicDifficultyController = difficulty;
    auto* boss = Placed(w, CharacterType::RedBoss1, {0, 0, 0});
    // The critical chance of 0 keeps a doubled hit out of the exact number checked below.
    w.field.multiDamageManager->MultiDamageAction(MultiDamageType::TurretExplosion, {0, 0, 0}, 2, 100, Teams::Blue, 0);
    EXPECT_NEAR(boss->health->currentHealth, 820, 1e-3);
}

TEST(MultiDamageTest, UnknownKindOnlyWarns) {
    BattleTestWorld w;
    auto* red = Placed(w, CharacterType::RedMelee, {0, 0, 0});
    float before = red->health->currentHealth;
    // 42 lies outside the known kinds, so the call has to end in a warning and leave the fighter
    // in the centre unhurt.
    w.field.multiDamageManager->MultiDamageAction(static_cast<MultiDamageType>(42), {0, 0, 0}, 2, 10, Teams::Blue, 0);
    EXPECT_FLOAT_EQ(red->health->currentHealth, before);
    EXPECT_TRUE(w.engine.Logs().Contains(base::LogLevel::Warning, "Unhandled MultiDamageType: 42"));
}

TEST(MeleeAttackTest, AreaMeleeHurtsEveryOpponentAroundItEvenAfterItsTargetDied) {
    BattleTestWorld w;
    w.boosters().redTeamBoosterData.healthMultiplier = 1;
    // The row is changed in place before the blue fighter is spawned, which then strikes with an
    // area of radius 2.
    auto& row = w.data->characterInformationDataContainer->characters.at(static_cast<int>(CharacterType::BlueMelee));
    row.multiDamage = true;
    row.multiDamageType = MultiDamageType::NoParticle;
    row.radiusDamage = 2;
    auto* target = Placed(w, CharacterType::RedMelee, {0.3f, 0, 0});
    // Stands on the far side of the attacker, 1 away and within the radius, so only an area blow
    // can reach it.
    auto* bystander = Placed(w, CharacterType::RedMelee, {-1.0f, 0, 0});
    target->moveToTargetActive = bystander->moveToTargetActive = false;
    auto* blue = Placed(w, CharacterType::BlueMelee, {0, 0, 0});
    blue->SetTarget(target);
    ASSERT_TRUE(w.StepUntil([&] { return bystander->health->currentHealth < 100; }, 1));
    target->health->TakeDamage(1000, 0);
    // Read again after the first blow, so the last wait can be met only by a further blow, struck
    // when the target is already dead.
    float before = bystander->health->currentHealth;
    ASSERT_TRUE(w.StepUntil([&] { return bystander->health->currentHealth < before; }, 1.5f));
}

TEST(BossAttackTest, HitsWithItsOwnCriticalChanceAndNeverShakesTheCamera) {
    BattleTestWorld w;
    w.boosters().redTeamBoosterData.damageMultiplier = 1;
    auto* blue = Placed(w, CharacterType::BlueMelee, {0, 0, 0});
    blue->moveToTargetActive = false;
    auto* boss = Placed(w, CharacterType::RedBoss1, {0.5f, 0, 0});
    boss->SetTarget(blue);
    // Critical add value 20: a roll of 19 doubles the blow, 20 does not.
    engine::Random::Script({0.19, 0.20});
    ASSERT_TRUE(w.StepUntil([&] { return blue->health->currentHealth < 100; }, 3));
    // The basic blow is 10. The first roll doubles it, 100 - 20 = 80, and the second does not, 80
    // - 10 = 70.
    EXPECT_FLOAT_EQ(blue->health->currentHealth, 80);
    ASSERT_TRUE(w.StepUntil([&] { return blue->health->currentHealth < 80; }, 3));
    EXPECT_FLOAT_EQ(blue->health->currentHealth, 70);
    EXPECT_TRUE(w.Events(EventTypes::PunchCamera).empty());
}

TEST(ProjectileAttackNoPlayerTest, TurretShotLandsAsAreaDamageAtItsPoint) {
    BattleTestWorld w;
    w.boosters().redTeamBoosterData.healthMultiplier = 1;
    auto* red = Placed(w, CharacterType::RedMelee, {2, 0, 0});
    red->moveToTargetActive = false;
    auto* shooterObject = engine::GameObject::Create("Turret");
    auto* shooter = shooterObject->AddComponent<FS::ProjectileAttackNoPlayer>();
    shooter->projectileType = GameObjectPoolID::TurretProjectile;
    shooter->criticalPercent = 0;
    shooter->Shot({-2, 1, 0}, {2, 0, 0}, MultiDamageType::NoParticle, 25, 1, Teams::Blue);
    // Two thirds of the 0.75 s flight, so nothing has landed yet; the next 0.4 s bring the total
    // to 0.9 s and the damage of 25.
    w.engine.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(red->health->currentHealth, 100);
    w.engine.StepSeconds(0.4);
    EXPECT_FLOAT_EQ(red->health->currentHealth, 75);
}

TEST(ProjectileAttackNoPlayerTest, AProjectileWithoutItsLandingAnchorLandsAtOnceAndGoesBack) {
    BattleTestWorld w;
    w.boosters().redTeamBoosterData.healthMultiplier = 1;
    auto* red = Placed(w, CharacterType::RedMelee, {2, 0, 0});
    // Drawn only to be altered and put back, so that a later shot draws a projectile without its
    // anchor.
    auto* projectile = FS::ProjectileManager::Instance->GetNextProjectile(GameObjectPoolID::TurretProjectile);
    projectile->jumpTargetTransform = nullptr;  // an authoring slip
    projectile->poolElement->GoBackToPool(0);
    auto* shooter = engine::GameObject::Create("Turret")->AddComponent<FS::ProjectileAttackNoPlayer>();
    shooter->projectileType = GameObjectPoolID::TurretProjectile;
    shooter->criticalPercent = 0;
    // No time is stepped after the shots, so a normal projectile would still be in the air; any
    // loss of health must come from one that landed within the call. Two shots are fired because
    // the altered one need not be drawn first.
    for (int i = 0; i < 2; ++i) shooter->Shot({-2, 1, 0}, {2, 0, 0}, MultiDamageType::NoParticle, 10, 1, Teams::Blue);
    EXPECT_LT(red->health->currentHealth, 100);
    EXPECT_TRUE(projectile->poolElement->IsInPool);
    EXPECT_TRUE(w.engine.Logs().Contains(base::LogLevel::Error, "has no landing anchor"));
}

TEST(ProjectileAttackNoPlayerTest, ShotWithoutAPoolIsSkippedWithAWarning) {
    BattleTestWorld w;
    auto* shooter = engine::GameObject::Create("Pet")->AddComponent<FS::ProjectileAttackNoPlayer>();
    shooter->projectileType = GameObjectPoolID::MeteorSkill;  // no such pool in this world
    // The shot has to return before it touches a projectile, and the warning names the pool that
    // was asked for.
    shooter->ShotDirect({0, 0, 0}, {1, 0, 0}, MultiDamageType::PetExplosion1, 10, 1, Teams::Blue);
    EXPECT_TRUE(w.engine.Logs().Contains(base::LogLevel::Warning, "[ProjectileAttackNoPlayer] No projectile of MeteorSkill"));
}
