// Targeting, escapes, boss choice and the wave-end refund of the character manager.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/Preferences.h"
#include "game/battle/CharacterStateManager.h"
#include "game/battle/MultiDamageManager.h"
#include "game/battle/testing/BattleTestWorld.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/CharacterCardDataContainer.h"

using namespace Game::Scripts::QuarryRaiders::FightSystem::fixtures;

namespace {

// The type picks the side here: the two blue types named go through the player spawn and anything
// else through the enemy spawn. The result is dereferenced at once, so the type needs a data row
// and its side needs spawn points. The position is overwritten after spawning so that distances do
// not depend on the spawn points.
FS::CharacterBase* Placed(BattleTestWorld& w, CharacterType type, engine::Vector3 at) {
    bool blue = type == CharacterType::BlueMelee || type == CharacterType::BlueArcher;
    auto* c = blue ? w.manager().PlayerCharacterSpawn(type) : w.manager().EnemyCharacterSpawn(type);
    c->transform().position(at);
    // A red fighter starts among the spawned ones and becomes a target once it joins. Joining by
    // hand spares the test the walk to the spawn check.
    if (!blue) c->CharacterManagerSystemJoin();
    return c;
}

bool Contains(const std::vector<FS::CharacterBase*>& list, const FS::CharacterBase* c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}

}  // namespace

// Blue attackers choose in list order. b1 sees no locks and takes the nearer rA, 2.0 against 2.5.
// b2 then finds rA with one lock and rB with none, so it takes rB although rA is nearer. b3 meets
// one lock each and falls back to distance, 1.0 against 1.5, which gives rA its second lock.
TEST(CharacterManagerTest, BalancedChoiceSpreadsAttackersThenTakesTheNearer) {
    BattleTestWorld w;
    auto* b1 = Placed(w, CharacterType::BlueMelee, {0, 0, 0});
    auto* b2 = Placed(w, CharacterType::BlueMelee, {0.5f, 0, 0});
    auto* b3 = Placed(w, CharacterType::BlueMelee, {1.0f, 0, 0});
    auto* rA = Placed(w, CharacterType::RedMelee, {2.0f, 0, 0});
    auto* rB = Placed(w, CharacterType::RedMelee, {2.5f, 0, 0});
    w.manager().CheckAllPlayer();
    EXPECT_EQ(b1->Target.Get(), rA);
    EXPECT_EQ(b2->Target.Get(), rB);
    EXPECT_EQ(b3->Target.Get(), rA);
    EXPECT_EQ(rA->lockedCharacterCount, 2);
    EXPECT_EQ(rB->lockedCharacterCount, 1);
}

TEST(CharacterManagerTest, ReachOnlyLimitsTheBalancedChoice) {
    BattleTestWorld w;
    auto* blue = Placed(w, CharacterType::BlueMelee, {0, 0, 0});
    // The distance of 5 lies beyond the default lock limit of 3, so the balanced query finds
    // nobody, while the full pass falls back to the nearest living opponent.
    auto* red = Placed(w, CharacterType::RedMelee, {5, 0, 0});
    // Out of every reach, yet still the nearest opponent.
    EXPECT_EQ(w.manager().GetBalancedEnemy(blue->transform().position(), blue), nullptr);
    w.manager().CheckAllPlayer();
    EXPECT_EQ(blue->Target.Get(), red);
    EXPECT_EQ(red->Target.Get(), blue);

    // The blue attacker's extra reach counts for it alone.
    red->transform().position({4, 0, 0});
    // The blue reach becomes 3 + 2 = 5, which covers the distance of 4. The red side keeps its 3,
    // so the same pair gives a target in one direction and null in the other.
    blue->bestLookDistanceAddValue = 2;
    EXPECT_EQ(w.manager().GetBalancedEnemy(blue->transform().position(), blue), red);
    EXPECT_EQ(w.manager().GetBalancedPlayer(red->transform().position()), nullptr);
}

namespace {

using Fighter = FS::TargetPass::Fighter;

// The choice as a plain scan: every attacker weighs every opponent.
std::vector<int> ScanPick(const std::vector<Fighter>& attackers, const std::vector<Fighter>& opponents) {
    // One lock count per opponent, starting at zero for the pass and raised as attackers choose,
    // so the result depends on the order of the attackers.
    std::vector<int> locks(opponents.size(), 0);
    std::vector<int> chosen;
    for (const auto& a : attackers) {
        int best = -1;
        float bestDistance = 0;
        // Distances are compared squared to avoid the root. Squaring loses the sign, so a reach of
        // -1 would pass for 1; the reach <= 0 test in the loop keeps such attackers out of the
        // balanced choice.
        const float reachSquared = a.reach * a.reach;
        for (std::size_t j = 0; j < opponents.size(); ++j) {
            if (!opponents[j].alive || a.reach <= 0) continue;
            const float d = (opponents[j].position - a.position).sqrMagnitude();
            // The limit is exclusive: an opponent at exactly the reach is out of it.
            if (d >= reachSquared) continue;
            // Fewer locks win outright, and distance matters at equal locks alone. Both
            // comparisons are strict, so on a full tie the opponent found first, the one with the
            // lower index, stays.
            if (best < 0 || locks[j] < locks[static_cast<std::size_t>(best)] ||
                (locks[j] == locks[static_cast<std::size_t>(best)] && d < bestDistance)) {
                best = static_cast<int>(j);
                bestDistance = d;
            }
        }
        // With nobody in reach the lock counts are ignored and the nearest living opponent is
        // taken, again with the lower index winning a tie. If none lives, best stays -1.
        if (best < 0) {
            bestDistance = std::numeric_limits<float>::infinity();
            for (std::size_t j = 0; j < opponents.size(); ++j) {
                if (!opponents[j].alive) continue;
                const float d = (opponents[j].position - a.position).sqrMagnitude();
                if (d < bestDistance) {
                    best = static_cast<int>(j);
                    bestDistance = d;
                }
            }
        }
        // A -1 is stored too, so that chosen[i] keeps belonging to attacker i.
        chosen.push_back(best);
        // A choice made by the fallback also counts as a lock, and later attackers that do have
        // this opponent in reach will see it.
        if (best >= 0) ++locks[static_cast<std::size_t>(best)];
    }
    return chosen;
}

// A small generator of our own, so the cases are the same with any standard library.
struct Draw {
    std::uint32_t state;
    std::uint32_t Next() {
        // Unsigned arithmetic wraps modulo 2^32, which the language defines, so the sequence is
        // the same on each platform.
        state = state * 1664525u + 1013904223u;
        // The low bits of a generator with a power-of-two modulus repeat after short periods, so
        // the lowest eight are dropped and 24 remain.
        return state >> 8;
    }
    // A float holds any 24-bit integer exactly, so the quotient is never rounded up to 1 and the
    // range is 0 up to but excluding 1.
    float Unit() { return static_cast<float>(Next()) / static_cast<float>(1u << 24); }
    // n must be positive, since a remainder by zero is undefined. The result runs from 0 to n - 1.
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
};

// Fighters laid out the ways a lane has them: strung along x, bunched in a
// melee, on a coarse grid (equal distances, so ties), or piled on few spots.
std::vector<Fighter> Crowd(Draw& draw, int count, int layout) {
    std::vector<Fighter> out;
    const float length = std::vector<float>{2, 10, 60}[static_cast<std::size_t>(draw.Below(3))];
    std::vector<engine::Vector3> spots;
    // Braced initializers are evaluated left to right, so the two draws land in x and z in a fixed
    // order. As arguments of an ordinary function call their order would be up to the compiler,
    // and the cases would differ between builds.
    for (int i = 0; i < 4; ++i) spots.push_back({draw.Unit() * 4 - 2, 0, draw.Unit()});
    // The mix reaches both branches of the choice: 0 and -1 force the fallback, 0.001 finds little
    // but fighters on the same spot, and 100 takes in nearly everyone.
    const float reaches[] = {3, 4, 3.5f, 0, -1, 0.001f, 100};
    for (int i = 0; i < count; ++i) {
        engine::Vector3 p;
        switch (layout) {
            case 0: p = {(draw.Unit() * 2 - 1) * length, 0, 0.05f * static_cast<float>(draw.Below(10))}; break;
            case 1: p = {draw.Unit() * 1.5f, draw.Unit() * 0.2f, draw.Unit() * 0.5f}; break;
            // Multiples of 0.5 are exact in binary, so equal distances compare as truly equal and
            // the tie rules are put to work.
            case 2: p = {0.5f * static_cast<float>(draw.Below(12)), 0, 0.5f * static_cast<float>(draw.Below(3))}; break;
            default: p = spots[static_cast<std::size_t>(draw.Below(4))]; break;
        }
        // About one fighter in eight is dead.
        out.push_back({p, draw.Below(8) != 0, reaches[draw.Below(7)]});
    }
    return out;
}

}  // namespace

TEST(CharacterManagerTest, TheTreeSearchChoosesWhatAScanOfEveryOpponentChooses) {
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE(seed);
        Draw draw{seed};
        const int layout = draw.Below(4);
        // Eight of the 400 seeds draw up to 799 fighters a side, the others up to 89. Either side
        // can also come out empty; with no opponents each attacker must get -1.
        const int big = seed % 50 == 0 ? 800 : 90;
        auto attackers = Crowd(draw, draw.Below(big), layout);
        auto opponents = Crowd(draw, draw.Below(big), layout);
        std::vector<int> chosen;
        FS::TargetPass::Pick(attackers, opponents, chosen);
        // The indices themselves must agree, not just the distances, so a different winner of a
        // tie fails as well.
        ASSERT_EQ(chosen, ScanPick(attackers, opponents));
    }
}

TEST(CharacterManagerTest, AFighterListedTwiceCountsItsAttackersOnce) {
    BattleTestWorld w;
    auto* b1 = Placed(w, CharacterType::BlueMelee, {0, 0, 0});
    auto* b2 = Placed(w, CharacterType::BlueMelee, {0.5f, 0, 0});
    auto* rA = Placed(w, CharacterType::RedMelee, {2.0f, 0, 0});
    auto* rB = Placed(w, CharacterType::RedMelee, {2.5f, 0, 0});
    auto& reds = w.manager().activeEnemyCharacters;
    // The list becomes rA, rA, rB. If the second entry had a count of its own, b2 would find it
    // free and nearer than rB, 1.5 against 2.0, and rA would end up with two attackers.
    reds.insert(reds.begin() + 1, rA);
    w.manager().CheckAllPlayer();
    EXPECT_EQ(b1->Target.Get(), rA);
    // rA's second entry is the same fighter, already taken by b1.
    EXPECT_EQ(b2->Target.Get(), rB);
    EXPECT_EQ(rA->lockedCharacterCount, 1);
    EXPECT_EQ(rB->lockedCharacterCount, 1);
}

TEST(CharacterManagerTest, TargetsAreProposedAgainEveryFifthOfASecond) {
    BattleTestWorld w;
    auto* blue = Placed(w, CharacterType::BlueMelee, {0, 0, 0});
    auto* far = Placed(w, CharacterType::RedMelee, {5, 0, 0});
    w.engine.Step();
    // Waiting for the first target places the test right after a pass, so the frames counted below
    // cover a whole interval.
    ASSERT_TRUE(w.StepUntil([&] { return blue->Target.Get() == far; }, 0.3f));
    // A second red much closer than the first: taken at the next pass, not before.
    auto* near = Placed(w, CharacterType::RedMelee, {blue->transform().position().x + 0.8f, 0, 0});
    int frames = 0;
    while (blue->Target.Get() != near && frames < 60) {
        w.engine.Step();
        ++frames;
    }
    EXPECT_EQ(blue->Target.Get(), near);
    EXPECT_LE(frames, 13);  // 0.2 s at 60 frames a second, plus the frame of the pass
}

TEST(CharacterManagerTest, TheCheckStopsWhenTheLevelEnds) {
    BattleTestWorld w;
    auto* blue = Placed(w, CharacterType::BlueMelee, {0, 0, 0});
    w.main->eventManager->InvokeEvent(EventTypes::LevelEnded);
    blue->health->TakeDamage(1000, 0);
    // Half a second would hold two passes of 0.2 s, enough to collect the dead fighter if the
    // check were still running.
    w.engine.StepSeconds(0.5);
    EXPECT_FALSE(blue->gameObjectPoolElement->IsInPool);  // no clean-up pass ran
    EXPECT_EQ(w.manager().activePlayerCharacters.size(), 1u);
}

TEST(CharacterManagerTest, EscapedRedCostsTheTowerAndDies) {
    struct Case {
        CharacterType type;
        int cost;
    };
    for (auto c : {Case{CharacterType::RedMelee2, 1}, Case{CharacterType::RedBoss1, 50}}) {
        SCOPED_TRACE(std::string(base::EnumName(c.type)));
        BattleTestWorld w;
        auto* red = w.manager().EnemyCharacterSpawn(c.type);
        ASSERT_NE(red, nullptr);
        EXPECT_EQ(red->characterType, c.type);
        ASSERT_TRUE(w.StepUntil([&] { return !w.Events(EventTypes::PlayerHealthReduceRequest).empty(); }, 30));
        auto costs = w.Events(EventTypes::PlayerHealthReduceRequest);
        // The charge must come once per escape, although the check keeps running until the red
        // fighter is gone.
        ASSERT_EQ(costs.size(), 1u);
        EXPECT_EQ(ArgsAs<IntArgs>(costs[0].args).value, c.cost);
        auto deaths = w.Events(EventTypes::CharacterDie);
        ASSERT_EQ(deaths.size(), 1u);
        EXPECT_EQ(ArgsAs<CharacterBaseArgs>(deaths[0].args).Value, red);
        EXPECT_FALSE(Contains(w.manager().activeEnemyCharacters, red));
        EXPECT_TRUE(red->gameObjectPoolElement->IsInPool);
    }
}

TEST(CharacterManagerTest, RedThatEscapesBeforeJoiningLeavesEveryList) {
    BattleTestWorld w;
    // Without the join the red fighter stays in the spawned list, so the escape check has to cover
    // that list as well as the active one.
    w.field.enemySpawnCheck->SetActive(false);  // nothing lets it join
    auto* red = w.manager().EnemyCharacterSpawn(CharacterType::RedMelee);
    ASSERT_TRUE(w.StepUntil([&] { return !w.Events(EventTypes::PlayerHealthReduceRequest).empty(); }, 30));
    EXPECT_FALSE(Contains(w.manager().spawnedEnemyCharacters, red));
    EXPECT_FALSE(Contains(w.manager().activeEnemyCharacters, red));
    // Its delayed death burst then sends it back to the pool.
    ASSERT_TRUE(w.StepUntil([&] { return red->gameObjectPoolElement->IsInPool; }, 1.5f));
    // Another second gives about five more passes, and a fighter left in either list would be
    // charged again.
    w.engine.StepSeconds(1);
    EXPECT_EQ(w.Events(EventTypes::PlayerHealthReduceRequest).size(), 1u);
}

TEST(CharacterManagerTest, EscapedBlueLeavesSilently) {
    BattleTestWorld w;
    auto* blue = w.manager().PlayerCharacterSpawn(CharacterType::BlueMelee);
    ASSERT_TRUE(w.StepUntil([&] { return !blue->active; }, 30));
    ASSERT_TRUE(w.StepUntil([&] { return blue->gameObjectPoolElement->IsInPool; }, 0.5f));
    EXPECT_TRUE(w.manager().activePlayerCharacters.empty());
    EXPECT_TRUE(w.Events(EventTypes::CharacterDie).empty());
    EXPECT_TRUE(w.Events(EventTypes::PlayerHealthReduceRequest).empty());
}

TEST(CharacterManagerTest, BossFollowsTheActiveTheme) {
    BattleTestWorld w;
    // The counter must be set before the spawn, which reads it to choose the boss: 10 / 5 gives
    // theme index 2, the third boss, although RedBoss1 is requested.
    engine::PlayerPrefs::SetInt(PrefKeys::kThemeLevelCounter, 10);  // third theme of five levels each
    auto* boss = w.manager().EnemyCharacterSpawn(CharacterType::RedBoss1);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->characterType, CharacterType::RedBoss3);
    EXPECT_TRUE(boss->boss);
    EXPECT_EQ(FS::CharacterManager::ThemeBoss(7), CharacterType::RedBoss2);
}

TEST(CharacterManagerTest, SpawnWithoutADataRowIsRefused) {
    BattleTestWorld w;
    // A refused spawn returns null, and the check after it makes sure no entry was left in the
    // list.
    EXPECT_EQ(w.manager().PlayerCharacterSpawn(CharacterType::BlueWizard), nullptr);
    EXPECT_TRUE(w.manager().activePlayerCharacters.empty());

    // A side without spawn points spawns nothing and says so once per side.
    w.manager().enemySpawnPoints.clear();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w.manager().EnemyCharacterSpawn(CharacterType::RedMelee), nullptr);
    EXPECT_TRUE(w.manager().spawnedEnemyCharacters.empty());
    std::size_t reports = 0;
    for (const auto& e : w.engine.Logs().Entries())
        if (e.text.find("No spawn points for the red team") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1u);
    EXPECT_NE(w.manager().PlayerCharacterSpawn(CharacterType::BlueMelee), nullptr);
}

TEST(CharacterManagerTest, WaveEndRefundStaggersFightersAndPaysHalfTheirPrice) {
    // The returned time is the number of fighters times the step: 10 x 0.2 = 2.0, while with 11
    // fighters the step shrinks to 0.15 and gives 1.65.
    for (auto [count, step, total] : {std::tuple{10, 0.2f, 2.0f}, std::tuple{11, 0.15f, 1.65f}}) {
        SCOPED_TRACE(count);
        BattleTestWorld w;
        auto cards = std::make_shared<CharacterCardDataContainer>();
        CharacterCardData card;
        card.characterType = CharacterType::BlueMelee;
        card.chartBasePurchasePrice = 75;
        cards->characterCardData.push_back(card);
        cards->Initialize();
        w.data->characterCardDataContainer = cards;
        std::vector<FS::CharacterBase*> fighters;
        for (int i = 0; i < count; ++i) fighters.push_back(w.manager().PlayerCharacterSpawn(CharacterType::BlueMelee));
        EXPECT_NEAR(w.manager().PlayerSoldierRemoveAction(), total, 1e-5);
        // The list empties at the call itself, although the fighters go back to the pool one by
        // one afterwards.
        EXPECT_TRUE(w.manager().activePlayerCharacters.empty());

        // Just past one step the first fighter is gone, while the second is not due until two
        // steps have passed, 0.4 s or 0.3 s.
        w.engine.StepSeconds(step + 0.02f);
        EXPECT_TRUE(fighters[0]->gameObjectPoolElement->IsInPool);
        EXPECT_FALSE(fighters[1]->gameObjectPoolElement->IsInPool);
        w.engine.StepSeconds(total);
        for (auto* f : fighters) EXPECT_TRUE(f->gameObjectPoolElement->IsInPool);
        auto gold = w.Events(EventTypes::CurrencyEarned);
        ASSERT_EQ(gold.size(), static_cast<std::size_t>(count));
        // Half of 75 is 37.5, and the fraction is dropped.
        EXPECT_EQ(ArgsAs<CurrencyArgs>(gold[0].args).ChangeValue, 37);
        EXPECT_TRUE(w.Events(EventTypes::CharacterDie).empty());
    }
}

TEST(CharacterManagerTest, ASecondSceneManagerStandsDown) {
    BattleTestWorld w;
    auto* extraObject = engine::GameObject::Create("Second");
    auto* second = extraObject->AddComponent<FS::CharacterManager>();
    second->InitTest();
    EXPECT_EQ(FS::CharacterManager::Instance, &w.manager());
    // The reference turns false once its object is destroyed, which a raw pointer could not show.
    engine::Ref<engine::GameObject> extra(extraObject);
    w.engine.Step();
    EXPECT_FALSE(extra);

    auto* area = engine::GameObject::Create("Area")->AddComponent<Game::Scripts::QuarryRaiders::MultiDamageManager>();
    area->InitTest();
    EXPECT_EQ(Game::Scripts::QuarryRaiders::MultiDamageManager::Instance, w.field.multiDamageManager);
    EXPECT_TRUE(w.engine.Logs().Contains(base::LogLevel::Error, "MultiDamageManager instance already exists!"));
}
