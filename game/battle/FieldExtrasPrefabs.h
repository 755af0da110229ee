#pragma once
// The field extras of a level scene: the turret booster's turret, the pet and
// the target points the skills fall on, built from the authored layout
// (content/field_extras.json). The level scene hands the turret to the team
// booster manager and the target points to the skill manager.
#include <filesystem>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/anim/SkeletonData.h"

namespace Game::Scripts::QuarryRaiders {

class TurretController;
namespace Pet {
class PetController;
}

struct FieldExtrasLayout {
    engine::Vector3 turretPosition{-3.5f, 1.75f, 0};
    int turretDamage = 100;
    float turretShotWaitTime = 1.2f;
    std::vector<engine::Vector3> turretMuzzles;  // local to the turret
    // "TURRET_HIT" with one "HIT" beat per shell.
    std::shared_ptr<const engine::SkeletonData> turretSkeleton;
    engine::Vector3 petPosition{-7, 3.2f, 0};  // where the pet hovers
    engine::Vector3 petMouth;                  // local to the pet
    engine::Vector3 petLookTargetBody, petLookTargetHead;  // local to the hovering place
    // "HIT" and "IDLE".
    std::shared_ptr<const engine::SkeletonData> petSkeleton;
    std::vector<engine::Vector3> skillTargetPoints;  // in order
    int skillButtons = 2;  // skill offers the head-up display can show at once, each a button built with it

    static constexpr int kMaxSkillButtons = 100;

    // Throws base::FormatException on a malformed layout (no skeletons, bad
    // vectors, a skill button count outside 0 to kMaxSkillButtons).
    static FieldExtrasLayout FromJson(const nlohmann::ordered_json& doc);
};

// content/field_extras.json of `contentDir`.
FieldExtrasLayout ShippedFieldExtrasLayout(const std::filesystem::path& contentDir);

struct FieldExtras {
    TurretController* turret = nullptr;   // inactive until its booster starts
    Pet::PetController* pet = nullptr;
    std::vector<engine::Transform*> skillTargetPoints;
};

// Builds the extras under `parent`; nothing is started.
FieldExtras BuildFieldExtras(engine::Transform* parent, const FieldExtrasLayout& layout);

}  // namespace Game::Scripts::QuarryRaiders
