// The string-keyed state machine and the per-step AI of one fighter.
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "game/battle/CharacterStateManager.h"
#include "engine/Preferences.h"
#include "engine/anim/SkeletonAnimation.h"
#include "game/battle/CharacterAnimationController.h"
#include "game/battle/testing/BattleTestWorld.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/CharacterCardDataContainer.h"
#include "game/framework/data/EnemyThemeSkinDataContainer.h"

using namespace Game::Scripts::QuarryRaiders::FightSystem::fixtures;
using FS::CharacterStates;
namespace SM = FS::StateMachine;

namespace {

// Writes each Enter and Exit into a vector owned by the test. The vector is held by reference, so
// it must outlive the machine that owns these states; the test declares it first for that reason.
struct RecordingState : SM::StateController {
    RecordingState(std::vector<std::string>& log, std::string name, bool canExit)
        : SM::StateController(nullptr, nullptr, canExit), _log(log), _name(std::move(name)) {}
    void Enter(const std::any&) override { _log.push_back("enter " + _name); }
    void Exit() override { _log.push_back("exit " + _name); }
    std::vector<std::string>& _log;
    std::string _name;
};

// Spawns through the real manager, then overwrites what spawning set: the position is made exact
// and the throw that spawning gives red fighters is cancelled. Only BlueMelee takes the player
// path; every other type is spawned as an enemy and joined to the manager by hand.
FS::CharacterBase* Placed(BattleTestWorld& w, CharacterType type, engine::Vector3 at) {
    bool blue = type == CharacterType::BlueMelee;
    auto* c = blue ? w.manager().PlayerCharacterSpawn(type) : w.manager().EnemyCharacterSpawn(type);
    c->transform().position(at);
    c->Rb->velocity(engine::Vector3::zero());
    if (!blue) c->CharacterManagerSystemJoin();
    c->hitPoints = {&c->transform()};  // one point at the centre keeps distances exact
    return c;
}

// The cast is unchecked, so this is only valid for a character whose state manager is a
// StandardCharacterStateManager or derives from it.
FS::StandardCharacterStateManager& Ai(FS::CharacterBase* c) {
    return *static_cast<FS::StandardCharacterStateManager*>(c->characterStateManager);
}

}  // namespace

TEST(StateMachineControllerTest, FirstRegistrationWinsAndExitsCanBeRefused) {
    std::vector<std::string> log;
    SM::StateMachineController m;
    m.AddState("A", std::make_unique<RecordingState>(log, "A", true));
    auto* a = m.GetState("A");
    // The same key again with a different object: the lookup must still return the first pointer,
    // and "A2" must not turn up in the log.
    m.AddState("A", std::make_unique<RecordingState>(log, "A2", true));
    EXPECT_EQ(m.GetState("A"), a);
    m.AddState("Locked", std::make_unique<RecordingState>(log, "Locked", false));
    // An unknown name leaves the machine without a current state and still open to a later
    // Initialize with a known one.
    m.Initialize("Nope");
    EXPECT_EQ(m.CurrentStateController, nullptr);
    m.Initialize("A");
    // An unknown target must be refused before the current state is left. If A were exited first,
    // the log would hold an extra "exit A" here.
    EXPECT_FALSE(m.TryChangeState("Nope", {}));
    EXPECT_TRUE(m.TryChangeState("Locked", {}));
    // A is registered, so this refusal comes from Locked having canExit false. The log ends at
    // "enter Locked", which shows that a refused change calls neither Exit nor Enter.
    EXPECT_FALSE(m.TryChangeState("A", {}));
    EXPECT_EQ(log, (std::vector<std::string>{"enter A", "exit A", "enter Locked"}));
}

// The rows share one fighter and depend on their order, because the lock set in one row is read by
// the next. A range of 0.5 fits them all: 0.5 is not below 0.5, 0.4 is and sets the lock, 1.2 is
// below 0.5 + 0.75 = 1.25 and holds, 1.3 is not and clears the lock. The last row then walks at
// 0.6, although a locked fighter would still attack there.
TEST(CharacterAiTest, AttackStartsInsideTheRangeAndHoldsAWiderRangeOnceLocked) {
    BattleTestWorld w;
    auto* red = Placed(w, CharacterType::RedMelee, {0, 0, 0});
    auto* blue = Placed(w, CharacterType::BlueMelee, {0.5f, 0, 0});
    blue->SetTarget(red);
    auto& ai = Ai(blue);
    struct Step {
        float x;
        CharacterStates expected;
    };
    for (auto s : {Step{0.5f, CharacterStates::GoToTarget}, Step{0.4f, CharacterStates::Attack},
                   Step{1.2f, CharacterStates::Attack}, Step{1.3f, CharacterStates::GoToTarget},
                   Step{0.6f, CharacterStates::GoToTarget}}) {
        blue->transform().position({s.x, 0, 0});
        // Called directly, with no engine step between the rows, so each row is exactly one
        // decision taken from the position just set.
        ai.UpdateAction();
        EXPECT_EQ(blue->activeState, s.expected) << "at " << s.x;
    }
}

// The AI keeps its character's transforms between steps: handed to another
// character, it must measure from and move that one.
TEST(CharacterAiTest, AnAiHandedToAnotherCharacterMeasuresAndMovesThatOne) {
    BattleTestWorld w;
    auto* red = Placed(w, CharacterType::RedMelee, {0, 0, 0});
    auto* first = Placed(w, CharacterType::BlueMelee, {5, 0, 0});
    auto* near = Placed(w, CharacterType::BlueMelee, {0.3f, 0, 0});
    auto* far = Placed(w, CharacterType::BlueMelee, {0, 0, 4});
    first->SetTarget(red);
    auto& ai = Ai(first);
    ai.UpdateAction();
    EXPECT_EQ(first->activeState, CharacterStates::GoToTarget);

    // Initialize rebinds the character and reloads its range and speed, but leaves targetMovePoint
    // on red's hit point. That is why writing Target directly, without going through TargetSet, is
    // enough for the next step.
    ai.Initialize(near);
    near->Target = red;
    ai.UpdateAction();
    // This fighter stands 0.3 from red. Measured from the first one, 5 away, the step would have
    // chosen walking.
    EXPECT_EQ(near->activeState, CharacterStates::Attack);

    ai.Initialize(far);
    far->Target = red;
    ai.UpdateAction();
    EXPECT_EQ(far->activeState, CharacterStates::GoToTarget);
    // From (0, 0, 4) to the origin the direction is (0, 0, -4) / 4 = (0, 0, -1). A transform left
    // over from the second fighter, at x = 0.3, would give -1 on x instead.
    EXPECT_NEAR(ai.direction.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ai.direction.z, -1.0f, 1e-5f);
}

TEST(CharacterAiTest, AProposalMustBeClearlyCloserUnlessTheCurrentTargetIsDead) {
    BattleTestWorld w;
    auto* blue = Placed(w, CharacterType::BlueMelee, {0, 0, 0});
    auto* current = Placed(w, CharacterType::RedMelee, {3, 0, 0});
    // The boundary case: the current target is 3 away and 1.5 + 1.5 is not below 3, so the
    // proposal is refused. At 1.4 the sum is 2.9 and the switch goes through.
    auto* exactly = Placed(w, CharacterType::RedMelee, {1.5f, 0, 0});
    blue->SetTarget(current);
    blue->SetTarget(exactly);
    EXPECT_EQ(blue->Target.Get(), current);
    exactly->transform().position({1.4f, 0, 0});
    blue->SetTarget(exactly);
    EXPECT_EQ(blue->Target.Get(), exactly);

    auto* farther = Placed(w, CharacterType::RedMelee, {5, 0, 0});
    // With the current target dead the margin no longer counts: the new one is accepted at 5
    // although the old one lies at 1.4.
    exactly->health->TakeDamage(1000, 0);
    blue->SetTarget(farther);
    EXPECT_EQ(blue->Target.Get(), farther);
}

TEST(CharacterAiTest, TheCurrentTargetIsNotProposedAgain) {
    BattleTestWorld w;
    auto* blue = Placed(w, CharacterType::BlueMelee, {0, 0, 0});
    auto* red = Placed(w, CharacterType::RedMelee, {3, 0, 0});
    // The same transform is listed twice so that there is a turn to take: handing out another hit
    // point would move pointCounter on.
    red->hitPoints = {red->hitPoints[0], red->hitPoints[0]};
    blue->SetTarget(red);
    int counter = red->pointCounter;
    // TargetSet takes a fresh hit point even when it is handed the current target, so the repeated
    // call has to be stopped before it gets that far.
    blue->SetTarget(red);
    EXPECT_EQ(red->pointCounter, counter);
}

// There is no target here, so the fighter heads for its outside position. MoveToTarget changes the
// state first and checks the height afterwards, which is why 3 gives the walking state without a
// move, while 2.7, just under the 2.75 limit, gives both.
TEST(CharacterAiTest, AirborneFightersKeepTheirStateButDoNotMove) {
    BattleTestWorld w;
    auto* blue = Placed(w, CharacterType::BlueMelee, {0, 3, 0});
    auto& ai = Ai(blue);
    ai.UpdateAction();
    EXPECT_EQ(blue->activeState, CharacterStates::GoToTarget);
    EXPECT_FALSE(blue->Rb->HasPendingMove());
    blue->transform().position({0, 2.7f, 0});
    ai.UpdateAction();
    EXPECT_TRUE(blue->Rb->HasPendingMove());
}

TEST(CharacterAiTest, KnockBackPushesEachSideHomeAndRespectsItsGuards) {
    BattleTestWorld w;
    auto* blue = Placed(w, CharacterType::BlueMelee, {0, 0, 0});
    auto* red = Placed(w, CharacterType::RedMelee, {2, 0, 0});
    // The two pushes have opposite signs on x, and each fighter must end up moving the other way:
    // blue towards negative x, red towards positive x, with the upward part unchanged.
    blue->JumpToCharacter({2, 2, 0}, 1);
    red->JumpToCharacter({-2, 2, 0}, 1);
    EXPECT_EQ(blue->Rb->velocity(), engine::Vector3(-2, 2, 0));
    EXPECT_EQ(red->Rb->velocity(), engine::Vector3(2, 2, 0));

    auto* guarded = Placed(w, CharacterType::BlueMelee, {1, 0, 0});
    guarded->jumpable = false;
    guarded->JumpToCharacter({2, 2, 0}, 1);
    EXPECT_EQ(guarded->Rb->velocity(), engine::Vector3::zero());
    // Restored so that the inactive flag is the only thing left that can refuse the second push.
    guarded->jumpable = true;
    guarded->active = false;
    guarded->JumpToCharacter({2, 2, 0}, 1);
    EXPECT_EQ(guarded->Rb->velocity(), engine::Vector3::zero());
}

// Spawns through the manager directly, because Placed would overwrite the very position and
// velocity checked here.
TEST(CharacterSpawnTest, RedFightersDropInAboveTheirPointAndAreThrownLeft) {
    BattleTestWorld w;
    auto* red = w.manager().EnemyCharacterSpawn(CharacterType::RedMelee);
    auto point = w.manager().enemySpawnPoints[0]->position();
    EXPECT_FLOAT_EQ(red->transform().position().y, point.y + 2);
    EXPECT_EQ(red->Rb->velocity(), engine::Vector3(-1.25f, 0, 0));
    auto* boss = w.manager().EnemyCharacterSpawn(CharacterType::RedBoss1);
    EXPECT_EQ(boss->Rb->velocity(), engine::Vector3(-3, 1, 0));
    EXPECT_FLOAT_EQ(boss->transform().position().x, w.manager().enemySpawnPoints[1]->position().x + 2);
    EXPECT_FLOAT_EQ(boss->transform().position().z, 1);
}

TEST(CharacterSpawnTest, HitPointsAreHandedOutInTurnAndStatesSurviveReuse) {
    BattleTestWorld w;
    auto* red = Placed(w, CharacterType::RedMelee, {0, 0, 0});
    // Two different transforms replace the single point from Placed, which could not show whether
    // the points alternate.
    red->hitPoints = {red->deadParticlePosition, red->projectileSpawnPoint};
    auto* first = red->GetNearestHitPoint({});
    auto* second = red->GetNearestHitPoint({});
    EXPECT_NE(first, second);
    auto* idle = red->StateMachine->GetState("Idle");
    int counter = red->pointCounter;
    red->GoToPool();
    // The list is emptied by hand so that the fighter just returned to the pool is not still
    // counted among the active ones when the next spawns run.
    w.manager().activeEnemyCharacters.clear();
    FS::CharacterBase* again = nullptr;
    // The pool may hand out other instances first, so up to three spawns are tried before the test
    // gives up on meeting the same object again.
    for (int i = 0; i < 3 && again != red; ++i) again = w.manager().EnemyCharacterSpawn(CharacterType::RedMelee);
    ASSERT_EQ(again, red);
    // The same pointer shows that reuse keeps the registered states. The hit point turn is carried
    // over as well, while the active state and the lock start afresh.
    EXPECT_EQ(red->StateMachine->GetState("Idle"), idle);
    EXPECT_EQ(red->pointCounter, counter);
    EXPECT_EQ(red->activeState, CharacterStates::Idle);
    EXPECT_FALSE(red->lockState);
}

TEST(CharacterSpawnTest, ARisingFighterJoinsWhenItsRiseEnds) {
    BattleTestWorld w;
    auto& row = w.data->characterInformationDataContainer->characters.at(static_cast<int>(CharacterType::BlueMelee));
    // The row must be changed before the spawn, which reads it to decide whether the fighter rises
    // or is ready at once.
    row.spawnAnimationActive = true;
    row.spawnAnimation = "spawn";
    auto* blue = w.manager().PlayerCharacterSpawn(CharacterType::BlueMelee);
    auto point = w.manager().playerSpawnPoints[0]->position();
    EXPECT_FLOAT_EQ(blue->transform().position().y, point.y - 2);
    EXPECT_FALSE(blue->active);
    EXPECT_TRUE(w.manager().activePlayerCharacters.empty());
    // The two steps bracket the end of the rise: still inactive after 0.3 seconds, active by 0.6.
    // Joining the manager and the single spawn event must wait for that moment.
    w.engine.StepSeconds(0.3);
    EXPECT_FALSE(blue->active);
    w.engine.StepSeconds(0.3);
    EXPECT_TRUE(blue->active);
    EXPECT_EQ(w.manager().activePlayerCharacters.size(), 1u);
    EXPECT_EQ(w.Events(EventTypes::CharacterSpawn).size(), 1u);
}

TEST(CharacterSpawnTest, SkinsFollowTheEvolveStageForBlueAndTheThemeForRed) {
    BattleTestWorld w;
    auto cards = std::make_shared<CharacterCardDataContainer>();
    CharacterCardData card;
    card.characterType = CharacterType::BlueMelee;
    // This fallback name matches none of the expected skins, so a lookup that missed the stage
    // list would be noticed.
    card.characterSkinName = "footman";
    card.characterSkins = {"footman_1", "footman_2", "footman_3"};
    cards->characterCardData.push_back(card);
    cards->Initialize();
    w.data->characterCardDataContainer = cards;
    auto skins = std::make_shared<EnemyThemeSkinDataContainer>();
    skins->enemyThemeSkinData.push_back({CharacterType::RedMelee, {"goblin_a", "goblin_b"}});
    skins->Initialize();
    w.data->enemyThemeSkinDataContainer = skins;

    // The level is saved before each spawn because the skin is chosen while spawning. Level 10
    // must give the second entry of the list and level 45 the third.
    for (auto [level, skin] : {std::pair{10, "footman_2"}, std::pair{45, "footman_3"}}) {
        engine::PlayerPrefs::SetInt(PrefKeys::UpgradeLevel(CharacterType::BlueMelee), level);
        auto* blue = w.manager().PlayerCharacterSpawn(CharacterType::BlueMelee);
        EXPECT_EQ(blue->characterAnimationController->skeletonGraphic->skinName(), skin) << "level " << level;
    }
    engine::PlayerPrefs::SetInt(PrefKeys::kThemeLevelCounter, 5);  // second theme
    auto* red = w.manager().EnemyCharacterSpawn(CharacterType::RedMelee);
    EXPECT_EQ(red->characterAnimationController->skeletonGraphic->skinName(), "goblin_b");
}

TEST(CharacterSpawnTest, NoneKeepsTheTemplatesOwnType) {
    BattleTestWorld w;
    // Taken straight from the pool, so that the Initialize call below is the one that decides the
    // type. The melee flag then shows that the information row follows the kept type too.
    auto* go = w.pools->GetGameObject(GameObjectPoolID::RedArcher);
    auto* c = go->GetComponent<FS::CharacterBase>();
    c->Initialize(CharacterType::None);
    EXPECT_EQ(c->characterType, CharacterType::RedArcher);
    EXPECT_FALSE(c->characterInformation->meleeCharacter);
}

TEST(CharacterAiTest, AStunHoldsTheFighterForItsDurationThenIdles) {
    BattleTestWorld w;
    auto* red = Placed(w, CharacterType::RedMelee, {3, 0, 0});
    auto* blue = Placed(w, CharacterType::BlueMelee, {0, 0, 0});
    blue->SetTarget(red);
    blue->StunStartAction(1.0f);
    EXPECT_TRUE(blue->stun);
    EXPECT_EQ(blue->activeState, CharacterStates::Stun);
    // The stun also drops the target, so the fighter has nothing to return to when it ends and
    // idles.
    EXPECT_EQ(blue->Target.Get(), nullptr);
    EXPECT_FALSE(blue->SetState(CharacterStates::GoToTarget));  // locked while stunned
    // Steps just past the one second duration, so that the stun's own timer ends it and releases
    // the lock.
    w.engine.StepSeconds(1.1);
    EXPECT_FALSE(blue->stun);
    EXPECT_EQ(blue->activeState, CharacterStates::Idle);
}

TEST(CharacterSpawnTest, AnAnimationRequestWithoutASkeletonIsLoggedAndDropped) {
    engine::Engine engine;
    auto* controller = engine::GameObject::Create("NoSkeleton")->AddComponent<FS::CharacterAnimationController>();
    bool called = false;
    controller->PlayAnimation("walk", true, [&] { called = true; });
    // A full second passes so that a callback that was merely late would also be caught. Code
    // waiting for the end of an animation gets no call when the skeleton is missing.
    engine.StepSeconds(1);
    EXPECT_FALSE(called);
    EXPECT_TRUE(engine.Logs().Contains(base::LogLevel::Error, "cannot play walk"));
}
