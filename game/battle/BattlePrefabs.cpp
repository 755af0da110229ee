/*
 * Builds the templates of the battle's pooled objects in code and assembles the lane they fight
 * on. BattlePrefab picks a builder by pool id and returns a function that fills an empty root
 * object, so nothing is created until the template is instantiated. AddBattlePools pairs each id
 * in kBattlePools with its template, which means that list and the switch have to agree. The
 * fighters share one skeleton, rebuilt when the skins named by the loaded content change.
 * BuildBattlefield creates ground, spawn points, managers and join trigger, and fills in each
 * manager's points, masks or booster records before its InitTest call or the later Initialize.
 */
#include "game/battle/BattlePrefabs.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ParticleBurst.h"
#include "engine/ui/Widgets.h"
#include "game/battle/Attacks.h"
#include "game/battle/BattleServices.h"
#include "game/battle/CharacterAnimationController.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/CharacterManager.h"
#include "game/battle/CurrencyDropObject.h"
#include "game/battle/CurrencyMagnet.h"
#include "game/battle/CharacterStateManager.h"
#include "game/battle/EnemySpawnCheck.h"
#include "game/battle/Health.h"
#include "game/battle/MeteorSkill.h"
#include "game/battle/MultiDamageManager.h"
#include "game/battle/Projectiles.h"
#include "game/battle/TeamBoosterManager.h"
#include "base/Log.h"
#include "game/framework/ContentLoader.h"
#include "game/framework/DataManager.h"
#include "game/framework/data/CharacterCardDataContainer.h"
#include "game/framework/data/EnemyThemeSkinDataContainer.h"
#include "game/framework/GameObjectPoolingManager.h"
#include "game/framework/PunchAnim.h"

namespace Game::Scripts::QuarryRaiders::FightSystem {

// The names belong to the same constants that BuildBattlefield puts on the ground objects and
// shifts into the damage masks, so a layer index is changed in the header only.
void SetUpBattleLayers() {
    engine::LayerMask::SetLayerName(kBlueTeamLayer, "BlueTeam");
    engine::LayerMask::SetLayerName(kRedTeamLayer, "RedTeam");
    engine::LayerMask::SetLayerName(kGroundLayer, "Ground");
}

namespace {

// Every skin the loaded content gives a fighter: the player's cards with their
// evolve stages, and the enemies' theme skins. "default" comes first, as the
// skeleton always has it.
std::vector<std::string> AuthoredFighterSkins() {
    std::vector<std::string> skins = engine::SkeletonData().skins;
    auto add = [&](const std::string& skin) {
        // Empty names are dropped and a repeated skin keeps its first position. The resulting
        // order matters, because FighterSkeleton compares whole lists element by element.
        if (!skin.empty() && std::find(skins.begin(), skins.end(), skin) == skins.end()) skins.push_back(skin);
    };
    const DataManager* data = detail::Data();
    // Either container may be absent: its skins are then left out, and without a data manager only
    // the skeleton's built-in skins remain.
    if (data && data->characterCardDataContainer)
        for (const auto& card : data->characterCardDataContainer->characterCardData) {
            add(card.characterSkinName);
            for (const auto& skin : card.characterSkins) add(skin);
        }
    if (data && data->enemyThemeSkinDataContainer)
        for (const auto& row : data->enemyThemeSkinDataContainer->enemyThemeSkinData)
            for (const auto& skin : row.themeSkinTypeNames) add(skin);
    return skins;
}

}  // namespace

// The skin list is gathered anew on every call and compared with the cached skeleton's, so a
// content change is noticed without any explicit reset. The same skins in a different order also
// count as a change.
std::shared_ptr<const engine::SkeletonData> FighterSkeleton() {
    // Shared by every fighter made while the content stays the same; content
    // with other skins (another folder, a test's own rows) gets its own.
    static std::shared_ptr<const engine::SkeletonData> shared;
    auto skins = AuthoredFighterSkins();
    if (shared && shared->skins == skins) return shared;
    // A new object is filled instead of editing the shared one, since fighters made earlier may
    // still use that one with their own skins. It becomes const once stored in the cache.
    auto d = std::make_shared<engine::SkeletonData>();
    d->name = "Fighter";
    d->skins = std::move(skins);
    d->AddAnimation({"idle", 1.0f, true, {}});
    d->AddAnimation({"walk", 0.8f, true, {}});
    // The beat has to lie within its clip: HIT at 0.25 of 0.6 here, and MINE at 0.45 of 0.8 below.
    d->AddAnimation({"attack", 0.6f, false, {{"HIT", 0.25f}}});
    d->AddAnimation({"die", 0.5f, false, {}});
    d->AddAnimation({"spawn", 0.5f, false, {}});
    d->AddAnimation({"mine", 0.8f, true, {{"MINE", 0.45f}}});
    shared = std::move(d);
    return shared;
}

// The position is set after parenting and is relative to the parent, so a moved root carries its
// children along.
engine::GameObject* PlaceChild(engine::Transform& parent, const std::string& name, engine::Vector3 local) {
    auto* go = engine::GameObject::Create(name, &parent);
    go->transform().localPosition(local);
    return go;
}

namespace {

engine::Transform* Child(engine::GameObject& parent, const char* name, engine::Vector3 local) {
    return &PlaceChild(parent.transform(), name, local)->transform();
}

// Names the template after its pool and makes it a member of that pool.
GameObjectPoolElement* PooledRoot(engine::GameObject& root, GameObjectPoolID id) {
    // AddBattlePools derives PoolName from the same enum name, so the template root and its pool
    // entry carry the same text.
    root.name = std::string(base::EnumName(id));
    auto* element = root.AddComponent<GameObjectPoolElement>();
    element->GameObjectPoolID = id;
    return element;
}

// Character and Attack choose the component classes at compile time, while blue and boss set team
// side and size at run time. The caller must combine them sensibly, as the switch in BattlePrefab
// does.
template <typename Character, typename Attack>
engine::Prefab FighterPrefab(GameObjectPoolID id, bool blue, bool boss) {
    // The arguments are captured by value because the template outlives this call and runs once
    // for each object made from it.
    return [id, blue, boss](engine::GameObject& root) {
        auto* element = PooledRoot(root, id);
        root.tag = blue ? "BlueTeam" : "RedTeam";
        auto* body = root.AddComponent<engine::Rigidbody>();
        body->isKinematic = true;
        body->drag = 3.0f;  // the lane's friction: throws and knock-backs die out
        auto* collider = root.AddComponent<engine::SphereCollider>();
        collider->radius = boss ? 0.6f : 0.3f;
        // Raising the centre by the radius rests the sphere on the lane at y = 0: a boss reaches
        // from 0 to 1.2, other fighters from 0 to 0.6.
        collider->center = engine::Vector3(0, collider->radius, 0);

        auto* character = root.AddComponent<Character>();
        character->boss = boss;
        // The template's own type, kept when a spawner passes None.
        CharacterType own{};
        // The pool id's name is looked up among the character types, so the BlueMelee pool gives
        // CharacterType::BlueMelee. If the name has no match, the component keeps the type it was
        // constructed with.
        if (base::TryParseEnum(base::EnumName(id), own)) character->characterType = own;
        character->gameObjectPoolElement = element;
        character->Rb = body;
        character->Collider = collider;
        character->health = root.AddComponent<Health>();
        character->health->haveHealthBar = true;

        auto* skeletonObject = engine::GameObject::Create("Skeleton", &root.transform());
        // The skeleton is fetched when the fighter is made, not when the template is, so a
        // template created before a content change still produces fighters with the new skins.
        auto* skeleton = skeletonObject->AddComponent<engine::SkeletonAnimation>(FighterSkeleton());
        character->characterAnimationController = root.AddComponent<CharacterAnimationController>();
        character->characterAnimationController->skeletonGraphic = skeleton;
        character->characterAnimationController->characterMeshRenderer = skeletonObject->AddComponent<engine::MeshRenderer>();

        character->characterAttackSystem = root.AddComponent<CharacterAttackSystem>();
        // The attack is added as its concrete class but held through the AttackBase pointer, which
        // CharacterAttackSystem checks for null before each forwarded call.
        character->characterAttackSystem->AttackBase_ = root.AddComponent<Attack>();
        character->characterStateManager = root.AddComponent<StandardCharacterStateManager>();

        float spread = boss ? 0.6f : 0.3f;
        // Front is towards the opposing side: blue spawns at low x and looks along +x, red looks
        // along -x. A blue fighter's front is therefore at 0.3, a red one's at -0.3 and a boss's
        // at -0.6. The projectile spawn point uses the same sign.
        float front = blue ? spread : -spread;
        // The order is front, back, top; code that indexes hitPoints depends on it.
        character->hitPoints = {Child(root, "HitPointFront", {front, 0, 0}), Child(root, "HitPointBack", {-front, 0, 0}),
                                Child(root, "HitPointTop", {0, 0, 0.2f})};
        character->deadParticlePosition = Child(root, "DeadParticlePosition", {0, 0.5f, 0});
        character->projectileSpawnPoint = Child(root, "ProjectileSpawnPoint", {front, 0.6f, 0});
        character->projectileHitPointTransform = Child(root, "ProjectileHitPoint", {0, 0.4f, 0});
        // Decided by the attack class, so archers of both teams get 1 and melee fighters and
        // bosses get 0.
        character->bestLookDistanceAddValue = std::is_same_v<Attack, ProjectileAttack> ? 1.0f : 0.0f;

        auto* bar = engine::GameObject::Create("HealthBar", &root.transform());
        // A boss has the larger collider, with its top at 1.2, so its bar sits at 1.6 instead of
        // 1.0 to stay above it.
        bar->transform().localPosition({0, boss ? 1.6f : 1.0f, 0});
        auto* healthBar = bar->AddComponent<HealthBar>();
        healthBar->progressBarWhiteTransform = Child(*bar, "White", {});
        healthBar->progressBarRedTransform = Child(*bar, "Red", {});
        healthBar->healthText = bar->AddComponent<engine::Text>();
        // The bar starts with zero scale, so it is not visible until something scales it up,
        // although its object stays active.
        bar->transform().localScale(engine::Vector3::zero());
        character->health->healthBar = healthBar;

        // Only blue templates get a shield bubble and a buff effect; for red ones these fields are
        // not set here, so code shared by both teams has to allow for that. Both objects start
        // inactive.
        if (blue) {
            auto* shield = engine::GameObject::Create("ShieldBubble", &root.transform());
            shield->SetActive(false);
            character->health->shieldBooster = shield;
            auto* buff = engine::GameObject::Create("BuffVfx", &root.transform());
            character->buffVfxParticleSystem = buff->AddComponent<engine::ParticleBurst>();
            buff->SetActive(false);
        }
    };
}

engine::Prefab ProjectilePrefab(GameObjectPoolID id) {
    return [id](engine::GameObject& root) {
        auto* element = PooledRoot(root, id);
        auto* projectile = root.AddComponent<Projectile::ProjectileBase>();
        projectile->poolElement = element;
        // The moving body and the two rotation markers are separate children, so the body can be
        // turned between the markers' angles without changing them.
        projectile->projectileTransform = Child(root, "Body", {});
        projectile->startRotationTransform = Child(root, "StartRotation", {});
        // The two markers mirror each other around z, 45 degrees at the start and -45 at the end,
        // which suits an arc that climbs and then falls.
        projectile->startRotationTransform->localEulerAngles({0, 0, 45});
        projectile->endRotationTransform = Child(root, "EndRotation", {});
        projectile->endRotationTransform->localEulerAngles({0, 0, -45});
        projectile->jumpTargetTransform = Child(root, "LandingAnchor", {});
        auto* trail = engine::GameObject::Create("Trail", &root.transform());
        projectile->_particleSystem = trail->AddComponent<engine::ParticleBurst>();
        // Only the turret's projectile gets this extra height; the other three pools keep the
        // component's default.
        if (id == GameObjectPoolID::TurretProjectile) projectile->heightAddValue = 3;
    };
}

engine::Prefab HitScorePrefab() {
    return [](engine::GameObject& root) {
        auto* element = PooledRoot(root, GameObjectPoolID::HitScore);
        auto* text = root.AddComponent<Hit::HitDamageTextAnimation>();
        text->poolElement = element;
        auto* label = engine::GameObject::Create("Score", &root.transform());
        text->scoreText = label->AddComponent<engine::Text>();
        text->scoreTextTransform = &label->transform();
        // Start and end are children of the number's root, so the path is relative to wherever the
        // number is placed: 0.3 sideways and 0.2 up.
        text->startPosition = Child(root, "Start", {0, 0, 0});
        text->endPosition = Child(root, "End", {0.3f, 0.2f, 0});
        text->jumpPower = 0.5f;  // world units on the lane
    };
}

// A skill's falling projectile: the meteor and the rocket differ by their skill type.
engine::Prefab SkillPrefab(GameObjectPoolID id, SkillType type) {
    return [id, type](engine::GameObject& root) {
        auto* element = PooledRoot(root, id);
        // The skill type goes in through the constructor, so the component already knows it when
        // the fields below are filled.
        auto* skill = root.AddComponent<Skill::MeteorSkill>(type);
        skill->poolElement = element;
        skill->skillImage = engine::GameObject::Create("Image", &root.transform());
        skill->skillImage->AddComponent<engine::Image>();
        // Only the image child is switched off; the root with the skill component stays active.
        skill->skillImage->SetActive(false);
    };
}

// A coin or gem: a sprite that starts hidden until it is dropped.
engine::Prefab CurrencyDropPrefab() {
    return [](engine::GameObject& root) {
        auto* element = PooledRoot(root, GameObjectPoolID::CurrencyDropObject);
        auto* drop = root.AddComponent<CurrencyDrop::CurrencyDropObject>();
        drop->gameObjectPoolElement = element;
        drop->spriteRenderer = root.AddComponent<engine::SpriteRenderer>();
        // The renderer is disabled rather than the object, so the drop component remains on an
        // active object while nothing is drawn.
        drop->spriteRenderer->enabled(false);
    };
}

// The collector: the pile's icon with the running sum beside it.
engine::Prefab CurrencyMagnetPrefab() {
    return [](engine::GameObject& root) {
        auto* element = PooledRoot(root, GameObjectPoolID::CurrencyMagnet);
        auto* magnet = root.AddComponent<CurrencyDrop::CurrencyMagnet>();
        magnet->gameObjectPoolElement = element;
        magnet->punchAnim = root.AddComponent<PunchAnim>();
        auto* icon = engine::GameObject::Create("Icon", &root.transform());
        magnet->currencySprite = icon->AddComponent<engine::SpriteRenderer>();
        auto* label = engine::GameObject::Create("Sum", &root.transform());
        label->transform().localPosition({0.6f, 0, 0});
        magnet->currencyText = label->AddComponent<engine::Text>();
    };
}

// Each id here needs a case in BattlePrefab, otherwise AddBattlePools would register a pool with
// an empty template. The order sets only the order in which pools are added.
constexpr GameObjectPoolID kBattlePools[] = {
    GameObjectPoolID::ArrowProjectile, GameObjectPoolID::WizardProjectile, GameObjectPoolID::HitScore,
    GameObjectPoolID::BlueMelee,       GameObjectPoolID::BlueArcher,       GameObjectPoolID::RedMelee,
    GameObjectPoolID::RedArcher,       GameObjectPoolID::RedBoss1,         GameObjectPoolID::TurretProjectile,
    GameObjectPoolID::RedBoss2,        GameObjectPoolID::RedBoss3,         GameObjectPoolID::RedBoss4,
    GameObjectPoolID::Pet1Projectile,  GameObjectPoolID::CurrencyDropObject, GameObjectPoolID::CurrencyMagnet,
    GameObjectPoolID::MeteorSkill,     GameObjectPoolID::RocketBooster};

}  // namespace

engine::Prefab BattlePrefab(GameObjectPoolID id) {
    switch (id) {
        case GameObjectPoolID::BlueMelee: return FighterPrefab<PlayerCharacterMelee, MeleeAttack>(id, true, false);
        case GameObjectPoolID::BlueArcher: return FighterPrefab<PlayerCharacterArcher, ProjectileAttack>(id, true, false);
        case GameObjectPoolID::RedMelee: return FighterPrefab<EnemyCharacterMelee, MeleeAttack>(id, false, false);
        case GameObjectPoolID::RedArcher: return FighterPrefab<EnemyCharacterArcher, ProjectileAttack>(id, false, false);
        // All four bosses share one character class and one attack; the templates differ by the
        // pool id, which sets the name, the pool membership and the parsed character type.
        case GameObjectPoolID::RedBoss1:
        case GameObjectPoolID::RedBoss2:
        case GameObjectPoolID::RedBoss3:
        case GameObjectPoolID::RedBoss4: return FighterPrefab<EnemyCharacterBoss1, Boss1Attack>(id, false, true);
        case GameObjectPoolID::ArrowProjectile:
        case GameObjectPoolID::WizardProjectile:
        case GameObjectPoolID::TurretProjectile:
        case GameObjectPoolID::Pet1Projectile: return ProjectilePrefab(id);
        case GameObjectPoolID::HitScore: return HitScorePrefab();
        case GameObjectPoolID::MeteorSkill: return SkillPrefab(id, SkillType::MeteorSkill);
        case GameObjectPoolID::RocketBooster: return SkillPrefab(id, SkillType::RocketBooster);
        case GameObjectPoolID::CurrencyDropObject: return CurrencyDropPrefab();
        case GameObjectPoolID::CurrencyMagnet: return CurrencyMagnetPrefab();
        // An id outside the battle gives an empty template, which a caller has to check for before
        // instantiating.
        default: return {};
    }
}

std::span<const GameObjectPoolID> BattlePools() { return kBattlePools; }

// Appends to the table without looking for existing entries, so calling it twice on the same table
// lists every battle pool twice.
void AddBattlePools(ScriptableGameObjectPooling& pooling, int size) {
    for (auto id : kBattlePools) {
        GameObjectPoolObjectInfo info;
        info.PoolName = std::string(base::EnumName(id));
        info.Prefab = BattlePrefab(id);
        info.GameObjectPoolSize = size;
        info.goBackToPoolDisable = false;
        pooling.GameObjectObjectPools.push_back(std::move(info));
    }
}

LaneLayout ShippedLaneLayout(const std::filesystem::path& contentDir) {
    LaneLayout layout;
    // Only the path is composed here. Whether the file exists is checked in BuildBattlefield,
    // which logs an error if it does not.
    layout.teamBoostersFile = contentDir / "team_boosters.json";
    return layout;
}

Battlefield BuildBattlefield(engine::Transform* parent, const LaneLayout& layout) {
    SetUpBattleLayers();
    Battlefield field;
    field.root = engine::GameObject::Create("Battlefield", parent);
    auto& root = *field.root;

    auto* ground = engine::GameObject::Create("Ground", &root.transform());
    ground->layer = kGroundLayer;
    auto* box = ground->AddComponent<engine::BoxCollider>();
    box->size = engine::Vector3(60, 1, 20);
    // With a height of 1 and its centre at -0.5, the top face lies at y = 0, where the spawn
    // points are. The box covers x from -30 to 30, well past the default walk-off points at 10 and
    // -10.
    box->center = engine::Vector3(0, -0.5f, 0);

    auto* managers = engine::GameObject::Create("BattleManagers", &root.transform());
    auto* cm = managers->AddComponent<CharacterManager>();
    cm->blueTeamOutSidePoint = Child(root, "BlueTeamOutSidePoint", {layout.blueOutSideX, 0, 0});
    cm->redTeamOutSidePoint = Child(root, "RedTeamOutSidePoint", {layout.redOutSideX, 0, 0});
    cm->playerSpawnStartPoint = Child(root, "PlayerSpawnStartPoint", {layout.blueSpawnX, 0, 0});
    cm->enemySpawnStartPoint = Child(root, "EnemySpawnStartPoint", {layout.redSpawnX, 0, 0});
    for (int i = 0; i < layout.spawnPointsPerSide; ++i) {
        // Points are spread in steps of 0.25 from the lane's middle line, so the default three lie
        // at z = 0, 0.25 and 0.5. Both sides get the same number.
        float z = 0.25f * static_cast<float>(i);
        cm->playerSpawnPoints.push_back(Child(root, "PlayerSpawnPoint", {layout.blueSpawnX, 0, z}));
        cm->enemySpawnPoints.push_back(Child(root, "EnemySpawnPoint", {layout.redSpawnX, 0, z}));
    }
    // Called once all points are assigned, so the manager is complete by the time it becomes
    // reachable through its static instance.
    cm->InitTest();
    field.characterManager = cm;

    field.teamBoosterManager = managers->AddComponent<TeamBoosterManager>();
    // Like every table: a missing file is logged and leaves the defaults, a
    // broken one fails the build naming the file.
    if (!layout.teamBoostersFile.empty() && !std::filesystem::exists(layout.teamBoostersFile)) {
        // An empty path is a deliberate choice of the defaults and stays silent; only a path that
        // was given but does not exist is logged.
        base::LogError("[Battlefield] Missing content file, team booster defaults used: " + layout.teamBoostersFile.string());
    } else if (!layout.teamBoostersFile.empty()) {
        ::detail::ReadContentFile(layout.teamBoostersFile, [&](const nlohmann::ordered_json& doc) {
            // Each team's record is optional on its own: if its key is absent, that team keeps the
            // defaults while the other is still read.
            if (auto it = doc.find("blueTeamBoosterData"); it != doc.end())
                field.teamBoosterManager->blueTeamBoosterData = TeamBoosterData::FromJson(*it);
            if (auto it = doc.find("redTeamBoosterData"); it != doc.end())
                field.teamBoosterManager->redTeamBoosterData = TeamBoosterData::FromJson(*it);
        });
    }
    field.teamBoosterManager->InitTest();
    field.projectileManager = managers->AddComponent<ProjectileManager>();
    field.projectileManager->InitTest();
    field.multiDamageManager = managers->AddComponent<MultiDamageManager>();
    // These are bit masks, not layer indices: layer 8 becomes 256 and layer 9 becomes 512.
    field.multiDamageManager->blueTeamLayer = 1 << kBlueTeamLayer;
    field.multiDamageManager->redTeamLayer = 1 << kRedTeamLayer;
    field.multiDamageManager->InitTest();

    field.enemySpawnCheck = engine::GameObject::Create("EnemySpawnCheck", &root.transform());
    field.enemySpawnCheck->layer = kGroundLayer;
    // By default the trigger is centred at x = 6 and is 0.5 thick, so it spans 5.75 to 6.25. Red
    // fighters spawn at 8 and must pass through it on their way to the blue side, so a changed
    // layout should keep it between the two spawns.
    field.enemySpawnCheck->transform().position({layout.joinTriggerX, 0, 0});
    auto* trigger = field.enemySpawnCheck->AddComponent<engine::BoxCollider>();
    trigger->isTrigger = true;
    // Tall and deep enough to span the ground's whole z range of -10 to 10, so a fighter cannot
    // walk around it.
    trigger->size = engine::Vector3(0.5f, 20, 20);
    field.enemySpawnCheck->AddComponent<EnemySpawnCheck>();
    return field;
}

}  // namespace Game::Scripts::QuarryRaiders::FightSystem
