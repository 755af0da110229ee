// Skills: offers handed to the free skill buttons at the manager's own prices,
// and the strikes - when each projectile lands and what it deals.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Random.h"
#include "engine/Time.h"
#include "game/battle/DynamicDifficultyController.h"
#include "game/battle/MeteorSkill.h"
#include "game/battle/SkillManager.h"
#include "game/battle/testing/BattleTestWorld.h"
#include "game/framework/GameObjectPoolingManager.h"
#include "game/framework/data/SkillDataContainer.h"

using namespace Game::Scripts::QuarryRaiders::FightSystem::fixtures;
using Game::Scripts::QuarryRaiders::ISkillButton;
using Game::Scripts::QuarryRaiders::SkillManager;
using FS::SkillType;

namespace {

// The defaulted comparison lets a test check a whole offer at once, so a wrong currency or flag
// fails it just as a wrong price does.
struct Offer {
    SkillType type;
    int currency;
    float price;
    bool isFree, isRewarded;
    friend bool operator==(const Offer&, const Offer&) = default;
};

// Records what the manager passes in, in order of arrival, instead of showing it. An empty list
// therefore means that the button was never given an offer.
struct FakeSkillButton : engine::Component, ISkillButton {
    std::vector<Offer> offers;
    engine::GameObject* ButtonObject() const override { return gameObject(); }
    void SkillButtonActive(SkillType type, int currency, float price, bool isFree, bool isRewarded) override {
        offers.push_back({type, currency, price, isFree, isRewarded});
    }
};

// A lane with a skill manager over `points` target points, the blue side
// (damage x1.2, +10), the difficulty (+25 % health) and a red base multiplier of
// 1.2, each target point with a red fighter of 200 hit points standing on it.
struct StrikeWorld {
    BattleTestWorld w{true, 3};
    SkillManager* skills = nullptr;
    std::vector<FS::CharacterBase*> reds;

    StrikeWorld() {
        auto table = std::make_shared<SkillDataContainer>();
        // Both skills get the same damage and radius, so the two cases of the strike test differ
        // in timing and explosion type but expect the same loss of hit points.
        for (auto [type, explosion] : {std::pair{SkillType::MeteorSkill, FS::MultiDamageType::MeteorExplosion},
                                       std::pair{SkillType::RocketBooster, FS::MultiDamageType::RocketExplosion}}) {
            SkillData row;
            row.skillType = type;
            row.damage = 50;
            row.radius = 3;
            row.multiDamageType = explosion;
            table->skillData.push_back(row);
        }
        w.data->skillDataContainer = table;
        auto* difficulty = engine::GameObject::Create("Difficulty")->AddComponent<Game::Scripts::QuarryRaiders::Data::DynamicDifficultyController>();
        difficulty->enemyTeamHealthAddValue = 0.25f;
        w.main->dynamicDifficultyController = difficulty;
        w.boosters()._baseMultiplier = 1.2f;
        w.boosters().blueTeamBoosterData.damageMultiplier = 1.2f;
        w.boosters().blueTeamBoosterData.damageAddValue = 10;
        // This factor is deliberately different from the others: it has no place in the expected
        // damage of 108, so a strike that multiplied by it would fail the test.
        w.boosters().redTeamBoosterData.healthMultiplier = 2;

        skills = engine::GameObject::Create("Skills")->AddComponent<SkillManager>();
        // The points lie 10 apart while the blast radius is 3, so a projectile reaches only the
        // fighter on its own point. Otherwise a neighbour's blast would spoil both the first hit
        // time and the remaining hit points.
        for (float x : {0.0f, 10.0f, 20.0f}) {
            auto* point = engine::GameObject::Create("TargetPoint");
            point->transform().position({x, 0, 0});
            skills->targetPoints.push_back(&point->transform());
            reds.push_back(w.PlaceStill(CharacterType::RedMelee, {x, 0, 0}));
        }
        skills->Initialize();
    }

    // The game time at which each red fighter was first hurt, and its hit points then.
    std::vector<std::pair<float, float>> Hits(float seconds) {
        // A time of -1 marks a fighter not hurt yet. It doubles as the guard that keeps later
        // damage from overwriting the first hit, and as a value no expected landing time can
        // match.
        std::vector<std::pair<float, float>> hits(reds.size(), {-1.0f, 0.0f});
        const float start = engine::Time::time();
        // Steps one frame at a time, at 60 to the second, so a hit is noticed in the frame it
        // happens. For 2.3 seconds that is about 138 frames, enough for the last rocket at 2
        // seconds.
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            w.engine.StepFrames(1);
            for (std::size_t i = 0; i < reds.size(); ++i)
                if (hits[i].first < 0 && reds[i]->health->currentHealth < 200)
                    hits[i] = {engine::Time::time() - start, reds[i]->health->currentHealth};
        }
        return hits;
    }
};

}  // namespace

// The expected landings follow from index times step plus fall time: the third meteor comes at 2 x
// 0.35 + 0.65 = 1.35 seconds. A fresh world per case keeps the first strike's damage out of the
// second.
TEST(SkillStrikeTest, ProjectilesLandOneAfterAnotherAndDealTheScaledDamage) {
    struct Case {
        SkillType type;
        std::vector<float> landings;
    };
    for (const auto& c : {Case{SkillType::MeteorSkill, {0.65f, 1.0f, 1.35f}},
                          Case{SkillType::RocketBooster, {1.0f, 1.5f, 2.0f}}}) {
        SCOPED_TRACE(base::EnumName(c.type));
        StrikeWorld s;
        engine::Random::Script({0.0, 0.0, 0.0, 99, 99, 99});  // no drift, no critical hit
        s.skills->UseSkill(c.type);
        auto hits = s.Hits(2.3f);
        for (std::size_t i = 0; i < hits.size(); ++i) {
            // The tolerance of 0.04 seconds is a little over two frames of 1/60 second, which
            // absorbs the rounding of a landing to whole frames.
            EXPECT_NEAR(hits[i].first, c.landings[i], 0.04f) << "target " << i;
            // The fighter starts with 200 hit points, and 200 - 108 leaves the 92 expected here.
            EXPECT_FLOAT_EQ(hits[i].second, 92) << "1.2 x (50 + 10) x 1.25 x 1.2 = 108";
        }
        // Together with the 2.3 seconds above this makes 3.5 seconds since the strike, well past
        // the last landing at 2 seconds.
        s.w.engine.StepSeconds(1.2);
        for (auto* skill : engine::FindObjectsOfType<Game::Scripts::QuarryRaiders::Skill::MeteorSkill>(true))
            EXPECT_TRUE(skill->poolElement->IsInPool) << "back in its pool after its fall time and 0.1 s";
    }
}

// Follows the queue through its whole cycle: two offers empty it, a third finds no button, and
// closing the buttons fills it again in the order of closing.
TEST(SkillOfferTest, OffersGoToFreeButtonsInOrderAtTheManagersPrices) {
    BattleTestWorld w;
    auto* skills = engine::GameObject::Create("Skills")->AddComponent<SkillManager>();
    FakeSkillButton* buttons[2];
    for (auto*& b : buttons) {
        auto* object = engine::GameObject::Create("SkillButton");
        b = object->AddComponent<FakeSkillButton>();
        // The buttons start switched off, so finding the first one active later proves that
        // AddSkill switched it on.
        object->SetActive(false);
        skills->skillAreaButtons.push_back(b);
    }
    skills->Initialize();
    ASSERT_TRUE(skills->_skillButtonRewardedActive) << "on without a remote configuration";

    // Currency 0 and price 100 are wrong on purpose; the button must receive the manager's own 2
    // and 15 instead.
    skills->AddSkill(SkillType::MeteorSkill, 0, 100, false, true);
    EXPECT_TRUE(buttons[0]->gameObject()->activeSelf());
    EXPECT_EQ(buttons[0]->offers, (std::vector<Offer>{{SkillType::MeteorSkill, 2, 15, false, true}}));
    // With the switch off the reward flag must arrive as false although the offer asks for it,
    // while the free flag passes through unchanged.
    skills->_skillButtonRewardedActive = false;
    skills->AddSkill(SkillType::RocketBooster, 1, 7, true, true);
    EXPECT_EQ(buttons[1]->offers, (std::vector<Offer>{{SkillType::RocketBooster, 2, 25, true, false}}));

    skills->AddSkill(SkillType::MeteorSkill, 2, 15, false, false);
    EXPECT_TRUE(w.engine.Logs().Contains("No Skill Button Available"));
    EXPECT_EQ(buttons[0]->offers.size() + buttons[1]->offers.size(), 2u) << "the third offer is lost";

    // The repeated close must not list the button twice. Closing the second button before the
    // first also shows that the queue follows closing order, not the original one.
    skills->SkillButtonClosed(buttons[1]);
    skills->SkillButtonClosed(buttons[1]);
    skills->SkillButtonClosed(buttons[0]);
    EXPECT_EQ(skills->waitingSkillButtons, (std::vector<ISkillButton*>{buttons[1], buttons[0]}));

    // A value that neither case of the switch handles has to end at the error log rather than in a
    // strike.
    skills->UseSkill(static_cast<SkillType>(7));
    EXPECT_TRUE(w.engine.Logs().Contains("Skill Type Not Found"));
}
