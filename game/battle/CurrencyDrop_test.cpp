// Currency drops: which red kills drop what, where a drop lands, and the
// magnet's collection cycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Random.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Widgets.h"
#include "game/battle/CurrencyDropManager.h"
#include "game/battle/CurrencyDropObject.h"
#include "game/battle/CurrencyMagnet.h"
#include "game/battle/testing/FieldTestWorld.h"

using namespace Game::Scripts::QuarryRaiders::fixtures;
using QR::CurrencyDrop::CurrencyDropObject;
using QR::CurrencyDrop::CurrencyMagnet;

namespace {

// Fixture around one battle field with an initialised drop manager: tests feed it kills, place
// drops directly, or let game time run so that magnets come for the piles.
class DropTest : public ::testing::Test {
public:
    FieldTestWorld w;
    // Refers to an object inside w, so it must stay declared after w: members are initialised in
    // declaration order.
    QR::CurrencyDropManager& drops = *w.field.currencyDropManager;

    void SetUp() override {
        drops.Initialize();
        // Plain gold unless a test says otherwise.
        drops.dropSpawnCount = 1;
        drops.goldSpawnMultiplier = 1;
        // A run this long is never finished by the tests that keep it, so no gem gets in among
        // their gold.
        drops.gemDropSpawnWaitGoldCount = 100;
    }

    // Counts the pool's objects now in use; a drop counts from its spawn until it goes back,
    // landed or not.
    std::size_t Out(GameObjectPoolID pool) { return w.pools->GetGameObjectObjectPool(pool).ActiveCount(); }
    // Spawns a drop without a kill, so the manager's kill count and gem rule play no part. Once
    // landed it still joins the manager's pile, where a magnet can collect it.
    CurrencyDropObject* DropAt(engine::Vector3 at, int currency, int value) {
        auto* drop = w.pools->GetGameObject(GameObjectPoolID::CurrencyDropObject)->GetComponent<CurrencyDropObject>();
        drop->CurrencyDrop(at, currency, value);
        return drop;
    }
    // (currency, value) of every credit so far, and the game second it came at.
    struct Credit {
        int currency, value;
        float at;
    };
    std::vector<Credit> credits;
    // Call this before the events of interest, as earlier credits are not caught. The handler
    // holds the fixture's address and appends in the order of arrival.
    void RecordCredits() {
        w.main->eventManager->Register(EventTypes::CurrencyEarned, EventHandler::Function([this](const EventArgsPtr& a) {
                                           auto& c = ArgsAs<CurrencyArgs>(a);
                                           credits.push_back({c.CurrencyId, c.ChangeValue, engine::Time::time()});
                                       }),
                                       false);
    }
};

TEST(DropCountTest, EveryNthRedKillDrops) {
    struct Case {
        int dropSpawnCount, kills;
        std::size_t dropped;  // with the economy's gold runs: three gold, then a gem
    };
    // A drop comes at each multiple of dropSpawnCount: with 3, two kills give nothing and seven
    // give two, at the third and sixth. Zero turns drops off. With 1, five kills give five
    // objects, the fourth being a gem.
    for (const Case& c : {Case{3, 1, 0}, Case{3, 2, 0}, Case{3, 3, 1}, Case{3, 7, 2}, Case{0, 9, 0}, Case{1, 5, 5}}) {
        SCOPED_TRACE(std::to_string(c.dropSpawnCount) + " / " + std::to_string(c.kills));
        // A new world for each case keeps kills of one case from counting in the next.
        FieldTestWorld w;
        auto& manager = *w.field.currencyDropManager;
        manager.Initialize();
        manager.dropSpawnCount = c.dropSpawnCount;
        for (int i = 0; i < c.kills; ++i) manager.DropAction({0, 0, 0});
        EXPECT_EQ(w.pools->GetGameObjectObjectPool(GameObjectPoolID::CurrencyDropObject).ActiveCount(), c.dropped);
    }
}

TEST_F(DropTest, GemsFollowTheAuthoredRunOfGoldDrops) {
    drops.gemDropSpawnWaitGoldCount = 3;
    drops.goldSpawnMultiplier = 2;
    drops.goldDropValue = 5;
    // Each gold turn puts out two objects and a gem turn one: three gold turns give 2, 4, 6, the
    // fourth kill's gem makes 7, and the run starts over with 9.
    const std::vector<std::size_t> outAfterKill = {2, 4, 6, 7, 9};
    for (std::size_t kill = 0; kill < outAfterKill.size(); ++kill) {
        drops.DropAction({0, 0, 0});
        EXPECT_EQ(Out(GameObjectPoolID::CurrencyDropObject), outAfterKill[kill]) << "kill " << kill + 1;
    }
    w.engine.StepSeconds(0.5);  // all landed
    EXPECT_EQ(drops._currencyDropObjectGold.size(), 8u);
    for (auto& d : drops._currencyDropObjectGold) EXPECT_EQ(d->currencyValue, 5);
    // The gem's kind is left to chance here, so the one gem may lie in either pile.
    EXPECT_EQ(drops._currencyDropObjectGem1.size() + drops._currencyDropObjectGem2.size(), 1u);
}

TEST_F(DropTest, APurpleGemComesWithItsChance) {
    drops.gemDropSpawnWaitGoldCount = 0;  // every drop a gem
    drops.gem1DropValue = 2;
    drops.gem2DropValue = 7;
    struct Case {
        int chance;
        double draw;
        int currency, value;
    };
    // Purple needs a draw below the chance: at 10 percent a 9 gives purple and a 10 gives green. A
    // chance of 0 gives green even for the lowest draw, and 100 gives purple even for 99.
    for (const Case& c : {Case{0, 0, 1, 2}, Case{100, 99, 2, 7}, Case{10, 9, 2, 7}, Case{10, 10, 1, 2}}) {
        SCOPED_TRACE(std::to_string(c.chance) + "% drawing " + std::to_string(c.draw));
        drops.gem2DropChancePercent = c.chance;
        engine::Random::Script({c.draw, 0.0});  // the gem kind, then the hop's offset
        // The piles carry over from case to case, so the test checks for one more gem rather than
        // a fixed size, and back() is the newest.
        const auto before = drops._currencyDropObjectGem1.size() + drops._currencyDropObjectGem2.size();
        drops.DropAction({0, 0, 0});
        // A drop enters its pile only after landing, so the hop has to finish before the pile is
        // looked at.
        w.engine.StepSeconds(0.5);
        auto& pile = c.currency == 1 ? drops._currencyDropObjectGem1 : drops._currencyDropObjectGem2;
        ASSERT_EQ(drops._currencyDropObjectGem1.size() + drops._currencyDropObjectGem2.size(), before + 1);
        EXPECT_EQ(pile.back()->currencyValue, c.value);
        EXPECT_EQ(pile.back()->spriteRenderer->sprite.name, c.currency == 1 ? "green" : "purple");
    }
}

TEST_F(DropTest, OnlyRedDeathsDropAndTheyDropAtTheBody) {
    auto* red = w.manager().EnemyCharacterSpawn(battle::CharacterType::RedMelee);
    red->transform().position({2, 0, 0});
    auto* blue = w.manager().PlayerCharacterSpawn(battle::CharacterType::BlueMelee);
    auto& bus = *w.main->eventManager;
    // A blue fighter, arguments of another type and no arguments at all must neither drop anything
    // nor move the kill counter.
    bus.InvokeEvent(EventTypes::CharacterDie, std::make_shared<CharacterBaseArgs>(blue));
    bus.InvokeEvent(EventTypes::CharacterDie, std::make_shared<IntArgs>(1));
    bus.InvokeEvent(EventTypes::CharacterDie, nullptr);
    EXPECT_EQ(Out(GameObjectPoolID::CurrencyDropObject), 0u);
    EXPECT_EQ(drops.killCounter, 0);

    engine::Random::Script({0.0});  // no sideways hop
    // Read before the event, so that nothing the death does to the fighter can shift the expected
    // spot.
    const auto body = red->deadParticlePosition->position();
    bus.InvokeEvent(EventTypes::CharacterDie, std::make_shared<CharacterBaseArgs>(red));
    w.engine.StepSeconds(0.5);
    ASSERT_EQ(drops._currencyDropObjectGold.size(), 1u);
    const auto landed = drops._currencyDropObjectGold[0]->transform().position();
    EXPECT_FLOAT_EQ(landed.x, body.x);
    EXPECT_FLOAT_EQ(landed.y, body.y - 0.5f);
}

TEST_F(DropTest, ADropHopsAsideWithinTheLane) {
    struct Case {
        float x;
        double offset;
        float landsAt;
    };
    // The offset is added first and the sum held within the lane: 5.5 + 1.2 = 6.7 becomes 6, 0 - 1
    // stays -1, and -5.5 - 2 = -7.5 becomes -6. Height falls by half a unit, from 1 to 0.5.
    for (const Case& c : {Case{5.5f, 1.2, 6.0f}, Case{0, -1.0, -1.0f}, Case{-5.5f, -2.0, -6.0f}}) {
        engine::Random::Script({c.offset});
        auto* drop = DropAt({c.x, 1, 0}, 0, 5);
        EXPECT_FLOAT_EQ(drop->transform().localScale().x, 0.0f) << "pops out of nothing";
        w.engine.StepSeconds(0.5);
        EXPECT_FLOAT_EQ(drop->transform().position().x, c.landsAt);
        EXPECT_FLOAT_EQ(drop->transform().position().y, 0.5f);
        EXPECT_FLOAT_EQ(drop->transform().localScale().x, 1.0f);
    }
}

TEST_F(DropTest, AMagnetCreditsAPileDropByDropAndShrinksAway) {
    RecordCredits();
    w.main->eventManager->InvokeEvent(EventTypes::LevelStart);
    for (int i = 0; i < 4; ++i) DropAt({static_cast<float>(i), 0, 0}, 0, 5);

    // The gold pile's turn comes at the fourth tick.
    std::vector<std::string> texts;
    CurrencyMagnet* magnet = nullptr;
    // Goes frame by frame, since the sum changes every 0.1 s and a coarser step could skip a
    // reading.
    while (engine::Time::time() < 5.0f) {
        w.engine.Step();
        if (!magnet) {
            if (auto* m = engine::FindObjectOfType<CurrencyMagnet>()) magnet = m;
            continue;
        }
        // The magnet opens with the first drop's +5 and the first arrival writes +5 again; keeping
        // only changes leaves four readings for four drops.
        if (texts.empty() || texts.back() != magnet->currencyText->text) texts.push_back(magnet->currencyText->text);
    }
    ASSERT_NE(magnet, nullptr);
    EXPECT_EQ(texts, (std::vector<std::string>{"+5", "+10", "+15", "+20"}));
    ASSERT_EQ(credits.size(), 4u);
    for (const auto& c : credits) {
        EXPECT_EQ(c.currency, 0);
        EXPECT_EQ(c.value, 5);
    }
    EXPECT_NEAR(credits[0].at, 4.2f, 0.02f);  // the tick, then one 0.2 s flight
    EXPECT_NEAR(credits[3].at, 4.5f, 0.02f);  // 0.1 s apart
    EXPECT_EQ(w.Gold(), 20);
    EXPECT_EQ(Out(GameObjectPoolID::CurrencyDropObject), 0u) << "collected drops go back to their pool";
    EXPECT_NEAR(magnet->transform().position().y, 13.0f, 1.5f);

    // Gone 0.75 s after the last arrival, after a 0.1 s shrink.
    w.engine.StepSeconds(5.3 - engine::Time::time());
    // The last arrival at 4.5 s plus 0.75 s and 0.1 s makes 5.35 s, so the magnet is still out at
    // 5.3 s and back in its pool at 5.4 s.
    EXPECT_EQ(Out(GameObjectPoolID::CurrencyMagnet), 1u);
    w.engine.StepSeconds(0.1);
    EXPECT_EQ(Out(GameObjectPoolID::CurrencyMagnet), 0u);
}

TEST_F(DropTest, EachPileHasItsTurnEveryFourSecondsUntilTheLevelEnds) {
    RecordCredits();
    w.main->eventManager->InvokeEvent(EventTypes::LevelStart);
    DropAt({0, 0, 0}, 0, 5);
    DropAt({0, 0, 0}, 1, 2);
    DropAt({0, 0, 0}, 2, 1);
    w.engine.StepSeconds(2.5);
    DropAt({0, 0, 0}, 1, 3);  // misses the green turn at 1 s, waits for the one at 5 s
    w.engine.StepSeconds(3.0);
    std::vector<std::pair<int, int>> order;
    // A credit comes one 0.2 s flight after its turn, so cutting the time to whole seconds gives
    // the turn itself: 4.2 becomes 4.
    for (const auto& c : credits) order.push_back({c.currency, static_cast<int>(c.at)});
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {0, 4}, {1, 5}}));

    // After the level's end nothing is collected any more.
    w.main->eventManager->InvokeEvent(EventTypes::LevelEnded);
    DropAt({0, 0, 0}, 0, 5);
    // Eight seconds hold two full rounds of turns, enough for the gold pile to be collected if the
    // cycle were still running.
    w.engine.StepSeconds(8.0);
    EXPECT_EQ(credits.size(), 4u);
    EXPECT_EQ(drops._currencyDropObjectGold.size(), 1u) << "it stays where it landed";
}

}  // namespace
