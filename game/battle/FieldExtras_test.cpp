// The turret and the pet on the lane: the turret's landing hit and its volleys
// (enemies and muzzles in turn), the pet's entry, aim, damage and exit.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "game/battle/FieldExtrasPrefabs.h"
#include "game/battle/PetController.h"
#include "game/battle/Projectiles.h"
#include "game/battle/TurretController.h"
#include "game/battle/testing/BattleTestWorld.h"
#include "game/framework/LookAt2D.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/PetDataContainer.h"

using namespace Game::Scripts::QuarryRaiders::FightSystem::fixtures;
using Game::Scripts::QuarryRaiders::FieldExtras;
using Game::Scripts::QuarryRaiders::FieldExtrasLayout;
using Game::Scripts::QuarryRaiders::TurretController;
using Game::Scripts::QuarryRaiders::Pet::PetController;

namespace {

// A hand-made layout with round positions, so the tests do not depend on the shipped content. The
// turret's damage and wait time keep the struct's defaults of 100 and 1.2 seconds.
FieldExtrasLayout Layout(std::vector<engine::Vector3> muzzles) {
    FieldExtrasLayout layout;
    layout.turretPosition = {0, 1.75f, 0};
    layout.turretMuzzles = std::move(muzzles);
    auto turret = std::make_shared<engine::SkeletonData>();
    // Three beats make a volley of three shells. The last falls at 0.65 s, inside the 1.2 s
    // between volleys, so one volley has left before the next begins.
    turret->AddAnimation({TurretController::kHitAnimation, 0.9f, false, {{"HIT", 0.15f}, {"HIT", 0.4f}, {"HIT", 0.65f}}});
    layout.turretSkeleton = turret;
    auto pet = std::make_shared<engine::SkeletonData>();
    pet->AddAnimation({PetController::kIdleAnimation, 1.2f, true, {}});
    // The pet's clip carries no beats, yet the tests below expect it to shoot, so its shot must
    // not depend on an animation event.
    pet->AddAnimation({PetController::kHitAnimation, 0.5f, false, {}});
    layout.petSkeleton = pet;
    layout.petPosition = {-7, 0, 0};
    layout.petLookTargetBody = {3, 0, 0};
    layout.petLookTargetHead = {3, 0.5f, 0};
    return layout;
}

// One shell as it leaves: where from, and where it will land.
struct Shell {
    engine::Vector3 from, to;
};

// The battle world is declared first, so it exists before the extras are built in it and is
// destroyed after the other members. The event handler captures this, so an ExtrasWorld must not
// be copied or moved.
struct ExtrasWorld {
    BattleTestWorld w{true, 4};
    FieldExtras extras;
    std::vector<Shell> shells;

    explicit ExtrasWorld(std::vector<engine::Vector3> muzzles = {{0.3f, 1, 0.2f}, {0.3f, 1, -0.2f}}) {
        extras = BuildFieldExtras(nullptr, Layout(std::move(muzzles)));
        // Must run before the connection below: the recorder relies on the turret having launched
        // its shell by the time it is called.
        extras.turret->Initialize();
        // After the turret's own handler: the shell of this beat has just left
        // (its flight has not advanced yet).
        extras.turret->skeletonAnimation->AnimationState()->Event.Connect(
            [this](engine::TrackEntry&, const engine::AnimationEvent&) {
                // Earlier shells may still be in the air at this beat. Their flight has advanced,
                // so the zero elapsed time picks out the new one and no shell is recorded twice.
                for (auto* p : engine::FindObjectsOfType<FightSystem::Projectile::ProjectileBase>(false))
                    if (p->InFlight() && p->_projectileMoveTween.Elapsed() == 0)
                        shells.push_back({p->transform().position(), p->jumpTargetTransform->position()});
            });
    }
    // Steps until the turret has landed.
    void Land() {
        // The landing gets at most one second. A failed ASSERT here leaves Land but not the
        // calling test, which goes on to its own checks.
        extras.turret->ActiveTurret();
        ASSERT_TRUE(w.StepUntil([&] { return !extras.turret->moveTween.IsActive(); }, 1));
    }
    // Positions pass through float transforms, so they are compared within a thousandth of a unit.
    static bool Near(engine::Vector3 a, engine::Vector3 b) { return (a - b).magnitude() < 1e-3f; }
};

}  // namespace

TEST(TurretTest, TheLandingHitsEveryRedWithinThreeForThreeHundredFifty) {
    ExtrasWorld x;
    x.w.boosters()._baseMultiplier = 3;  // the landing is not scaled like the shells
    // Red health of 100 becomes 500, enough to survive the landing: 500 - 350 leaves 150. Had the
    // base multiplier of 3 applied, the hit would have been 1050 and the enemy dead.
    x.w.boosters().redTeamBoosterData.healthMultiplier = 5;
    auto* inside = x.w.PlaceStill(CharacterType::RedMelee, {1.5f, 0, 0});
    auto* outside = x.w.PlaceStill(CharacterType::RedMelee, {6, 0, 0});
    // One unit from the turret and so well within the radius of three, which makes it a check on
    // the team and not on the distance.
    auto* blue = x.w.PlaceStill(CharacterType::BlueMelee, {-1, 0, 0});
    engine::Random::Script({99});  // not a critical hit
    x.Land();
    EXPECT_FLOAT_EQ(x.extras.turret->transform().position().y, 1.75f);
    EXPECT_FLOAT_EQ(inside->health->currentHealth, 500 - 350);
    EXPECT_FLOAT_EQ(outside->health->currentHealth, 500);
    EXPECT_FLOAT_EQ(blue->health->currentHealth, blue->health->maxHealth);
    EXPECT_EQ(x.w.Events(EventTypes::PunchCameraBig).size(), 1u);
}

// Enemies and muzzles are two separate cycles that both restart with a volley. With two of each,
// the third shell wraps round to the first enemy and the first muzzle.
TEST(TurretTest, AVolleyGoesToTheEnemiesInListOrderFromTheMuzzlesInTurn) {
    ExtrasWorld x;
    x.w.boosters().redTeamBoosterData.healthMultiplier = 10;  // both outlive the first volley
    auto* first = x.w.PlaceStill(CharacterType::RedMelee, {8, 0, 0});
    auto* second = x.w.PlaceStill(CharacterType::RedMelee, {12, 0, 0});
    x.Land();
    // The beats come at 0.15, 0.4 and 0.65 s of the clip, so a full volley fits in one second.
    ASSERT_TRUE(x.w.StepUntil([&] { return x.shells.size() >= 3; }, 1));
    const auto& muzzles = x.extras.turret->shotPoints;
    const engine::Vector3 expectedFrom[] = {muzzles[0]->position(), muzzles[1]->position(), muzzles[0]->position()};
    const FightSystem::CharacterBase* expectedTo[] = {first, second, first};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(ExtrasWorld::Near(x.shells[i].from, expectedFrom[i])) << "shell " << i;
        EXPECT_TRUE(ExtrasWorld::Near(x.shells[i].to, expectedTo[i]->deadParticlePosition->position())) << "shell " << i;
    }
    // The next volley starts again at the first enemy and muzzle.
    ASSERT_TRUE(x.w.StepUntil([&] { return x.shells.size() >= 4; }, 1.5f));
    // This shell tells a restart from a running count: counting on from the first volley, shell 3
    // would leave from muzzle 1 (3 mod 2).
    EXPECT_TRUE(ExtrasWorld::Near(x.shells[3].from, muzzles[0]->position()));
}

TEST(TurretTest, WithoutEnemiesTheRhythmGoesOnButNothingPlaysOrFires) {
    ExtrasWorld x;
    x.Land();
    // Long enough for two whole intervals of 1.2 s to pass with nobody to shoot at.
    x.w.engine.StepSeconds(3);
    EXPECT_TRUE(x.extras.turret->skeletonAnimation->played.empty());
    EXPECT_TRUE(x.shells.empty());
    x.w.PlaceStill(CharacterType::RedMelee, {8, 0, 0});
    // Slightly longer than one interval, so a beat of the rhythm falls inside it however far the
    // current wait had run when the enemy appeared.
    x.w.engine.StepSeconds(1.3);
    EXPECT_FALSE(x.shells.empty()) << "the next beat of the interval fires";
}

TEST(TurretTest, WithoutMuzzlesShellsLeaveFromTheTurretAndTheGapIsLoggedOnce) {
    ExtrasWorld x(std::vector<engine::Vector3>{});
    x.w.PlaceStill(CharacterType::RedMelee, {8, 0, 0});
    x.Land();
    // Two shells are awaited because a report made per shell would then show up as a count of two
    // or more.
    ASSERT_TRUE(x.w.StepUntil([&] { return x.shells.size() >= 2; }, 1));
    EXPECT_TRUE(ExtrasWorld::Near(x.shells[0].from, x.extras.turret->transform().position()));
    int reports = 0;
    for (const auto& e : x.w.engine.Logs().Entries())
        reports += e.text == "[TurretController] No muzzles authored; shells leave from the turret itself.";
    EXPECT_EQ(reports, 1);
}

TEST(TurretTest, LeavingItRisesShrinksAndHidesAndASecondEntryWhileActiveIsIgnored) {
    ExtrasWorld x;
    x.Land();
    x.extras.turret->ActiveTurret();
    // An accepted second call would have started the entry tween again, so an idle tween shows
    // that it was ignored.
    EXPECT_FALSE(x.extras.turret->moveTween.IsActive()) << "no second entry";
    x.extras.turret->DeActiveTurret();
    // Checked part of the way through to see the rise; by 0.5 s in total the exit has finished,
    // with the scale at zero and the object hidden.
    x.w.engine.StepSeconds(0.2);
    EXPECT_GT(x.extras.turret->transform().position().y, 1.75f);
    x.w.engine.StepSeconds(0.3);
    EXPECT_FALSE(x.extras.turret->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(x.extras.turret->transform().localScale().x, 0);
}

namespace {

// A hatched pet of `level` (base damage 50, +5 a level, a shot a second).
struct PetWorld : ExtrasWorld {
    // The pet table and both saved values are set before pet->Initialize, which takes the damage
    // and the hatched state from them. Setting them afterwards would leave the pet with the wrong
    // level. The base class has already built the extras and initialised the turret by then.
    PetController* pet = nullptr;
    explicit PetWorld(int level, bool hatched = true) {
        auto table = std::make_shared<PetDataContainer>();
        PetData row;
        row.petType = FS::PetType::Pet1;
        row.baseDamage = 50;
        row.upgradeDamageAddValue = 5;
        row.attackWaitTime = 1;
        row.damageRadius = 0.5f;
        table->petData = {row};
        w.data->petDataContainer = table;
        engine::PlayerPrefs::SetInt(PrefKeys::PetLevel(FS::PetType::Pet1), level);
        engine::PlayerPrefs::SetInt(PrefKeys::PetCrackCompleted(FS::PetType::Pet1), hatched ? 1 : 0);
        pet = extras.pet;
        pet->Initialize();
    }
    // Stands in for the game flow: the pet enters on this event, so tests that need it on the
    // field send it first.
    void WaveStarts() { w.main->eventManager->InvokeEvent(EventTypes::WaveStarted); }
};

}  // namespace

// The damage is 50 + 3 * 5 = 65, and the blue multiplier makes it 65 * 1.15 = 74.75. Doubled red
// health is 200, so one hit leaves 125.25.
TEST(PetTest, ALevelThreePetHitsTheNearestRedForItsBoostedDamage) {
    PetWorld p(3);
    EXPECT_EQ(p.pet->damage, 65);
    p.w.boosters().blueTeamBoosterData.damageMultiplier = 1.15f;
    p.w.boosters().redTeamBoosterData.healthMultiplier = 2;
    // Placed before the nearer enemy on purpose: picking the first in the list would hit this one.
    // From the pet's place at x = -7 it is 11 units away, the other 5.
    auto* far = p.w.PlaceStill(CharacterType::RedMelee, {4, 0, 0});
    auto* near = p.w.PlaceStill(CharacterType::RedMelee, {-2, 0, 0});
    engine::Random::Script({99});  // not a critical hit
    p.WaveStarts();
    // Stops at the first loss of health, so the check below sees a single hit.
    ASSERT_TRUE(p.w.StepUntil([&] { return near->health->currentHealth < 200; }, 4));
    EXPECT_NEAR(near->health->currentHealth, 200 - 74.75f, 1e-3f);
    EXPECT_FLOAT_EQ(far->health->currentHealth, 200);
    EXPECT_EQ(p.pet->lookAt2DBody->target.Get(), near->deadParticlePosition);
    EXPECT_EQ(p.pet->lookAt2DHead->target.Get(), near->deadParticlePosition);
}

TEST(PetTest, WithoutEnemiesItLooksAtItsDefaultsAndNeitherAnimatesNorShoots) {
    PetWorld p(0);
    p.WaveStarts();
    p.w.engine.StepSeconds(3);
    EXPECT_TRUE(p.pet->active);
    // Local zero is the hovering place, so the pet has finished its entry although there is nobody
    // to fight.
    EXPECT_TRUE(ExtrasWorld::Near(p.pet->transform().localPosition(), {}));
    EXPECT_EQ(p.pet->lookAt2DBody->target.Get(), p.pet->defaultLookTargetBody);
    EXPECT_EQ(p.pet->lookAt2DHead->target.Get(), p.pet->defaultLookTargetHead);
    EXPECT_TRUE(p.pet->skeletonAnimation->played.empty());
    EXPECT_TRUE(engine::FindObjectsOfType<FightSystem::Projectile::ProjectileBase>(false).empty());
}

// The wave event is not enough for an unhatched pet; ForceOpen brings it in without the saved
// flag.
TEST(PetTest, AnUnhatchedPetStaysOutUnlessTheTutorialBringsItIn) {
    PetWorld p(0, false);
    EXPECT_FALSE(p.pet->gameObject()->activeSelf());
    p.WaveStarts();
    EXPECT_FALSE(p.pet->active);
    p.pet->ForceOpen();
    EXPECT_TRUE(p.pet->active);
    EXPECT_TRUE(p.pet->gameObject()->activeSelf());
    // No time has been stepped since ForceOpen, so this is where the entry starts: 6.5 units to
    // the left of the hovering place.
    EXPECT_TRUE(ExtrasWorld::Near(p.pet->transform().localPosition(), {-6.5f, 0, 0}));
}

// Unlike the turret, which is deactivated once it has left, the pet ends 20 units above its place
// with its object still active.
TEST(PetTest, ALostLevelSendsThePetUpAndAwayWithoutHidingIt) {
    PetWorld p(0);
    p.WaveStarts();
    p.w.engine.StepSeconds(1.1);
    p.w.main->eventManager->InvokeEvent(EventTypes::LevelFail);
    // The exit needs its full time before the end position can be compared.
    p.w.engine.StepSeconds(3.1);
    EXPECT_FALSE(p.pet->active);
    EXPECT_TRUE(ExtrasWorld::Near(p.pet->transform().localPosition(), {0, 20, 0}));
    EXPECT_TRUE(p.pet->gameObject()->activeSelf());
}
