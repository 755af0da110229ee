/*
 * Reads the field extras from JSON and builds the turret, the pet and the skill target points as
 * scene objects. Data passes through in two steps: FromJson checks the document and fills a
 * FieldExtrasLayout, then BuildFieldExtras turns that layout into objects under one root and
 * stores their transforms and components in the controllers' fields. Bad content is therefore
 * refused before an object exists. The pointers in the returned FieldExtras refer to objects of
 * the scene tree and do not own them. The controllers still need their Initialize call after the
 * build.
 */
#include "game/battle/FieldExtrasPrefabs.h"

#include <string>

#include "base/Errors.h"
#include "engine/anim/SkeletonAnimation.h"
#include "game/battle/BattlePrefabs.h"
#include "game/battle/PetController.h"
#include "game/battle/Projectiles.h"
#include "game/battle/TurretController.h"
#include "game/framework/ContentLoader.h"
#include "game/framework/LookAt2D.h"
#include "game/framework/data/JsonRead.h"

namespace Game::Scripts::QuarryRaiders {

namespace {

using Json = nlohmann::ordered_json;

// The skeleton is required, so a missing key throws with its name. SkeletonData reads the plain
// json type while the document is an ordered_json, so the entry is converted by writing it out as
// text and parsing it again.
std::shared_ptr<const engine::SkeletonData> Skeleton(const Json& doc, const char* key) {
    auto it = doc.find(key);
    if (it == doc.end()) throw base::FormatException(std::string("The field extras have no ") + key + ".");
    return engine::SkeletonData::FromJson(nlohmann::json::parse(it->dump()));
}

// [x, y, z] rows.
std::vector<engine::Vector3> Points(const Json& doc, const char* key) {
    std::vector<engine::Vector3> points;
    ::detail::ReadRows(doc, key, points, [key](const Json& row) {
        // The row is checked before get<float> is called, so a bad row gives a FormatException
        // that quotes it and not the JSON library's own type error. Whole numbers pass; [1, 2] and
        // [1, 2, "3"] are refused.
        if (!row.is_array() || row.size() != 3 || !row[0].is_number() || !row[1].is_number() || !row[2].is_number())
            throw base::FormatException(std::string("Bad point in ") + key + ": " + row.dump());
        return engine::Vector3(row[0].get<float>(), row[1].get<float>(), row[2].get<float>());
    });
    return points;
}

}  // namespace

// Entries are read in a fixed order, so a document with several mistakes reports the first one met
// here.
FieldExtrasLayout FieldExtrasLayout::FromJson(const Json& doc) {
    FieldExtrasLayout layout;
    // Stands in for a missing "turret" or "pet" section. It has to be a named local because the
    // references below may bind to it. The contains checks are needed too, since operator[] on a
    // const document must not be given an absent key.
    const Json none = Json::object();
    const auto& turret = doc.contains("turret") ? doc["turret"] : none;
    ::detail::Read(turret, "position", layout.turretPosition);
    ::detail::Read(turret, "damage", layout.turretDamage);
    ::detail::Read(turret, "shotWaitTime", layout.turretShotWaitTime);
    layout.turretMuzzles = Points(turret, "muzzles");
    // Both skeletons are top-level entries of the document, beside the "turret" and "pet" sections
    // and not inside them, and are required even when those sections are absent.
    layout.turretSkeleton = Skeleton(doc, "turretSkeleton");
    const auto& pet = doc.contains("pet") ? doc["pet"] : none;
    ::detail::Read(pet, "position", layout.petPosition);
    ::detail::Read(pet, "mouth", layout.petMouth);
    ::detail::Read(pet, "lookTargetBody", layout.petLookTargetBody);
    ::detail::Read(pet, "lookTargetHead", layout.petLookTargetHead);
    layout.petSkeleton = Skeleton(doc, "petSkeleton");
    layout.skillTargetPoints = Points(doc, "skillTargetPoints");
    ::detail::ReadCount(doc, "skillButtons", layout.skillButtons, kMaxSkillButtons);
    return layout;
}

FieldExtrasLayout ShippedFieldExtrasLayout(const std::filesystem::path& contentDir) {
    return ::detail::ReadContentFile(contentDir / "field_extras.json",
                                     [](const Json& doc) { return FieldExtrasLayout::FromJson(doc); });
}

// The skill button count is not used here; this function builds field objects, not head-up display
// buttons.
FieldExtras BuildFieldExtras(engine::Transform* parent, const FieldExtrasLayout& layout) {
    using FightSystem::PlaceChild;
    FieldExtras extras;
    auto* root = engine::GameObject::Create("FieldExtras", parent);

    auto* turretObject = PlaceChild(root->transform(), "Turret", layout.turretPosition);
    auto* turret = extras.turret = turretObject->AddComponent<TurretController>();
    turret->damage = layout.turretDamage;
    turret->shotWaitTime = layout.turretShotWaitTime;
    turret->skeletonAnimation =
        PlaceChild(turretObject->transform(), "Skeleton")->AddComponent<engine::SkeletonAnimation>(layout.turretSkeleton);
    turret->projectileAttackNoPlayer = turretObject->AddComponent<FightSystem::ProjectileAttackNoPlayer>();
    turret->projectileAttackNoPlayer->projectileType = GameObjectPoolID::TurretProjectile;
    turret->projectileAttackNoPlayer->shotAudio = AudioID::TurretHit;
    // The authored order becomes the firing order, as the turret takes its shot points in turn.
    // The muzzles are children of the turret, so they move with it while it lands and leaves.
    for (std::size_t i = 0; i < layout.turretMuzzles.size(); ++i)
        turret->shotPoints.push_back(
            &PlaceChild(turretObject->transform(), "Muzzle" + std::to_string(i), layout.turretMuzzles[i])->transform());
    // Switched off last, once the components and children are in place. The pet below is left
    // active by the build.
    turretObject->SetActive(false);

    // A fixed anchor for the pet. The pet is its child and moves in local coordinates, so local
    // zero means it is at its hovering place wherever the layout puts that.
    auto* hover = PlaceChild(root->transform(), "PetPlace", layout.petPosition);
    auto* petObject = PlaceChild(hover->transform(), "Pet1");
    auto* pet = extras.pet = petObject->AddComponent<Pet::PetController>();
    pet->skeletonAnimation =
        PlaceChild(petObject->transform(), "Skeleton")->AddComponent<engine::SkeletonAnimation>(layout.petSkeleton);
    pet->projectileAttackNoPlayer = petObject->AddComponent<FightSystem::ProjectileAttackNoPlayer>();
    pet->projectileAttackNoPlayer->projectileType = GameObjectPoolID::Pet1Projectile;
    // The mouth hangs from the pet and travels with it, while the two default look targets below
    // hang from the anchor and stay put when the pet moves.
    pet->shotPoint = &PlaceChild(petObject->transform(), "Mouth", layout.petMouth)->transform();
    pet->defaultLookTargetBody = &PlaceChild(hover->transform(), "LookTargetBody", layout.petLookTargetBody)->transform();
    pet->defaultLookTargetHead = &PlaceChild(hover->transform(), "LookTargetHead", layout.petLookTargetHead)->transform();
    pet->lookAt2DBody = PlaceChild(petObject->transform(), "Body")->AddComponent<LookAt2D>();
    // The head is a child of the body, so it inherits the body's rotation. The body must be
    // assigned first because this line reads it.
    pet->lookAt2DHead = PlaceChild(pet->lookAt2DBody->transform(), "Head")->AddComponent<LookAt2D>();

    // Index i of the result is row i of the layout, which keeps the authored order for whoever
    // walks the points.
    for (std::size_t i = 0; i < layout.skillTargetPoints.size(); ++i)
        extras.skillTargetPoints.push_back(
            &PlaceChild(root->transform(), "SkillTargetPoint" + std::to_string(i), layout.skillTargetPoints[i])->transform());
    return extras;
}

}  // namespace Game::Scripts::QuarryRaiders
