// Per-side multipliers: remote difficulty, dynamic difficulty, booster and chest
// cards, and the three in-level boosters.
#include <gtest/gtest.h>

#include <set>

#include "engine/Preferences.h"
#include "engine/Random.h"
#include "game/battle/DynamicDifficultyController.h"
#include "game/battle/FieldExtrasPrefabs.h"
#include "game/battle/TurretController.h"
#include "game/battle/testing/BattleTestWorld.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/BoosterCardDataContainer.h"
#include "game/framework/data/RcKeyContainer.h"
#include "game/framework/data/StatsDataContainer.h"
#include "game/liveops/RcGameConfigManager.h"
#include "game/liveops/RemoteConfigManager.h"
#include "platform/remoteconfig/ScriptedRemoteConfigService.h"

using namespace Game::Scripts::QuarryRaiders::FightSystem::fixtures;
using FS::BoosterCardType;
using FS::BoosterType;
using FS::InGameOfferCardType;

namespace {

// Remote configuration as the manager scene has it: the service, the cache and
// the game configurations, loaded once as after the first fetch.
struct RemoteSide {
    // Kept here as well as in the manager, so a test can script values before Install and change
    // them again later for a refetch.
    std::shared_ptr<platform::remoteconfig::ScriptedRemoteConfigService> service =
        std::make_shared<platform::remoteconfig::ScriptedRemoteConfigService>();
    RemoteConfigManager* rc = nullptr;
    RcGameConfigManager* games = nullptr;

    // Values for the first load must be set on the service before this call, and the booster
    // manager must be initialized after it, since it works out its base multiplier from what was
    // loaded.
    void Install(BattleTestWorld& w) {
        auto keys = std::make_shared<RcKeyContainer>();
        // Ties the key to the name under which the tests set the plain base value. The per-level
        // table goes by its own full name and has no row here.
        keys->keys = std::vector<RcKeyData>{{FS::RcKey::DifficultyBaseMultiplierValue, "difficulty_base_multiplier", ""}};
        w.data->rcKeyContainer = keys;
        auto* go = engine::GameObject::Create("RemoteConfig");
        rc = go->AddComponent<RemoteConfigManager>();
        rc->service = service;
        games = go->AddComponent<RcGameConfigManager>();
        w.main->remoteConfigManager = rc;
        w.main->rcGameConfigManager = games;
        // The game configurations get the cache and the event bus first, so they are set up before
        // the cache starts and before the completion event below goes out.
        games->Initialize(rc, w.main->eventManager.get());
        rc->Initialize(true);
        // Raised by hand: this stands for the end of the first fetch.
        w.main->eventManager->InvokeEvent(EventTypes::RemoteConfigFetchCompleted);
    }
};

// A purchase panel that records the boosters it was opened for.
struct RecordingPanel : FS::IBoosterBuyPanel {
    // Keeps order and repeats, so a test can check how often a panel was opened as well as for
    // which booster.
    std::vector<BoosterType> opened;
    void OpenPanel(BoosterType type) override { opened.push_back(type); }
};

// Spawns a red melee fighter and runs its join step directly, so that the caller reads hit points
// and damage from a fighter that has been through both.
FS::CharacterBase* JoinedRed(BattleTestWorld& w) {
    auto* c = w.manager().EnemyCharacterSpawn(CharacterType::RedMelee);
    c->CharacterManagerSystemJoin();
    return c;
}

}  // namespace

TEST(TeamBoosterManagerTest, RemoteLevelFactorReachesRedHitPoints) {
    // With false the world leaves initialization to the test, which gives it time to put the saved
    // level and the remote values in place first.
    BattleTestWorld w(false);
    engine::PlayerPrefs::SetInt(PrefKeys::kLevel, 2);  // playing level 3
    RemoteSide remote;
    remote.service->Set("rc_difficulty_base_multiplier_value_with_levels", R"({"values":[{"level":3,"value":2.1}]})");
    remote.Install(w);
    ASSERT_TRUE(remote.rc->IsReady);
    w.boosters().Initialize();
    w.manager().Initialize();
    // No plain base value is scripted, so 1.2 is the default, and the row for level 3 multiplies
    // it.
    EXPECT_NEAR(w.boosters()._baseMultiplier, 2.52f, 1e-5);  // 1.2 x 2.1
    auto* red = JoinedRed(w);
    // The expected figures are 100 x 2.52 hit points and 10 x 2.52 damage, so the same multiplier
    // has to reach both.
    EXPECT_NEAR(red->health->maxHealth, 252, 1e-3);
    EXPECT_NEAR(red->GetCharacterDamage(), 25.2f, 1e-4);
}

TEST(TeamBoosterManagerTest, BaseMultiplierAddsATenthPerThemeAndDifficultyOnTop) {
    BattleTestWorld w(false);
    RemoteSide remote;
    remote.service->Set("difficulty_base_multiplier", "1.5");
    remote.Install(w);
    // Theme index 4 adds 4 x 0.1 to the remote base of 1.5, which gives the 1.9 expected below.
    engine::PlayerPrefs::SetInt(PrefKeys::kAllThemeCompleted, 1);  // global theme index 0 + 1 x 4 themes
    engine::PlayerPrefs::SetInt(PrefKeys::kCompletedLevelCounterD, 25);
    auto* difficultyObject = engine::GameObject::Create("Difficulty");
    auto* difficulty = difficultyObject->AddComponent<Game::Scripts::QuarryRaiders::Data::DynamicDifficultyController>();
    w.main->dynamicDifficultyController = difficulty;
    // Has to run before the booster manager's Initialize, which takes the add value over into the
    // red record.
    difficulty->Initialize();
    EXPECT_NEAR(difficulty->enemyTeamHealthAddValue, 0.75f, 1e-6);
    w.boosters().Initialize();
    EXPECT_NEAR(w.boosters()._baseMultiplier, 1.9f, 1e-5);
    // The add value counts as 1 + 0.75 on top of the base, so red ends at 3.325 while
    // _baseMultiplier itself stays at 1.9.
    EXPECT_NEAR(w.boosters().redTeamBoosterData.healthMultiplier, 1.9f * 1.75f, 1e-5);
    EXPECT_NEAR(w.boosters().redTeamBoosterData.damageMultiplier, 1.9f * 1.75f, 1e-5);

    // Winning resets the lose streak and counts towards difficulty.
    w.main->eventManager->InvokeEvent(EventTypes::LevelSuccess);
    // One win lifts the add value by 0.15, from 0.75 to 0.9.
    EXPECT_NEAR(difficulty->enemyTeamHealthAddValue, 0.9f, 1e-5);
    w.main->eventManager->InvokeEvent(EventTypes::LevelFail);
    EXPECT_EQ(difficulty->activeLoseStreaks, 1);
}

// Each round spoils both numbers at once. If -2 and -3 were both accepted, their product would be
// a plausible looking 6, so the check is for exactly 1.2, the default base times a neutral level
// factor.
TEST(TeamBoosterManagerTest, UnusableRemoteNumbersFallBackToTheirDefaults) {
    for (const char* bad : {"NaN", "-2", "inf"}) {
        SCOPED_TRACE(bad);
        BattleTestWorld w(false);
        // The saved level counts from 0, so this is level 1 and the row with the bad value is the
        // one that applies.
        engine::PlayerPrefs::SetInt(PrefKeys::kLevel, 0);
        RemoteSide remote;
        remote.service->Set("difficulty_base_multiplier", bad);
        remote.service->Set("rc_difficulty_base_multiplier_value_with_levels", R"({"values":[{"level":1,"value":-3}]})");
        remote.Install(w);
        w.boosters().Initialize();
        EXPECT_NEAR(w.boosters()._baseMultiplier, 1.2f, 1e-6);
    }
}

TEST(TeamBoosterManagerTest, RefetchedConfigurationAppliesAgain) {
    BattleTestWorld w(false);
    RemoteSide remote;
    remote.Install(w);
    w.boosters().Initialize();
    EXPECT_NEAR(w.boosters().redTeamBoosterData.healthMultiplier, 1.2f, 1e-6);
    remote.service->Set("rc_difficulty_base_multiplier_value_with_levels", R"({"values":[{"level":1,"value":2}]})");
    // Waits for the refresh to finish, so the new table is loaded before the event makes the
    // managers apply it.
    remote.rc->RefreshAsync(true).Get();
    w.main->eventManager->InvokeEvent(EventTypes::RemoteConfigForceFelch);
    // 1.2 x 2, worked out afresh from the base. Multiplying onto the earlier red value instead
    // would give 1.2 x 1.2 x 2 = 2.88.
    EXPECT_NEAR(w.boosters().redTeamBoosterData.healthMultiplier, 2.4f, 1e-6);
}

TEST(TeamBoosterManagerTest, BoosterCardsStackOnTheBlueRecord) {
    BattleTestWorld w;
    auto& bus = *w.main->eventManager;
    bus.InvokeEvent(EventTypes::BoosterCardAdd, std::make_shared<BoosterCardArgs>(BoosterCardType::SpawnSpeed, Teams::Blue));
    bus.InvokeEvent(EventTypes::BoosterCardAdd, std::make_shared<BoosterCardArgs>(BoosterCardType::SpawnSpeed, Teams::Blue));
    bus.InvokeEvent(EventTypes::BoosterCardAdd, std::make_shared<BoosterCardArgs>(BoosterCardType::DamageExtra, Teams::Red));
    // A reference, so the later checks see the cards added after this line.
    const auto& b = w.boosters().blueTeamBoosterData;
    // Cards of one type add up: 1 + 0.15 + 0.15. Multiplying them would give 1.3225, which the
    // tolerance rejects.
    EXPECT_NEAR(b.spawnSpeedMultiplier, 1.3f, 1e-6);
    // The red side's damage card must leave the blue record alone.
    EXPECT_FLOAT_EQ(b.damageMultiplier, 1);
    bus.InvokeEvent(EventTypes::BoosterCardAdd, std::make_shared<BoosterCardArgs>(BoosterCardType::DamageExtra, Teams::Blue));
    bus.InvokeEvent(EventTypes::BoosterCardAdd, std::make_shared<BoosterCardArgs>(BoosterCardType::BossDamage, Teams::Blue));
    bus.InvokeEvent(EventTypes::BoosterCardAdd, std::make_shared<BoosterCardArgs>(BoosterCardType::ExtraGoldPerWave, Teams::Blue));
    EXPECT_NEAR(b.damageMultiplier, 1.15f, 1e-6);
    EXPECT_NEAR(b.bossDamageMultiplier, 1.25f, 1e-6);
    EXPECT_EQ(b.waveStartExtraGold, 50);

    // The blue damage multiplier reaches every blue hit.
    auto* blue = w.manager().PlayerCharacterSpawn(CharacterType::BlueMelee);
    // 10 base damage x 1.15. The boss bonus of 1.25 must not show in the ordinary hit damage.
    EXPECT_NEAR(blue->GetCharacterDamage(), 11.5f, 1e-5);
}

TEST(TeamBoosterManagerTest, StatUpgradesFillTheBlueAddValues) {
    BattleTestWorld w(false);
    auto stats = std::make_shared<StatsDataContainer>();
    // Lucky gets a row but no saved value, which covers a stat that was never upgraded.
    for (auto t : {FS::StatsType::Damage, FS::StatsType::Health, FS::StatsType::Lucky}) stats->statsData.push_back({t, "", ""});
    w.data->statsDataContainer = stats;
    engine::PlayerPrefs::SetFloat("Damage", 4.7f);
    engine::PlayerPrefs::SetFloat("Health", 20.2f);
    w.boosters().Initialize();
    // Saved floats are cut down to whole numbers, not rounded: 4.7 gives 4, where rounding would
    // give 5.
    EXPECT_EQ(w.boosters().blueTeamBoosterData.damageAddValue, 4);
    EXPECT_EQ(w.boosters().blueTeamBoosterData.healthAddValue, 20);
    EXPECT_EQ(w.boosters().blueTeamBoosterData.criticalAddValue, 0);
}

TEST(TeamBoosterManagerTest, CardDrawsAreDistinctAndNeverHang) {
    BattleTestWorld w;
    auto cards = std::make_shared<BoosterCardDataContainer>();
    auto add = [&](BoosterCardType t, int weight) {
        BoosterCardData d;
        d.boosterCardType = t;
        d.percentage = weight;
        cards->boosterCardDataArray.push_back(d);
    };
    add(BoosterCardType::GoldIncome, 50);
    add(BoosterCardType::GoldIncome, 50);  // a second row of the same type
    add(BoosterCardType::MinerExtra, 50);  // not available: no miner can be added
    // Once GoldIncome is drawn, this is the only type left and the remaining weight is 0. A draw
    // that only waits for a weighted hit would never end here.
    add(BoosterCardType::SpawnSpeed, 0);
    w.boosters()._boosterCardDataContainer = cards;
    auto drawn = w.boosters().GetBoosterCardTypes();
    // A full draw is three cards; with fewer types on offer the result gets shorter instead of
    // repeating one.
    ASSERT_EQ(drawn.size(), 2u);  // only two types can be offered
    // Compared as sets because the order is random. Together with the size check this shows that
    // each type came up once.
    EXPECT_EQ(std::set<BoosterCardType>(drawn.begin(), drawn.end()),
              (std::set<BoosterCardType>{BoosterCardType::GoldIncome, BoosterCardType::SpawnSpeed}));

    // All weights 0: a uniform draw still gives three distinct types.
    cards->boosterCardDataArray.clear();
    // The manager shares this container, so refilling it is enough and it need not be assigned
    // again.
    for (auto t : {BoosterCardType::GoldIncome, BoosterCardType::SpawnSpeed, BoosterCardType::HealthExtra,
                   BoosterCardType::BossDamage})
        add(t, 0);
    drawn = w.boosters().GetBoosterCardTypes();
    EXPECT_EQ(std::set<BoosterCardType>(drawn.begin(), drawn.end()).size(), 3u);

    auto offer = w.boosters().GetOfferCardTypes();
    ASSERT_EQ(offer.size(), 3u);
    // Gold has a fixed first place; the other two places are drawn.
    EXPECT_EQ(offer[0], InGameOfferCardType::GoldIncome);
    EXPECT_EQ(std::set<InGameOfferCardType>(offer.begin(), offer.end()).size(), 3u);
    EXPECT_EQ(std::count(offer.begin(), offer.end(), InGameOfferCardType::MinerExtra), 0);
}

TEST(TeamBoosterManagerTest, ChestCardsBuffTheBlueSide) {
    BattleTestWorld w;
    // Spawned before the card is played, to show that the buff effect starts on fighters already
    // on the field.
    auto* blue = w.manager().PlayerCharacterSpawn(CharacterType::BlueMelee);
    w.boosters().BlueTeamChestOfferCardAdd(InGameOfferCardType::DamageExtra);
    EXPECT_TRUE(w.boosters().blueTeamBoosterData.buffActive);
    // One card takes the multiplier from 1 to 6, far more than the 0.15 of a booster card.
    EXPECT_FLOAT_EQ(w.boosters().blueTeamBoosterData.damageMultiplier, 6);
    EXPECT_TRUE(blue->buffVfxParticleSystem->gameObject()->activeSelf());
    w.boosters().BlueTeamChestOfferCardAdd(InGameOfferCardType::GoldIncome);
    auto gold = w.Events(EventTypes::CurrencyEarned);
    // Exactly one payment: the damage card before it must not pay out gold.
    ASSERT_EQ(gold.size(), 1u);
    EXPECT_EQ(ArgsAs<CurrencyArgs>(gold[0].args).ChangeValue, 100);
}

TEST(TeamBoosterManagerTest, ShieldBoosterConsumesOneAndShieldsTheFighters) {
    BattleTestWorld w;
    engine::PlayerPrefs::SetInt(PrefKeys::BoosterAmount(BoosterType::ShieldBooster), 1);
    RecordingPanel gems, rewarded;
    w.boosters()._boosterBuyPanel = &gems;
    w.boosters()._boosterBuyPanelWithRewarded = &rewarded;
    // On the field before the request, so the shield has to be put on an existing fighter.
    auto* blue = w.manager().PlayerCharacterSpawn(CharacterType::BlueMelee);
    auto& bus = *w.main->eventManager;
    auto request = std::make_shared<BoosterArgs>(BoosterType::ShieldBooster, false);
    bus.InvokeEvent(EventTypes::BoosterUseRequest, request);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKeys::BoosterAmount(BoosterType::ShieldBooster)), 0);
    EXPECT_TRUE(w.boosters().blueTeamBoosterData.shieldBoosterActive);
    EXPECT_TRUE(blue->health->shieldActive);
    // While it runs a request with none owned opens the gem panel and changes nothing.
    bus.InvokeEvent(EventTypes::BoosterUseRequest, request);
    // The first use took the last one owned, so this request goes the way of a purchase. The sum
    // over both panels shows that just one opened, once.
    EXPECT_EQ(gems.opened.size() + rewarded.opened.size(), 1u);
    // It ends after the booster's time (30 s without a booster row).
    w.engine.StepSeconds(30.1);
    EXPECT_FALSE(w.boosters().blueTeamBoosterData.shieldBoosterActive);
    // The end of the booster must clear the fighter's own shield as well as the flag in the
    // record.
    EXPECT_FALSE(blue->health->shieldActive);
}

TEST(TeamBoosterManagerTest, MinerSpeedBoosterPaysAtOnceAndRewardedRunsHalfTheTime) {
    BattleTestWorld w;
    engine::PlayerPrefs::SetInt(PrefKeys::BoosterAmount(BoosterType::MinerSpeedBooster), 1);
    // The true marks the use as rewarded, which cuts the running time from 30 s to 15 s.
    w.main->eventManager->InvokeEvent(EventTypes::BoosterUseRequest,
                                      std::make_shared<BoosterArgs>(BoosterType::MinerSpeedBooster, true));
    const auto& b = w.boosters().blueTeamBoosterData;
    EXPECT_FLOAT_EQ(b.goldIncomeMultiplier, 2.5f);
    auto gold = w.Events(EventTypes::CurrencyEarned);
    ASSERT_EQ(gold.size(), 1u);
    EXPECT_EQ(ArgsAs<CurrencyArgs>(gold[0].args).ChangeValue, 125);
    // The two steps close in on the 15 s mark: still running at 14.9 s, over at 15.1 s.
    w.engine.StepSeconds(14.9);
    EXPECT_TRUE(b.goldBoosterActive);
    w.engine.StepSeconds(0.2);
    EXPECT_FALSE(b.goldBoosterActive);
    EXPECT_FLOAT_EQ(b.goldIncomeMultiplier, 1.0f);
}

// The rewarded panel opens only if the booster is not running, rewarded purchase is on, and either
// a use is left or a ticket is held. Every other case goes to the gem panel.
TEST(TeamBoosterManagerTest, ARequestWithNoneOwnedOpensTheRightPurchasePanel) {
    struct Case {
        const char* name;
        bool running, rewardedEnabled;
        int watched, tickets;
        bool expectRewardedPanel;
    };
    const Case cases[] = {
        {"rewarded alternative offered", false, true, 0, 0, true},
        {"booster already running", true, true, 0, 0, false},
        {"rewarded purchase switched off", false, false, 0, 0, false},
        {"rewarded uses spent, no ticket", false, true, 1, 0, false},
        {"rewarded uses spent, a ticket held", false, true, 1, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BattleTestWorld w;
        auto& m = w.boosters();
        // The cases with one use watched count as spent only while the limit is 1, so a changed
        // limit stops the test here.
        ASSERT_EQ(m.boosterRewardedButtonWatchedCountLimit, 1);
        m.boosterBuyRewardedEnabled = c.rewardedEnabled;
        m.boosterRewardedButtonWatchedCount = c.watched;
        // Sets the flag alone, without starting a booster, so no countdown or turret takes part.
        m.blueTeamBoosterData.turretBoosterActive = c.running;
        engine::PlayerPrefs::SetInt(PrefKeys::Currency(3), c.tickets);
        RecordingPanel gems, rewarded;
        m._boosterBuyPanel = &gems;
        m._boosterBuyPanelWithRewarded = &rewarded;
        // The request is not rewarded in any case, so the choice of panel comes from the manager's
        // state and not from the argument.
        w.main->eventManager->InvokeEvent(EventTypes::BoosterUseRequest,
                                          std::make_shared<BoosterArgs>(BoosterType::TurretBooster, false));
        const std::vector<BoosterType> one{BoosterType::TurretBooster};
        EXPECT_EQ(rewarded.opened, c.expectRewardedPanel ? one : std::vector<BoosterType>{});
        EXPECT_EQ(gems.opened, c.expectRewardedPanel ? std::vector<BoosterType>{} : one);
        // Opening a panel grants nothing and must not push the stock below 0.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKeys::BoosterAmount(BoosterType::TurretBooster)), 0);
    }
}

TEST(TeamBoosterManagerTest, TurretBoosterRunsItsCountdownAndBlockedRequestsAreIgnored) {
    BattleTestWorld w;
    auto& m = w.boosters();
    engine::PlayerPrefs::SetInt(PrefKeys::BoosterAmount(BoosterType::TurretBooster), 2);
    auto* turret = Game::Scripts::QuarryRaiders::BuildFieldExtras(nullptr, {}).turret;
    m.turretController = turret;
    auto request = std::make_shared<BoosterArgs>(BoosterType::TurretBooster, false);
    m.boosterAvailable = false;  // a tutorial holds the boosters back
    w.main->eventManager->InvokeEvent(EventTypes::BoosterUseRequest, request);
    EXPECT_FALSE(turret->active);
    // A blocked request must be dropped before the stock is touched, so both boosters are still
    // there.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKeys::BoosterAmount(BoosterType::TurretBooster)), 2);

    m.boosterAvailable = true;
    w.main->eventManager->InvokeEvent(EventTypes::BoosterUseRequest, request);
    EXPECT_TRUE(turret->active);
    EXPECT_TRUE(turret->gameObject()->activeSelf());
    EXPECT_TRUE(m.GetBoosterActive(BoosterType::TurretBooster));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKeys::BoosterAmount(BoosterType::TurretBooster)), 1);
    // One event of each kind, which also shows that the blocked request raised none.
    ASSERT_EQ(w.Events(EventTypes::BoosterValueUpdate).size(), 1u);
    ASSERT_EQ(w.Events(EventTypes::PlayerBoosterActived).size(), 1u);
    // A second use while it runs consumes nothing.
    w.main->eventManager->InvokeEvent(EventTypes::BoosterUseRequest, request);
    // One is still owned, so this request reaches the check for a running booster and not the
    // purchase path. The stock stays at 1.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKeys::BoosterAmount(BoosterType::TurretBooster)), 1);
    w.engine.StepSeconds(30.1);
    EXPECT_FALSE(turret->active);
    EXPECT_FALSE(m.GetBoosterActive(BoosterType::TurretBooster));
}
