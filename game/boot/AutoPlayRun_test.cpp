// A hand-made three-wave level played from the start-up by the auto-player, as
// the runner plays it: seeded random, scripted texts, real fights. The default
// policy wins it, the idle one loses it; the bus, the miners' clips and the
// screen tell the story.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/anim/AnimationState.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/LevelWatch.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/PlayerMinerController.h"
#include "game/battle/TeamBoosterManager.h"
#include "game/boot/Boot.h"
#include "game/boot/GameAssets.h"
#include "game/framework/ContentLoader.h"
#include "game/framework/DataManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/data/LevelListDataContainer.h"
#include "game/framework/testing/RedFootmenLevel.h"
#include "game/liveops/GameLocalizationManager.h"
#include "platform/localization/ScriptedLocalizationPackage.h"
#include "platform/remoteconfig/ScriptedRemoteConfigService.h"

namespace {

using namespace Game::Scripts::Framework::Boot;
namespace QR = Game::Scripts::QuarryRaiders;
namespace AP = Game::AutoPlay;
using QR::FightSystem::Teams;
using E = EventTypes;

// Indexed by the wave number counted from 0. The sum, 2 + 3 + 4 = 9, is the kill count the win
// test expects, so change them together.
constexpr int kRedsPerWave[] = {2, 3, 4};

// What happened, in order: bus raises, the miners' "MINE" clip events and the auto-player's presses.
struct Happening {
    // Says which of the other fields count. Mine and Press entries still carry the default `type`,
    // LevelStart, so check `kind` before reading `type`.
    enum Kind { Raise, Mine, Press } kind;
    E type = E::LevelStart;
    int amount = 0;        // CurrencyEarned: the gold; CharacterDie: 1 for a red fighter
    std::string what;      // Press: the path
    // Filled in by Log(); it lets a test match a clip event with the pay raised in the same frame.
    std::int64_t frame = 0;
};

// Start() builds a whole game and hooks the bus, the auto-player and the level watch; PlayUntil()
// then steps it. The tests judge the run afterwards from the log, the outcomes and the health
// history.
class AutoPlayRunTest : public ::testing::Test {
protected:
    void Start(const char* policy) {
        engine::EngineOptions options;
        // Preferences live in memory, so the saved level checked at the end comes from this run
        // alone.
        options.preferences = std::make_unique<engine::MemoryPreferences>();
        world = std::make_unique<engine::Engine>(std::move(options));
        // Seeded before the game loads, so that the draws made from here on repeat from run to
        // run.
        engine::Random::InitState(20261227);
        platform::remoteconfig::SetDefaultService(std::make_shared<platform::remoteconfig::ScriptedRemoteConfigService>());
        auto l10n = platform::localization::InstallScriptedPackage(
            Game::Scripts::SDK::Localization::GameLocalizationManager::STRING_TABLE_NAME);
        l10n->AddLocale("en", "English (en)", "en");
        l10n->SetDefaultLocale("en");
        for (auto [key, text] : {std::pair{"Level", "Level"}, {"Wave", "Wave"}, {"Second", "sec"}}) l10n->SetText("en", key, text);
        LoadGame(detail::DefaultContentDir());
        auto& assets = GameAssets::Current();
        // The old filler is copied because assets.fillData is replaced next; a lambda that called
        // the member itself would call itself without end. The copy runs first, so the test level
        // is laid over the usual data.
        auto fill = assets.fillData;
        assets.fillData = [fill](DataManager& data) {
            fill(data);
            Game::Scripts::Framework::fixtures::UseRedFootmenLevel(data, kRedsPerWave, {1.0f, 1.5f}, 1);
        };
        CurrentBusTrace().onRaise = [this](E type, const EventArgsPtr& args) {
            Happening h{Happening::Raise, type};
            if (type == E::CurrencyEarned) h.amount = ArgsAs<CurrencyArgs>(args).ChangeValue;
            // The comparison gives 1 for a red fighter. A blue one, or a death raised without a
            // fighter, leaves 0, so adding up the amounts counts only red deaths.
            if (type == E::CharacterDie)
                if (auto* died = ArgsIf<CharacterBaseArgs>(args); died && died->Value)
                    h.amount = died->Value->team() == Teams::Red;
            Log(h);
        };
        player = std::make_unique<AP::AutoPlayer>(*AP::MakePolicy(policy));
        // The watch is told the rule, for its count of presses, while the log keeps the path, in
        // which the win test looks for the panel's name.
        player->onPress = [this](const std::string& rule, const std::string& path) {
            watch.Pressed(rule);
            Log({Happening::Press, E::LevelStart, 0, path});
        };
        player->onLook = [this](const AP::WidgetView& view) {
            watch.Observe(view, engine::Time::time());
            // Set once, at the first look that finds a result panel. Unscaled time is used because
            // the idle test subtracts an unscaled time from it.
            if (resultAt < 0 && watch.resultsShown() > 0) resultAt = engine::Time::unscaledTime();
            // Adds a value only when it differs from the last, so looks reading 3, 3, 2 leave 3,
            // 2. Looks without a HUD are passed over.
            if (auto hud = AP::ReadHud(view); hud && (health.empty() || health.back() != hud->towerHealth))
                health.push_back(hud->towerHealth);
        };
        watch.onOutcome = [this](const AP::LevelOutcome& o) { outcomes.push_back(o); };
        // Comes last, so that the hooks above hear the very first raises, LevelStart among them.
        StartGame();
    }
    // The default service is shared by the whole process; clearing it keeps this test's service
    // from reaching the next one.
    ~AutoPlayRunTest() override { platform::remoteconfig::SetDefaultService(nullptr); }

    void Log(Happening h) {
        h.frame = engine::Time::frameCount();
        log.push_back(std::move(h));
    }
    // Listens to the "MINE" events of every miner on the field, old and new.
    void HearMiners() {
        // Runs at every step, since miners can join during the level. The `heard` set lets each
        // animation state be connected once; otherwise one strike would be logged many times. A
        // miner without a state yet is tried again at the next step.
        for (auto* miner : engine::FindObjectsOfType<QR::Level::PlayerMinerController>(true)) {
            auto* state = miner->skeletonAnimation ? miner->skeletonAnimation->AnimationState() : nullptr;
            if (!state || !heard.insert(state).second) continue;
            state->Event.Connect([this](engine::TrackEntry&, const engine::AnimationEvent& e) {
                if (e.name == QR::Level::PlayerMinerController::kMineEvent) Log({Happening::Mine});
            });
        }
    }
    // Seconds are counted as 60 steps each, so a limit of 240 allows 14400 steps. New miners are
    // hooked and the player has its turn before `done` is asked.
    bool PlayUntil(const std::function<bool()>& done, float seconds) {
        return world->StepUntil([&] {
            HearMiners();
            player->Tick();
            return done();
        }, static_cast<int>(seconds * 60));
    }
    int Count(E type) const {
        int n = 0;
        for (const auto& h : log) n += h.kind == Happening::Raise && h.type == type;
        return n;
    }
    float TimeOf(E type) const { return at.count(type) ? at.at(type) : -1; }

    std::unique_ptr<engine::Engine> world;
    std::unique_ptr<AP::AutoPlayer> player;
    AP::LevelWatch watch;
    std::vector<Happening> log;
    std::set<engine::AnimationState*> heard;
    std::vector<std::string> health;
    std::vector<AP::LevelOutcome> outcomes;
    // The -1 means that no result has been seen; onLook relies on it to record only the first.
    float resultAt = -1;  // when the first result panel showed
    std::map<E, float> at;
};

TEST_F(AutoPlayRunTest, TheDefaultPolicyPlaysEveryWaveThroughItsPanelsToTheWin) {
    Start("default");
    ASSERT_TRUE(PlayUntil([&] { return !outcomes.empty(); }, 240)) << "no result after four minutes";
    ASSERT_TRUE(outcomes[0].won) << outcomes[0].towerHealth;
    EXPECT_EQ(outcomes[0].kills, 9);
    EXPECT_EQ(outcomes[0].waves, "Wave 3/3");
    // Two cards for three waves: the last wave ends in the win panel instead of a card choice.
    EXPECT_EQ(outcomes[0].Presses(AP::kWaveCardRule), 2) << "a card at each wave end";
    EXPECT_GT(outcomes[0].greenGems, 0);
    EXPECT_EQ(Count(E::LevelStart), 1);

    const int startGold = QR::FightSystem::TeamBoosterManager::DataFor(Teams::Blue).waveStartExtraGold;
    bool inWave = false;
    // Starts at -1, so the first WaveStarted makes it 0, the index of that wave in kRedsPerWave.
    int wave = -1, redDeaths = 0, nextWaves = 0, minesOutOfWave = 0, unpaidMines = 0;
    bool continuePressed = false;  // a wave-end card picked (the pick is the panel's continue)
    for (std::size_t i = 0; i < log.size(); ++i) {
        const auto& h = log[i];
        if (h.kind == Happening::Press && h.what.find("WaveCompletedPanel/") != std::string::npos)
            continuePressed = true;
        if (h.kind == Happening::Mine) {
            if (!inWave) ++minesOutOfWave;
            // The miner's pay is raised from its clip event, in that frame.
            bool paid = false;
            // Walks back from the clip event through the entries of the same frame. If entry 10 is
            // a strike in frame 500, entry 9 is of frame 500 and entry 8 of frame 499, only entry
            // 9 is searched. The pay is sought before the strike because the miner's own handler
            // is connected before the test's. With i = 0 the loop ends at once.
            for (std::size_t j = i; j-- > 0 && log[j].frame == h.frame;)
                paid |= log[j].kind == Happening::Raise && log[j].type == E::CurrencyEarned;
            unpaidMines += !paid;
        }
        if (h.kind != Happening::Raise) continue;
        switch (h.type) {
            case E::WaveStarted:
                ASSERT_LT(i + 1, log.size());
                // The wave's start gold must be the very next entry in the log; the check above
                // makes sure that there is one.
                EXPECT_EQ(log[i + 1].type, E::CurrencyEarned) << "wave " << wave + 1;
                EXPECT_EQ(log[i + 1].amount, startGold);
                inWave = true;
                ++wave;
                redDeaths = 0;
                break;
            case E::CharacterDie:
                redDeaths += h.amount;
                break;
            case E::WaveStoped:
                // Guards the table lookup below against a stop that comes before any start.
                ASSERT_GE(wave, 0);
                EXPECT_EQ(redDeaths, kRedsPerWave[wave]) << "one death per red fighter of wave " << wave;
                inWave = false;
                // Cleared at each wave end, so a card picked after an earlier wave cannot vouch
                // for the next one.
                continuePressed = false;
                break;
            case E::NextWave:
                EXPECT_TRUE(continuePressed) << "the next wave comes after the wave-end continue";
                ++nextWaves;
                break;
            default:
                break;
        }
    }
    // Counted from 0, so 2 means that three waves began.
    EXPECT_EQ(wave, 2);
    EXPECT_EQ(Count(E::WaveStoped), 3);
    EXPECT_EQ(nextWaves, 2);
    EXPECT_EQ(minesOutOfWave, 0) << "miners rest between waves";
    EXPECT_EQ(unpaidMines, 0);
    EXPECT_GT(std::count_if(log.begin(), log.end(), [](const Happening& h) { return h.kind == Happening::Mine; }), 0);
    EXPECT_EQ(Count(E::LevelSuccess), 1);
    EXPECT_EQ(Count(E::LevelEnded), 1);
    EXPECT_EQ(Count(E::LevelFail), 0);
    // The saved level counts from 0 while the HUD counts from 1: a saved 1 is shown as "Level 2"
    // below.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Level"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ThemeLevelCounter"), 1);

    // The win panel's continue leads to the main menu, whose play starts level 2.
    ASSERT_TRUE(PlayUntil([&] { return Count(E::LevelStart) == 2; }, 30));
    // The HUD may not be on screen yet when LevelStart is raised, so its presence is tested before
    // its text, for up to two seconds.
    ASSERT_TRUE(PlayUntil([&] { return AP::ReadHud(player->view()) && AP::ReadHud(player->view())->level == "Level 2"; }, 2));
}

// Follows the defeat in order: the fall of the tower, the lose panel, the reported outcome, and
// then a quiet second in which nothing may be raised again.
TEST_F(AutoPlayRunTest, TheIdlePolicyBuysNothingAndLosesOnce) {
    Start("idle");
    ASSERT_TRUE(PlayUntil([&] { return Count(E::LevelFail) == 1; }, 240)) << "the tower never fell";
    // Read right after the step in which the failure was seen, on the same unscaled clock as
    // `resultAt`.
    const float failedAt = engine::Time::unscaledTime();
    ASSERT_TRUE(PlayUntil([&] { return watch.resultsShown() == 1; }, 2));
    EXPECT_NEAR(resultAt - failedAt, 0.5f, 0.1f) << "the lose panel comes half a second after the fall";
    // Holds the starting 3 and then each change, so the tower must be seen losing one point at a
    // time, with no value skipped.
    EXPECT_EQ(health, (std::vector<std::string>{"3", "2", "1", "0"}));
    ASSERT_TRUE(PlayUntil([&] { return !outcomes.empty(); }, 20)) << "reported once the level has left the screen";
    EXPECT_FALSE(outcomes[0].won);
    // The condition is never true, so this simply plays one more second; a second LevelFail or
    // LevelEnded would show up in the counts below.
    PlayUntil([] { return false; }, 1);
    EXPECT_EQ(Count(E::LevelFail), 1);
    EXPECT_EQ(Count(E::LevelEnded), 1);
    EXPECT_EQ(Count(E::LevelSuccess), 0);
    // Its own presses buy nothing: the one purchase is the first level's tutorial's card.
    EXPECT_EQ(Count(E::CurrencySpent), 1);
    // A lost level does not move the saved level on, whereas the win test finds 1 here.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Level"), 0);
}

}  // namespace
