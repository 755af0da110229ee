// The level's referee: its phases frame by frame, the unlock card, the tower's
// fall, the wave-end choices and the waveless cases.
#include "game/battle/GameFlowManager.h"

#include <gtest/gtest.h>

#include "base/Format.h"

#include "game/battle/InGameOfferChestAnimationController.h"
#include "game/battle/testing/LevelTestWorld.h"
#include "game/framework/data/ThemeDataContainer.h"

using namespace Game::Scripts::QuarryRaiders::Level::fixtures;
using E = EventTypes;

namespace {

// The card names only its on-boarding step; the level it unlocks at comes from the row that
// AddOnBoarding adds for the same step.
CharacterCardData Card(CharacterType type, Game::Scripts::QuarryRaiders::FightSystem::OnBoardingType step) {
    CharacterCardData card;
    card.characterType = type;
    card.onBoardingType = step;
    return card;
}

void AddOnBoarding(LevelTestWorld& w, Game::Scripts::QuarryRaiders::FightSystem::OnBoardingType step, int level) {
    OnBoardingData row;
    row.onBoardingType = step;
    row.targetLevel = level;
    w.data->onBoardingDataContainer->onBoardingData.push_back(row);
}

}  // namespace

TEST(GameFlowTest, AThreeWaveLevelRunsFromItsStartCheckToTheWinPanel) {
    LevelTestWorld w(SimpleLevel(3));
    w.Start();
    EXPECT_EQ(w.hud.top.healthTexts, (std::vector<std::string>{"3"}));  // the tower's health before play
    EXPECT_EQ(w.flow->flow, QR::FightSystem::GameFlow::None);
    // The start check waits 0.5 s, which is 30 frames here: after 29 nothing has started, and the
    // next step starts play.
    w.engine.StepFrames(29);
    EXPECT_EQ(w.Count(E::LevelStart), 0);
    w.engine.Step();  // 0.5 s
    ASSERT_EQ(w.Count(E::LevelStart), 1);
    EXPECT_EQ(w.hud.top.progressTexts.front(), "1/3");
    EXPECT_EQ(w.hud.top.strips, 1);
    EXPECT_EQ(w.hud.top.opened, 1);
    EXPECT_EQ(w.flow->flow, QR::FightSystem::GameFlow::WaveComing);

    for (int wave = 0; wave < 3; ++wave) {
        // Each wave of this level holds one red fighter, so a single death empties the count and
        // fills the bar: (1 - 0) / 1.
        ASSERT_TRUE(w.KillNextReds(1)) << "wave " << wave;
        EXPECT_EQ(w.hud.top.enemyTexts.back(), "0");
        EXPECT_FLOAT_EQ(w.hud.top.progressBars.back(), 1.0f);
        if (wave < 2) {
            EXPECT_EQ(w.flow->flow, QR::FightSystem::GameFlow::WaveEnded);
            ASSERT_TRUE(LevelTestWorld::Shown(w.waveCompleted));
            // Hidden by hand, so that the next Shown check can succeed only through a new opening.
            w.waveCompleted->gameObject()->SetActive(false);
            w.flow->GetNextWaveAction();  // the wave-end panel is done
            EXPECT_EQ(w.hud.top.progressTexts.back(), base::Format("{0}/3", wave + 2));
        }
    }
    // The repeated group is one whole wave. CurrencyEarned follows WaveStarted because its handler
    // raises it, and the third WaveStoped leads to LevelSuccess where the others lead to NextWave.
    EXPECT_EQ(w.Sequence({E::LevelStart, E::WaveStarted, E::CurrencyEarned, E::CharacterDie, E::WaveStoped, E::NextWave,
                          E::LevelSuccess, E::LevelEnded}),
              (std::vector<EventTypes>{E::LevelStart, E::WaveStarted, E::CurrencyEarned, E::CharacterDie, E::WaveStoped,
                                       E::NextWave, E::WaveStarted, E::CurrencyEarned, E::CharacterDie, E::WaveStoped,
                                       E::NextWave, E::WaveStarted, E::CurrencyEarned, E::CharacterDie, E::WaveStoped,
                                       E::LevelSuccess, E::LevelEnded}));
    EXPECT_TRUE(LevelTestWorld::Shown(w.win));
    EXPECT_FALSE(LevelTestWorld::Shown(w.waveCompleted));  // the last wave opens no wave-end panel
    EXPECT_EQ(w.flow->totalEnemyKillCount, 3);
    // Winning advances the theme counter once, whatever the number of waves.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKeys::kThemeLevelCounter), 1);
}

TEST(GameFlowTest, EachWaveBeginsWithTheBlueWaveStartGold) {
    LevelTestWorld w(SimpleLevel(1));
    w.boosters().blueTeamBoosterData.waveStartExtraGold = 15;
    w.Start();
    // Just past the 0.5 s start check, so exactly one wave has begun.
    w.engine.StepSeconds(0.6);
    auto earned = w.Events(E::CurrencyEarned);
    ASSERT_EQ(earned.size(), 1u);
    EXPECT_EQ(ArgsAs<CurrencyArgs>(earned[0].args).CurrencyId, 0);
    EXPECT_EQ(ArgsAs<CurrencyArgs>(earned[0].args).ChangeValue, 15);
}

TEST(GameFlowTest, TheTowerFallsOnceAndTheLosePanelFollowsHalfASecondLater) {
    // The second argument is the saved level, read again at the end to show that a loss leaves it
    // unchanged.
    LevelTestWorld w(SimpleLevel(2), 3);
    w.AddAudio();
    w.Start();
    w.engine.StepSeconds(0.6);
    // Damage of 5 against a health of 3 is more than is left; the health must stop at 0 and not go
    // to -2.
    w.Bus().InvokeEvent(E::PlayerHealthReduceRequest, std::make_shared<IntArgs>(5));
    EXPECT_EQ(w.flow->health, 0);
    EXPECT_EQ(w.hud.top.healthTexts.back(), "0");
    EXPECT_EQ(w.Count(E::LevelFail), 1);
    EXPECT_EQ(w.Count(E::LevelEnded), 1);
    EXPECT_EQ(w.Plays(AudioID::LevelLose), 1);
    // The two steps lie on either side of the 0.5 s delay: 0.45 s is too early, 0.55 s is past it.
    w.engine.StepSeconds(0.45);
    EXPECT_FALSE(LevelTestWorld::Shown(w.lose));
    w.engine.StepSeconds(0.1);
    EXPECT_TRUE(LevelTestWorld::Shown(w.lose));

    // Nothing counts any more: a second hit, a death, the saved level.
    const int hits = w.Plays(AudioID::ExplosionTest);
    w.Bus().InvokeEvent(E::PlayerHealthReduceRequest, std::make_shared<IntArgs>(1));
    // A hit on a fallen tower returns before the sound, the text and the event, so none of the
    // three counts moves.
    EXPECT_EQ(w.Plays(AudioID::ExplosionTest), hits);
    EXPECT_EQ(w.Count(E::PlayerHealthReduceAction), 1);
    w.engine.StepSeconds(2);
    EXPECT_EQ(w.KillReds(), 0);  // the wave manager stopped with the fall
    EXPECT_EQ(w.Count(E::CharacterSpawn), 0);
    EXPECT_EQ(w.Count(E::LevelFail), 1);
    EXPECT_EQ(w.Count(E::LevelSuccess), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKeys::kLevel), 3);
}

TEST(GameFlowTest, TheRedVignetteShowsWhenOneHealthIsLeft) {
    struct Case {
        int health, damage;
        bool vignette;
    };
    // The first case leaves 1 and shows the vignette. The second leaves 2, and the third leaves 0,
    // which takes the losing branch instead.
    for (auto c : {Case{2, 1, true}, Case{3, 1, false}, Case{3, 3, false}}) {
        LevelTestWorld w(SimpleLevel(1));
        // Must be set before Start, because the flow reads its health from the tower data while
        // initializing.
        w.data->towerDataContainer->baseHealth = c.health;
        w.Start();
        // No time has passed, so play has not begun; hits on the tower are accepted even then.
        w.Bus().InvokeEvent(E::PlayerHealthReduceRequest, std::make_shared<IntArgs>(c.damage));
        EXPECT_EQ(LevelTestWorld::Shown(w.redEffect), c.vignette) << c.health << " - " << c.damage;
    }
}

TEST(GameFlowTest, AHitWithoutItsDamageStillShowsButChangesNoHealth) {
    LevelTestWorld w(SimpleLevel(1));
    w.AddAudio();
    w.Start();
    // The flow looks for an integer amount, so a float argument counts as no amount at all.
    w.Bus().InvokeEvent(E::PlayerHealthReduceRequest, std::make_shared<FloatArgs>(2.0f));
    EXPECT_EQ(w.flow->health, 3);
    // The second entry is the same health written again by the hit.
    EXPECT_EQ(w.hud.top.healthTexts, (std::vector<std::string>{"3", "3"}));
    EXPECT_EQ(w.Count(E::PlayerHealthReduceAction), 1);
    EXPECT_EQ(w.Plays(AudioID::ExplosionTest), 1);
}

TEST(GameFlowTest, OnlyDeathsOfRedFightersDuringPlayAreCounted) {
    LevelTestWorld w(SimpleLevel(1));
    w.Start();
    // A red fighter that dies before LevelStart finds the game inactive, so it enters neither the
    // kill count nor the wave's count.
    auto* early = w.manager().EnemyCharacterSpawn(CharacterType::RedMelee);
    early->OnDie();  // before LevelStart
    w.engine.StepSeconds(0.6);
    auto* blue = w.manager().PlayerCharacterSpawn(CharacterType::BlueMelee);
    blue->OnDie();
    // Three malformed deaths follow: arguments of the wrong type, a null character and no
    // arguments.
    w.Bus().InvokeEvent(E::CharacterDie, std::make_shared<IntArgs>(1));
    w.Bus().InvokeEvent(E::CharacterDie, std::make_shared<CharacterBaseArgs>(nullptr));
    w.Bus().InvokeEvent(E::CharacterDie);
    EXPECT_EQ(w.flow->totalEnemyKillCount, 0);
    // The wave's own red fighter is still alive, so the count stays at 1 and the wave goes on.
    EXPECT_EQ(w.flow->_activeEnemyCount, 1);
    EXPECT_EQ(w.Count(E::WaveStoped), 0);
}

TEST(GameFlowTest, AnUnlockCardIsShownOnceAtItsLevelAndPlayWaitsForIt) {
    using OB = QR::FightSystem::OnBoardingType;
    LevelTestWorld w(SimpleLevel(1), 2);
    w.AddAudio();
    // Both cards fall due at level 2, which shows that one check opens just the first of them.
    AddOnBoarding(w, OB::ArcherCharacterUnlock, 2);
    AddOnBoarding(w, OB::WarriorCharacterUnlock, 2);
    w.data->characterCardDataContainer->characterCardData = {Card(CharacterType::BlueArcher, OB::ArcherCharacterUnlock),
                                                             Card(CharacterType::BlueWarrior, OB::WarriorCharacterUnlock)};
    w.Start();
    w.engine.StepSeconds(0.6);
    EXPECT_EQ(w.unlock.opened, (std::vector<CharacterType>{CharacterType::BlueArcher}));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("UnlockShowedBlueArcher"), 1);
    EXPECT_EQ(w.Plays(AudioID::UnlockCharacter), 1);
    // The start check has passed, yet play has not begun: an open card holds it back until
    // LevelStartCall.
    EXPECT_EQ(w.Count(E::LevelStart), 0);
    w.flow->LevelStartCall();  // the unlock panel's continue
    EXPECT_EQ(w.Count(E::LevelStart), 1);

    // The same level again: the first card was shown, so neither is.
    LevelTestWorld again(SimpleLevel(1), 2);
    again.data->onBoardingDataContainer = w.data->onBoardingDataContainer;
    again.data->characterCardDataContainer = w.data->characterCardDataContainer;
    // The mark is set by hand, so this second world begins as if the archer's card had been seen.
    engine::PlayerPrefs::SetInt("UnlockShowedBlueArcher", 1);
    again.Start();
    again.engine.StepSeconds(0.6);
    // The archer's mark ends the search, so the warrior's card stays closed although it was not
    // shown.
    EXPECT_TRUE(again.unlock.opened.empty());
    EXPECT_EQ(again.Count(E::LevelStart), 1);
}

TEST(GameFlowTest, NoUnlockCardOnTheFirstLevel) {
    using OB = QR::FightSystem::OnBoardingType;
    LevelTestWorld w(SimpleLevel(1), 0);
    // The card's unlock level matches the saved level 0, so it is the flow's early return for
    // level 0 that keeps it closed.
    AddOnBoarding(w, OB::MinerAndCardPurchase, 0);
    w.data->characterCardDataContainer->characterCardData = {Card(CharacterType::BlueMelee, OB::MinerAndCardPurchase)};
    w.Start();
    w.engine.StepSeconds(0.6);
    EXPECT_TRUE(w.unlock.opened.empty());
    EXPECT_EQ(w.Count(E::LevelStart), 1);
}

TEST(GameFlowTest, ADueTutorialTakesOverTheStartOfPlay) {
    LevelTestWorld w(SimpleLevel(1));
    w.tutorial.due = true;
    w.Start();
    w.engine.StepSeconds(0.6);
    // The tutorial is asked once by the start check and takes over, so LevelStart stays unraised.
    EXPECT_EQ(w.tutorial.asked, 1);
    EXPECT_EQ(w.Count(E::LevelStart), 0);
}

TEST(GameFlowTest, TheChestOfferFollowsTheChestWaveAtSavedLevelTwo) {
    LevelTestWorld w(SimpleLevel(4), 2);
    // With a controller in place the offer opens from the animation's callback, not directly at
    // the end of the wave.
    w.flow->inGameOfferChestAnimationController =
        QR::ChestOffer::BuildOfferChest(nullptr, std::make_shared<engine::SkeletonData>());
    w.Start();
    w.engine.StepSeconds(0.6);
    ASSERT_EQ(w.waves->waveTypes.size(), 4u);
    // Index 2 is the third wave, which is why the loop expects the offer there and the wave-end
    // panel after the first two.
    EXPECT_EQ(w.waves->waveTypes[2], QR::FightSystem::WaveType::ChestOffer);
    for (int wave = 0; wave < 3; ++wave) {
        ASSERT_TRUE(w.KillNextReds(1));
        if (wave == 2) w.engine.StepSeconds(2.0);  // the chest falls and bursts first
        EXPECT_EQ(w.chest.opened, wave == 2 ? 1 : 0) << "wave " << wave;
        EXPECT_EQ(LevelTestWorld::Shown(w.waveCompleted), wave != 2) << "wave " << wave;
        // Hidden after each wave, so a panel left open cannot pass for the third wave's.
        w.waveCompleted->gameObject()->SetActive(false);
        w.flow->GetNextWaveAction();
    }
}

TEST(GameFlowTest, AWaveWithoutEnemiesEndsWhenItsSpawnsAreDone) {
    LevelTestWorld w(SimpleLevel(2));
    // The first wave gets a single sub-wave with no enemies and a delay of one second: play starts
    // at 0.5 s, so its spawns finish at about 1.5 s, between the two checks at 0.6 s and 1.6 s.
    w.data->levelListDataContainer->testLevelData->waves[0].loverWaves = {SubWave({}, 1.0f)};
    w.Start();
    w.engine.StepSeconds(0.6);
    EXPECT_EQ(w.Count(E::WaveStoped), 0);  // its sub-wave still waits
    w.engine.StepSeconds(1.0);
    EXPECT_EQ(w.Count(E::WaveStoped), 1);
    EXPECT_TRUE(LevelTestWorld::Shown(w.waveCompleted));
    // The level must go on normally after an empty wave: the second wave still needs its one kill
    // to win.
    w.flow->GetNextWaveAction();
    ASSERT_TRUE(w.KillNextReds(1));
    EXPECT_EQ(w.Count(E::LevelSuccess), 1);

    // The last wave empty: the level is won the same way.
    LevelTestWorld last(SimpleLevel(1));
    // With no sub-waves at all there is no delay to wait for, so the wave ends as soon as it has
    // started.
    last.data->levelListDataContainer->testLevelData->waves[0].loverWaves.clear();
    last.Start();
    last.engine.StepSeconds(0.6);
    EXPECT_EQ(last.Sequence({E::WaveStarted, E::WaveStoped, E::LevelSuccess, E::LevelEnded}),
              (std::vector<EventTypes>{E::WaveStarted, E::WaveStoped, E::LevelSuccess, E::LevelEnded}));
}

TEST(GameFlowTest, ALevelWithoutWavesIsAnAuthoringErrorAndCountsAsWon) {
    LevelTestWorld w(LV::LevelData{});
    w.Start();
    w.engine.StepSeconds(0.6);
    EXPECT_TRUE(w.engine.Logs().Contains(base::LogLevel::Error, "[GameFlowManager] The level has no waves; it counts as won."));
    // The win comes after LevelStart has been delivered, because the flow defers it with a
    // zero-delay timer.
    EXPECT_EQ(w.Sequence({E::LevelStart, E::LevelSuccess, E::LevelEnded}),
              (std::vector<EventTypes>{E::LevelStart, E::LevelSuccess, E::LevelEnded}));
    EXPECT_TRUE(LevelTestWorld::Shown(w.win));
}

TEST(GameFlowTest, TheRefundWaitDelaysTheWaveEndPanelOnlyWhenFightersLeave) {
    for (int fighters : {0, 1}) {
        LevelTestWorld w(SimpleLevel(2));
        w.Start();
        // Set after Start, since initializing overwrites this switch with the remote setting.
        w.flow->waveEndSoldierRemoveEnabled = true;
        w.engine.StepSeconds(0.6);
        for (int i = 0; i < fighters; ++i) w.manager().PlayerCharacterSpawn(CharacterType::BlueMelee);
        ASSERT_TRUE(w.KillNextReds(1));
        if (fighters == 0) {
            // Nobody leaves, so the refund time is zero and the panel opens in the same call as
            // the last death.
            EXPECT_TRUE(LevelTestWorld::Shown(w.waveCompleted));
            continue;
        }
        EXPECT_FALSE(LevelTestWorld::Shown(w.waveCompleted));
        // One fighter takes 0.2 s to leave, and 0.25 s of settling follows, 0.45 s in all: at 0.40
        // s the panel is still closed, at 0.50 s it is open.
        w.engine.StepSeconds(0.2f + 0.25f - 0.05f);
        EXPECT_FALSE(LevelTestWorld::Shown(w.waveCompleted));
        w.engine.StepSeconds(0.1f);
        EXPECT_TRUE(LevelTestWorld::Shown(w.waveCompleted));
    }
}

TEST(GameFlowTest, TheLevelTimeIsWholeSecondsOnItsOwnClockAndRunsWhilePaused) {
    LevelTestWorld w(SimpleLevel(1));
    std::int64_t now = 1'000'000;
    w.flow->levelClock = [&now] { return now; };
    w.Start();
    w.engine.StepSeconds(0.6);
    // One microsecond short of three seconds counts as 2.
    now += 2'999'999;
    EXPECT_EQ(w.flow->GetLevelTime(), 2);
    // The clock now reads -1, about one second before the recorded start of 1,000,000.
    now -= 4'000'000;  // a clock that went back gives no negative time
    EXPECT_EQ(w.flow->GetLevelTime(), 0);

    // The engine's unscaled clock by default: a pause still counts.
    LevelTestWorld paused(SimpleLevel(1));
    paused.Start();
    paused.engine.StepSeconds(0.6);
    paused.Bus().InvokeEvent(E::OnPause);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    // Play began at 0.5 s and the clock stands at 3.6 s, so about 3.1 s are cut to 3, although
    // scaled time stood still for the last three.
    paused.engine.StepSeconds(3.0);
    EXPECT_EQ(paused.flow->GetLevelTime(), 3);
    paused.Bus().InvokeEvent(E::OnResume);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST(GameFlowTest, TheLevelCompletedActionReplacesTheWinPanel) {
    LevelTestWorld w(SimpleLevel(1));
    int called = 0;
    w.flow->SetLevelCompletedAction([&] { ++called; });
    w.Start();
    // A forced win needs no running play: it goes straight to the success step, before the start
    // check has even fired.
    w.Bus().InvokeEvent(E::ForceLevelWin);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(LevelTestWorld::Shown(w.win));
    // The action takes the place of the panel alone; listeners still get LevelSuccess.
    EXPECT_EQ(w.Count(E::LevelSuccess), 1);
}
