// The red side of a level: start gold, wave kinds, boss announcements, spawn
// pace, skill offers and the stop at the tower's fall.
#include "game/battle/WaveManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/battle/testing/LevelTestWorld.h"

using namespace Game::Scripts::QuarryRaiders::Level::fixtures;
using E = EventTypes;
using QR::FightSystem::WaveType;


TEST(WaveManagerTest, EveryLevelStartsWithFortyGold) {
    LevelTestWorld w(SimpleLevel(1));
    // The old balance differs from 40, so the test shows that the start overwrites it rather than
    // filling in a missing value.
    engine::PlayerPrefs::SetInt("Currency0", 500);
    w.Start();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Currency0"), 40);
    ASSERT_EQ(w.Count(E::CurrencyUpdate), 1);
}

TEST(WaveManagerTest, TheChestOfferWaveSitsInTheMiddleFromTheThirdLevelOnExceptTheFourth) {
    struct Case {
        int savedLevel, waves, chestIndex;  // -1: none
    };
    // Covers saved levels on both sides of the rule, and even and odd wave counts: the offer index
    // is the count halved and rounded down, as in 3 to 1 and 10 to 5.
    for (auto c : {Case{0, 4, -1}, Case{1, 4, -1}, Case{3, 4, -1}, Case{2, 4, 2}, Case{2, 3, 1}, Case{4, 6, 3},
                   Case{5, 10, 5}}) {
        LevelTestWorld w(SimpleLevel(c.waves), c.savedLevel);
        const auto& types = w.waves->GetWaveTypes();
        ASSERT_EQ(types.size(), static_cast<std::size_t>(c.waves));
        // Comparing at every index also catches a second chest wave; -1 matches no index, so those
        // cases demand that there is none.
        for (int i = 0; i < c.waves; ++i)
            EXPECT_EQ(types[static_cast<std::size_t>(i)] == WaveType::ChestOffer, i == c.chestIndex)
                << "level " << c.savedLevel << ", wave " << i;
    }
}

TEST(WaveManagerTest, AChestOfferReplacesABossWaveAndBossWavesAreMarked) {
    auto level = SimpleLevel(5);
    // This boss comes behind an ordinary sub-wave and the one in wave 4 comes in front, so a boss
    // must be found at either place. Five waves put the chest offer at index 2, right on the first
    // boss.
    level.waves[2].loverWaves.push_back(SubWave({CharacterType::RedBoss1}, 1, 0.5f, true));
    level.waves[4].loverWaves.insert(level.waves[4].loverWaves.begin(), SubWave({CharacterType::RedBoss1}, 1, 0.5f, true));
    LevelTestWorld atTwo(level, 2);
    EXPECT_EQ(atTwo.waves->GetWaveTypes(), (std::vector<WaveType>{WaveType::Standard, WaveType::Standard,
                                                                   WaveType::ChestOffer, WaveType::Standard, WaveType::Boss}));
    // At saved level 1 there is no chest offer, so the same wave shows its boss mark again.
    LevelTestWorld atOne(level, 1);
    EXPECT_EQ(atOne.waves->GetWaveTypes()[2], WaveType::Boss);
}

TEST(WaveManagerTest, ABossIsShownAWaveAheadThenAnnouncedWithItsAlertAndBossComing) {
    auto level = SimpleLevel(10);
    level.waves[9].loverWaves.insert(level.waves[9].loverWaves.begin(), SubWave({CharacterType::RedBoss1}, 1, 0.5f, true));
    LevelTestWorld w(level, 1);
    w.Start();
    w.engine.StepSeconds(0.6);
    for (int wave = 0; wave < 9; ++wave) {
        // The boss wave has index 9, so the notice must appear when index 8 starts, and not
        // before.
        EXPECT_EQ(w.hud.top.bossInfos, wave == 8 ? 1 : 0) << "wave " << wave;
        ASSERT_TRUE(w.KillNextReds(1));
        w.flow->GetNextWaveAction();
    }
    const float started = w.Times(E::WaveStarted).back();
    // The steps bracket the 0.25 s delay: at 0.2 s the alert is still hidden, at 0.3 s it is up.
    // Another 2 s reach 2.3 s, just past the announcement at 2.25 s.
    w.engine.StepSeconds(0.2);
    EXPECT_FALSE(LevelTestWorld::Shown(w.bossAlert));
    w.engine.StepSeconds(0.1);
    EXPECT_TRUE(LevelTestWorld::Shown(w.bossAlert));
    w.engine.StepSeconds(2.0);
    ASSERT_EQ(w.Count(E::BossComing), 1);
    // The tolerance is one and a half frames at 60 frames per second, since a delay can only end
    // on a frame.
    EXPECT_NEAR(w.Times(E::BossComing)[0] - started, 2.25f, 1.5f / 60);
}

TEST(WaveManagerTest, TheSpawnPaceFollowsTheBlueFightersOnTheField) {
    struct Case {
        int blue;
        float multiplier;
    };
    // Has a case for every branch from 0 to 6, and 12 to show that the pace gets no faster beyond
    // six.
    for (auto c : {Case{0, 0.9f}, Case{1, 0.9f}, Case{2, 0.6f}, Case{3, 0.4f}, Case{4, 0.3f}, Case{5, 0.2f}, Case{6, 0.15f},
                   Case{12, 0.15f}})
        EXPECT_FLOAT_EQ(LV::WaveManager::SpawnWaitTimeMultiplier(c.blue), c.multiplier) << c.blue << " blue";
}

TEST(WaveManagerTest, SpawnsComeAtTheSubWaveWaitTimesThePace) {
    struct Case {
        int blue;
        float interval;
    };
    // The authored interval is 0.5 s: one blue fighter gives 0.5 x 0.9 = 0.45 s, six give 0.5 x
    // 0.15 = 0.075 s.
    for (auto c : {Case{1, 0.45f}, Case{6, 0.075f}}) {
        LevelTestWorld w(LV::LevelData{{WaveOf({SubWave(std::vector<CharacterType>(3, CharacterType::RedMelee), 1.0f, 0.5f)})}});
        w.Start();
        // The blue fighters are placed during the first 1 s wait, so their number already counts
        // for the first interval.
        for (int i = 0; i < c.blue; ++i) w.manager().PlayerCharacterSpawn(CharacterType::BlueMelee);
        // Fine frames, so that the pace shows to the millisecond.
        std::vector<float> times;
        // The cap of 4000 steps is 4 s of game time; the slower case needs about 1.9 s for its
        // three spawns.
        for (int i = 0; i < 4000 && times.size() < 3; ++i) {
            const int before = w.manager()._enemySpawnCounter;
            w.engine.Step(0.001);
            if (w.manager()._enemySpawnCounter > before) times.push_back(engine::Time::time());
        }
        ASSERT_EQ(times.size(), 3u) << c.blue << " blue";
        EXPECT_NEAR(times[1] - times[0], c.interval, 0.0015f) << c.blue << " blue";
        EXPECT_NEAR(times[2] - times[1], c.interval, 0.0015f) << c.blue << " blue";
    }
}

TEST(WaveManagerTest, TheLastRedLeavingTheFieldCutsTheSpawnWaitShort) {
    // The long 20 s interval keeps the second spawn far away, so an early one can only come from
    // the wait being cut short.
    LevelTestWorld w(LV::LevelData{{WaveOf({SubWave({CharacterType::RedMelee, CharacterType::RedMelee}, 1.0f, 20.0f)})}});
    w.Start();
    w.engine.StepSeconds(0.6);
    ASSERT_TRUE(w.StepUntil([&] { return w.manager()._enemySpawnCounter == 1; }, 2));
    w.engine.StepSeconds(1.0);
    EXPECT_EQ(w.manager()._enemySpawnCounter, 1);
    EXPECT_EQ(w.KillReds(), 1);
    // As soon as the character manager's next pass (every 0.2 s) has dropped the
    // dead one, the wait ends and the next red comes, not after the 18 s left.
    const int killFrame = engine::Time::frameCount();
    ASSERT_TRUE(w.StepUntil([&] { return w.manager()._enemySpawnCounter == 2; }, 1));
    // A 0.2 s pass is 12 frames at 60 per second, and one more frame lets the spawn coroutine
    // react.
    EXPECT_LE(engine::Time::frameCount() - killFrame, 13);
}

TEST(WaveManagerTest, RandomSkillOffersComeOnFixedWavesByTheSavedLevel) {
    struct Case {
        int savedLevel;
        std::vector<int> offerWaves;
    };
    for (const auto& c : {Case{4, {3, 5, 7}}, Case{5, {5, 7}}, Case{2, {5, 7}}}) {
        LV::LevelData level;
        // Sub-waves without enemies or a first wait reach their skill offer at once and have
        // nothing to be killed, so the test can walk through the waves quickly.
        for (int i = 0; i < 9; ++i) level.waves.push_back(WaveOf({SubWave({}, 0.0f)}));
        level.waves[6].loverWaves[0].skillActive = true;  // its own offer, whatever the level
        LevelTestWorld w(level, c.savedLevel);
        w.Start();
        w.engine.StepSeconds(0.6);
        std::vector<int> offered;
        for (int wave = 0; wave < 9; ++wave) {
            const auto before = w.engine.Logs().Entries().size();
            w.engine.StepFrames(3);
            // An offer is recognised by the log line it leaves in this world, and only entries
            // added during the current wave are looked at.
            for (std::size_t i = before; i < w.engine.Logs().Entries().size(); ++i)
                if (w.engine.Logs().Entries()[i].text == "No Skill Button Available") offered.push_back(wave);
            w.Bus().InvokeEvent(E::NextWave);
        }
        auto expected = c.offerWaves;
        // Adds the authored offer of wave 6 in sorted position, so {3, 5, 7} becomes {3, 5, 6, 7}.
        expected.insert(std::upper_bound(expected.begin(), expected.end(), 6), 6);
        EXPECT_EQ(offered, expected) << "saved level " << c.savedLevel;
    }
}

TEST(WaveManagerTest, ANextWaveAfterTheLastChangesOnlyTheCounter) {
    LevelTestWorld w(SimpleLevel(1));
    w.Start();
    w.engine.StepSeconds(0.6);
    ASSERT_TRUE(w.KillNextReds(1));
    w.Bus().InvokeEvent(E::NextWave);
    EXPECT_EQ(w.waves->currentWave, 1);
    EXPECT_EQ(w.Count(E::WaveStarted), 1);
    // The counter now stands at 1 with one wave in total, so the progress is (1 + 1) / 1.
    EXPECT_FLOAT_EQ(w.waves->GetLevelProgress(), 2.0f);
}
