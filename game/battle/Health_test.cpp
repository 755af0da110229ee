// Hit points, critical hits, shields and the damage number of one fighter.
#include <gtest/gtest.h>

#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Widgets.h"
#include "game/battle/CharacterAnimationController.h"
#include "game/battle/testing/BattleTestWorld.h"
#include "game/framework/PrefKeys.h"

using namespace Game::Scripts::QuarryRaiders::FightSystem::fixtures;

namespace {

// The damage number that the last hit took from the HitScore pool.
std::string LastDamageText(BattleTestWorld&, engine::Color* color = nullptr) {
    std::string text;
    for (auto* t : engine::FindObjectsOfType<FS::Hit::HitDamageTextAnimation>(false)) {
        text = t->scoreText->text;
        if (color) *color = t->scoreText->color;
    }
    return text;
}

FS::CharacterBase* Joined(BattleTestWorld& w, CharacterType type) {
    bool blue = type == CharacterType::BlueMelee;
    auto* c = blue ? w.manager().PlayerCharacterSpawn(type) : w.manager().EnemyCharacterSpawn(type);
    if (!blue) c->CharacterManagerSystemJoin();
    return c;
}

// A blue fighter takes 12 damage: the one number it shows, or null.
FS::Hit::HitDamageTextAnimation* DamageNumberOf12(BattleTestWorld& w) {
    Joined(w, CharacterType::BlueMelee)->health->TakeDamage(12, 0);
    auto shown = engine::FindObjectsOfType<FS::Hit::HitDamageTextAnimation>(false);
    return shown.size() == 1 ? shown.front() : nullptr;
}
}  // namespace

TEST(HealthTest, HitPointsScaleWithUpgradesTeamValuesAndBossLevel) {
    BattleTestWorld w;
    engine::PlayerPrefs::SetInt(PrefKeys::UpgradeLevel(CharacterType::BlueMelee), 3);
    w.boosters().blueTeamBoosterData.healthAddValue = 20;
    w.boosters().blueTeamBoosterData.healthMultiplier = 1.15f;
    auto* blue = Joined(w, CharacterType::BlueMelee);
    EXPECT_NEAR(blue->health->maxHealth, 155.25f, 1e-3);  // 1.15 x (100 + 3 x 5 + 20)
    EXPECT_FLOAT_EQ(blue->health->currentHealth, blue->health->maxHealth);

    w.boosters().redTeamBoosterData.healthMultiplier = 1;
    for (auto [level, expected] : {std::pair{12, 1000.0f}, std::pair{15, 16000.0f}}) {
        engine::PlayerPrefs::SetInt(PrefKeys::kLevel, level);
        auto* boss = Joined(w, CharacterType::RedBoss1);
        EXPECT_FLOAT_EQ(boss->health->maxHealth, expected) << "level " << level;
    }
}

TEST(HealthTest, CriticalHitsFollowTheAttackersChance) {
    BattleTestWorld w;
    auto* red = Joined(w, CharacterType::RedMelee);
    w.boosters().redTeamBoosterData.healthMultiplier = 1;
    red->health->ResetAction();
    // No chance at all: never critical, whatever the roll.
    engine::Random::Script({0.0, 0.0});
    red->health->TakeDamage(10, 0);
    EXPECT_FLOAT_EQ(red->health->currentHealth, 90);
    // The blue side's percent, its luck and the attacker's own chance add up; 100 always hits.
    w.boosters().blueTeamBoosterData.criticalPercent = 60;
    w.boosters().blueTeamBoosterData.criticalAddValue = 30;
    engine::Random::Script({0.99, 0.99});
    red->health->TakeDamage(10, 10);
    EXPECT_FLOAT_EQ(red->health->currentHealth, 70);
    engine::Color color;
    EXPECT_EQ(LastDamageText(w, &color), "20");
    EXPECT_EQ(color, (engine::Color{1, 0.92156863f, 0.015686275f, 1}));
}

TEST(HealthTest, ShieldTurnsEveryHitIntoAMiss) {
    BattleTestWorld w;
    auto* blue = Joined(w, CharacterType::BlueMelee);
    blue->health->ShieldActiveChange(true);
    w.boosters().redTeamBoosterData.criticalPercent = 100;  // even a critical hit
    blue->health->TakeDamage(500, 0);
    EXPECT_FLOAT_EQ(blue->health->currentHealth, 100);
    EXPECT_FALSE(blue->die);
    engine::Color color;
    EXPECT_EQ(LastDamageText(w, &color), "MISS");
    EXPECT_EQ(color, (engine::Color{0, 0, 1, 1}));
}

TEST(HealthTest, BossesTakeTheBlueBossDamageMultiplier) {
    BattleTestWorld w;
    w.boosters().redTeamBoosterData.healthMultiplier = 1;
    w.boosters().blueTeamBoosterData.bossDamageMultiplier = 1.5f;
    auto* boss = Joined(w, CharacterType::RedBoss1);
    boss->health->TakeDamage(100, 0);
    EXPECT_FLOAT_EQ(boss->health->currentHealth, 850);
}

TEST(HealthTest, DamageNumbersTruncateAndOverkillStopsAtZero) {
    BattleTestWorld w;
    auto* blue = Joined(w, CharacterType::BlueMelee);
    blue->health->TakeDamage(7.9f, 0);
    EXPECT_EQ(LastDamageText(w), "7");
    // The body flashes: "_FillPhase" rises to the row's peak and falls back within the hit time.
    auto& material = blue->characterAnimationController->characterMeshRenderer->material();
    float peak = 0;
    for (int i = 0; i < 8; ++i) {
        w.engine.Step();
        peak = std::max(peak, material.GetFloat("_FillPhase"));
    }
    EXPECT_GT(peak, 0.3f);
    EXPECT_FLOAT_EQ(material.GetFloat("_FillPhase"), 0);
    blue->health->TakeDamage(0.6f, 0);
    EXPECT_EQ(LastDamageText(w), "MISS");
    EXPECT_NEAR(blue->health->currentHealth, 91.5f, 1e-4);
    EXPECT_EQ(blue->health->healthBar->healthText->text, "91");

    blue->health->TakeDamage(1000, 0);
    EXPECT_FLOAT_EQ(blue->health->currentHealth, 0);
    EXPECT_TRUE(blue->die);
    // Dead: further hits and a second death are ignored.
    blue->health->TakeDamage(10, 0);
    blue->OnDie();
    EXPECT_EQ(w.Events(EventTypes::CharacterDie).size(), 1u);
}

TEST(HealthTest, ShieldAtSpawnFollowsTheRunningBooster) {
    BattleTestWorld w;
    w.boosters().blueTeamBoosterData.shieldBoosterActive = true;
    auto* shielded = Joined(w, CharacterType::BlueMelee);
    EXPECT_TRUE(shielded->health->shieldActive);
    EXPECT_TRUE(shielded->health->shieldBooster->activeSelf());
    w.boosters().blueTeamBoosterData.shieldBoosterActive = false;
    auto* plain = Joined(w, CharacterType::BlueMelee);
    EXPECT_FALSE(plain->health->shieldActive);
}

TEST(HealthBarTest, ShowsOnAHitAndHidesOneAndAHalfSecondsAfterTheLast) {
    BattleTestWorld w;
    auto* blue = Joined(w, CharacterType::BlueMelee);
    auto& bar = *blue->health->healthBar;
    EXPECT_EQ(bar.transform().localScale(), engine::Vector3::zero());
    blue->health->TakeDamage(25, 0);
    w.engine.StepSeconds(0.4);
    EXPECT_TRUE(bar.isShowed);
    EXPECT_NEAR(bar.transform().localScale().x, 1, 1e-4);
    EXPECT_NEAR(bar.progressBarRedTransform->localScale().x, 0.75f, 1e-4);
    EXPECT_NEAR(bar.progressBarWhiteTransform->localScale().x, 0.75f, 1e-4);
    w.engine.StepSeconds(1.5);
    EXPECT_FALSE(bar.isShowed);
    EXPECT_NEAR(bar.transform().localScale().x, 0, 1e-4);
}

TEST(HealthTest, ADamageNumberJumpsFadesAndGoesBackToItsPool) {
    BattleTestWorld w;
    auto* number = DamageNumberOf12(w);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->scoreText->text, "12");
    EXPECT_FLOAT_EQ(number->scoreText->color.a, 1);
    w.engine.StepSeconds(0.4);
    EXPECT_FALSE(number->poolElement->IsInPool);
    EXPECT_LT(number->scoreText->color.a, 1);  // fading from 0.25 s on
    w.engine.StepSeconds(0.3);
    EXPECT_TRUE(number->poolElement->IsInPool);
    EXPECT_FALSE(number->gameObject()->activeSelf());
}

// The number flies from its start to its end point with a lift of jumpPower at
// the middle of the way; played again in flight, it follows the new way only
// and goes back to its pool once, when the new flight ends.
TEST(HealthTest, ADamageNumberPlayedAgainInFlightFollowsOnlyItsNewPath) {
    BattleTestWorld w;
    auto* number = DamageNumberOf12(w);
    ASSERT_NE(number, nullptr);
    auto* label = number->scoreTextTransform;
    // On the way from `from` (the start point) the label is at a share k of the
    // straight line in x, lifted by 4 x power x k(1 - k) in y.
    auto expectOnPath = [&](engine::Vector3 from, const char* when) {
        const engine::Vector3 span(0.3f, 0.2f, 0);
        const engine::Vector3 p = label->position();
        const float k = (p.x - from.x) / span.x;
        EXPECT_GE(k, -1e-4f) << when;
        EXPECT_LE(k, 1 + 1e-4f) << when;
        EXPECT_NEAR(p.y, from.y + span.y * k + number->jumpPower * 4 * k * (1 - k), 1e-4) << when;
        EXPECT_NEAR(p.z, from.z, 1e-4) << when;
        return k;
    };
    const engine::Vector3 first = number->transform().position();
    float lastK = 0;
    for (int i = 0; i < 10; ++i) {
        w.engine.Step();
        lastK = expectOnPath(first, "first flight");
    }
    EXPECT_GT(lastK, 0.3f);
    EXPECT_LT(lastK, 1.0f);

    const engine::Vector3 second(4, 1, 0);
    number->PlayAnimation(7, second, false);
    int returns = 0;
    number->poolElement->onGoBackToPoolAction.Connect([&] { ++returns; });
    for (int i = 0; i < 60 && !number->poolElement->IsInPool; ++i) {
        w.engine.Step();
        if (!number->poolElement->IsInPool) expectOnPath(second, "second flight");
    }
    EXPECT_TRUE(number->poolElement->IsInPool);
    w.engine.StepSeconds(1);
    EXPECT_EQ(returns, 1);
}

// The character answers for its health without reading it; the answer must be
// the health's own through every change of value, owner, flags and link.
TEST(HealthTest, TheCharactersAliveAnswerIsTheHealthsThroughEveryChange) {
    BattleTestWorld w;
    auto* blue = Joined(w, CharacterType::BlueMelee);
    auto* other = Joined(w, CharacterType::BlueMelee);
    auto* h = blue->health;
    auto agree = [](FS::CharacterBase* c, const char* step) {
        EXPECT_EQ(c->HealthAlive(), c->health && c->health->Alive()) << step;
    };
    struct Step {
        const char* name;
        std::function<void()> act;
    };
    std::vector<Step> steps = {
        {"joined", [] {}},
        {"hurt", [&] { h->TakeDamage(30, 0); }},
        {"inactive", [&] { blue->active = false; }},
        {"active again", [&] { blue->active = true; }},
        // At zero with the death not yet told: the value alone decides.
        {"killed", [&] {
             h->OnDie = nullptr;
             h->TakeDamage(1000, 0);
         }},
        {"revived", [&] {
             blue->die = false;
             h->ResetAction();
         }},
        // The health now belongs to another character, whose flags decide.
        {"moved to another", [&] { h->Initialize(other); }},
        {"its new owner dies", [&] { other->die = true; }},
        {"moved back", [&] {
             other->die = false;
             h->Initialize(blue);
         }},
        {"another's health linked", [&] {
             blue->health = other->health;
             other->active = false;
         }},
        {"no health", [&] { blue->health = nullptr; }},
    };
    for (const auto& s : steps) {
        s.act();
        agree(blue, s.name);
        agree(other, s.name);
    }
    // A health that goes leaves no answer behind, even when a fresh one takes its place.
    blue->health = h;
    EXPECT_TRUE(blue->HealthAlive());
    engine::Destroy(h);
    w.engine.Step();
    blue->health = blue->gameObject()->AddComponent<FS::Health>();
    agree(blue, "fresh health");
}
