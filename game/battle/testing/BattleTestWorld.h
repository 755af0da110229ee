/*
 * Builds a small battle in which tests can spawn fighters, step frames and look back at the events
 * raised. Fixture tables supply simple, round character values, and the world's constructor wires
 * them into a registry before it builds the lane. Chosen bus events are recorded from then on, in
 * the order they are raised. Tests that need to change something before the lane's managers
 * initialize can leave that step out and do it themselves.
 */
#pragma once
// Test support: one engine world with the manager-scene pieces the battle uses
// (bus, data tables, pools) and a lane with its managers. The registry is
// installed by hand, without running the game's start-up.
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/physics/Physics.h"
#include "game/battle/BattlePrefabs.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/CharacterManager.h"
#include "game/battle/Health.h"
#include "game/battle/TeamBoosterManager.h"
#include "game/framework/DataManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/GameObjectPoolingManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/ParticlePoolingManager.h"
#include "game/framework/data/CharacterInformationDataContainer.h"
#include "game/framework/data/CharacterUpgradeDataContainer.h"
#include "game/framework/data/ThemeDataContainer.h"

namespace Game::Scripts::QuarryRaiders::FightSystem::fixtures {

namespace FS = Game::Scripts::QuarryRaiders::FightSystem;
using FS::CharacterType;
using FS::Teams;

// Base row for the fixture characters; callers copy it and change just what sets their type apart.
inline CharacterInformation Row(CharacterType type, Teams team, GameObjectPoolID pool) {
    CharacterInformation r;
    r.characterType = type;
    r.team = team;
    r.poolID = pool;
    r.maxHealth = 100;
    r.attackDamage = 10;
    r.attackRange = 0.5f;
    r.attackSpeed = 0.5f;
    r.attackAnimationWaitTime = 0.25f;
    r.moveSpeed = 2.0f;
    r.baseCriticalPercent = 0;  // no critical hits unless a test asks for them
    r.idleAnimation = "idle";
    r.walkAnimation = "walk";
    r.attackAnimation = "attack";
    r.dieAnimation = "die";
    // The death effect follows the team, so it needs no change in the derived rows.
    r.dieParticlePoolID = team == Teams::Blue ? ParticlePoolID::PlayerDieFx : ParticlePoolID::EnemyDieFx;
    return r;
}

inline std::shared_ptr<CharacterInformationDataContainer> FixtureCharacters() {
    auto c = std::make_shared<CharacterInformationDataContainer>();
    c->playerCharacterInformation.push_back(Row(CharacterType::BlueMelee, Teams::Blue, GameObjectPoolID::BlueMelee));
    auto archer = Row(CharacterType::BlueArcher, Teams::Blue, GameObjectPoolID::BlueArcher);
    // An archer differs from the base row in three fields: it isn't melee, it has a projectile,
    // and it reaches 4 instead of 0.5.
    archer.meleeCharacter = false;
    archer.projectileType = GameObjectPoolID::ArrowProjectile;
    archer.attackRange = 4;
    c->playerCharacterInformation.push_back(archer);
    c->enemyCharacterInformation.push_back(Row(CharacterType::RedMelee, Teams::Red, GameObjectPoolID::RedMelee));
    // A second enemy type drawing on the same pool as the first, so the type can't be told from
    // the pool ID alone.
    c->enemyCharacterInformation.push_back(Row(CharacterType::RedMelee2, Teams::Red, GameObjectPoolID::RedMelee));
    auto redArcher = Row(CharacterType::RedArcher, Teams::Red, GameObjectPoolID::RedArcher);
    redArcher.meleeCharacter = false;
    redArcher.projectileType = GameObjectPoolID::ArrowProjectile;
    redArcher.attackRange = 4;
    c->enemyCharacterInformation.push_back(redArcher);
    // Each boss has its own pool; health is ten times the base row's and reach is doubled to 1.0.
    for (auto [type, pool] : {std::pair{CharacterType::RedBoss1, GameObjectPoolID::RedBoss1},
                              std::pair{CharacterType::RedBoss2, GameObjectPoolID::RedBoss2},
                              std::pair{CharacterType::RedBoss3, GameObjectPoolID::RedBoss3},
                              std::pair{CharacterType::RedBoss4, GameObjectPoolID::RedBoss4}}) {
        auto boss = Row(type, Teams::Red, pool);
        boss.maxHealth = 1000;
        boss.attackRange = 1.0f;
        c->enemyCharacterInformation.push_back(boss);
    }
    return c;
}

inline std::shared_ptr<CharacterUpgradeDataContainer> FixtureUpgrades() {
    auto c = std::make_shared<CharacterUpgradeDataContainer>();
    CharacterUpgradeData blue;
    blue.characterType = CharacterType::BlueMelee;
    // Three purchase prices for the one blue type that has an upgrade row here; the blue archer
    // has none.
    blue.purchaseValues = {10, 20, 30};
    c->characterUpgradeData.push_back(blue);
    c->baseUpgradeDataForEnemy.characterType = CharacterType::None;
    return c;
}

inline std::shared_ptr<ThemeDataContainer> FixtureThemes() {
    auto c = std::make_shared<ThemeDataContainer>();
    // Theme value, index and list position agree, so a test may use one number for all three.
    for (int i = 0; i < 4; ++i) {
        ThemeData t;
        t.theme = static_cast<FS::Theme>(i);
        t.themeIndex = i;
        t.themeChangeLevel = 5;
        c->themes.push_back(t);
    }
    return c;
}

struct RecordedEvent {
    EventTypes type;
    // Holding the argument pointer keeps the arguments available for checks after the raise has
    // ended.
    EventArgsPtr args;
};

class BattleTestWorld {
public:
    // Declared first, so it exists before the constructor body creates objects and is destroyed
    // after the other members.
    engine::Engine engine;
    engine::GameObject* registryObject = nullptr;
    MainManager* main = nullptr;
    DataManager* data = nullptr;
    GameObjectPoolingManager* pools = nullptr;
    ParticlePoolingManager* particles = nullptr;
    FS::Battlefield field;
    std::vector<RecordedEvent> events;

    // With startManagers false the lane is built but its two managers stay uninitialized. The pool
    // size is passed on to the battle pools.
    explicit BattleTestWorld(bool startManagers = true, int poolSize = 2) {
        registryObject = engine::GameObject::Create("Registry");
        registryObject->SetActive(false);  // the registry's own start-up never runs here
        main = registryObject->AddComponent<MainManager>();
        MainManager::Instance = main;
        // The bus comes early because the recorders further down register on it.
        main->eventManager = std::make_shared<EventManager>();
        main->eventManager->Initialize();
        data = registryObject->AddComponent<DataManager>();
        main->dataManager = data;
        data->characterInformationDataContainer = FixtureCharacters();
        data->characterInformationDataContainer->Initialize();
        data->characterUpgradeDataContainer = FixtureUpgrades();
        data->themeDataContainer = FixtureThemes();

        auto* poolObject = engine::GameObject::Create("Pools");
        pools = poolObject->AddComponent<GameObjectPoolingManager>();
        // The pool list has to be filled before Initialize is called on the pooling manager; the
        // particle pools below follow the same order.
        pools->scriptableGameObjectPooling = std::make_shared<ScriptableGameObjectPooling>();
        FS::AddBattlePools(*pools->scriptableGameObjectPooling, poolSize);
        pools->Initialize();
        main->GameObjectPoolingManager = pools;
        particles = poolObject->AddComponent<ParticlePoolingManager>();
        particles->scriptableParticlePooling = std::make_shared<ScriptableParticlePooling>();
        // Goes through the whole enum, so a newly added particle ID gets a pool here without a
        // change to this loop.
        for (std::size_t i = 0; i < base::EnumCount<ParticlePoolID>(); ++i) {
            ParticlePoolObjectInfo info;
            info.PoolName = std::string(base::EnumName(static_cast<ParticlePoolID>(i)));
            info.Particle = [](engine::GameObject& root) { root.name = "Particle"; };
            info.ParticlePoolSize = 1;
            particles->scriptableParticlePooling->ParticleObjectPools.push_back(std::move(info));
        }
        particles->Initialize();
        main->particlePoolingManager = particles;

        // Events of other types are not recorded, and asking for them gives an empty list. A test
        // that needs another type has to add it here.
        for (auto type : {EventTypes::CharacterSpawn, EventTypes::CharacterDie, EventTypes::PlayerHealthReduceRequest,
                          EventTypes::CurrencyEarned, EventTypes::PunchCamera, EventTypes::PunchCameraBig,
                          EventTypes::PlayerBoosterActived, EventTypes::PlayerBoosterDeActived,
                          EventTypes::BoosterValueUpdate, EventTypes::RemoteConfigGameConfigFelched}) {
            // The handler captures this, so the world must stay at one address and not be copied
            // or moved. The type is captured by value because the loop variable is gone when the
            // event arrives.
            _recorders.push_back(EventHandler::Function([this, type](const EventArgsPtr& a) { events.push_back({type, a}); }));
            main->eventManager->Register(type, _recorders.back(), false);
        }

        // Built after the recorders are registered, so listed events raised while the lane is
        // built or its managers initialize are caught too.
        field = FS::BuildBattlefield();
        if (startManagers) {
            field.teamBoosterManager->Initialize();
            field.characterManager->Initialize();
        }
    }

    // Clears the global pointer before the members are destroyed, so neither the teardown nor the
    // next test can reach a registry that is gone.
    ~BattleTestWorld() { MainManager::Instance = nullptr; }

    // Returns a copy in the order of the raises, so a test can hold it while later events are
    // added.
    std::vector<RecordedEvent> Events(EventTypes type) const {
        std::vector<RecordedEvent> out;
        for (const auto& e : events)
            if (e.type == type) out.push_back(e);
        return out;
    }

    FS::CharacterManager& manager() { return *field.characterManager; }

    // A fighter standing at `at` that does not walk; a red one has joined the fight.
    FS::CharacterBase* PlaceStill(CharacterType type, engine::Vector3 at) {
        // Only these two types spawn as blue; any other type is sent to the enemy spawn.
        const bool blue = type == CharacterType::BlueMelee || type == CharacterType::BlueArcher;
        auto* c = blue ? manager().PlayerCharacterSpawn(type) : manager().EnemyCharacterSpawn(type);
        // Placed after the spawn, so that this position replaces the one the spawn chose. Clearing
        // both the velocity and the walking flag keeps the fighter from drifting off.
        c->transform().position(at);
        c->Rb->velocity(engine::Vector3::zero());
        c->moveToTargetActive = false;
        // A red fighter is joined by hand because, standing still, it would not walk into the
        // fight; this happens once it is in place.
        if (!blue) c->CharacterManagerSystemJoin();
        return c;
    }
    FS::TeamBoosterManager& boosters() { return *field.teamBoosterManager; }

    // Steps frames until `pred` holds; fails the test after `seconds` of game time.
    bool StepUntil(const std::function<bool()>& pred, float seconds = 20) {
        // Time is turned into frames at 60 per second, so the default of 20 s allows 1200 frames;
        // a fraction of a frame is dropped.
        return engine.StepUntil(pred, static_cast<int>(seconds * 60));
    }

private:
    // Keeps the registered handlers together for as long as the world lives.
    std::vector<EventHandler> _recorders;
};

}  // namespace Game::Scripts::QuarryRaiders::FightSystem::fixtures
