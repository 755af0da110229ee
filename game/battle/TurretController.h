#pragma once
// The turret booster on the field: it drops in with an area hit, then fires a
// volley of shells at the red enemies at a fixed rhythm (one shell per "HIT"
// beat of its firing clip, to the enemies in list order, from its muzzles in
// turn) until the team booster manager takes it away again.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/tween/Tween.h"
#include "game/battle/SkeletonTrack.h"
#include "game/framework/IInitializable.h"

namespace Game::Scripts::QuarryRaiders {

namespace FightSystem {
class CharacterManager;
class ProjectileAttackNoPlayer;
}  // namespace FightSystem
class MultiDamageManager;

class TurretController : public engine::Component, public IInitializable {
public:
    static constexpr const char* kHitAnimation = "TURRET_HIT";
    static constexpr const char* kHitEvent = "HIT";
    // The landing: everything red within this radius takes this damage.
    static constexpr float kLandingRadius = 3;
    static constexpr float kLandingDamage = 350;
    static constexpr float kCriticalChance = 50;
    static constexpr float kShellRadius = 2;
    static constexpr float kDropHeight = 4.75f;
    static constexpr float kGroundHeight = 1.75f;
    static constexpr float kLeaveHeight = 3;

    int damage = 100;
    float shotWaitTime = 1.2f;
    engine::SkeletonAnimation* skeletonAnimation = nullptr;
    FightSystem::ProjectileAttackNoPlayer* projectileAttackNoPlayer = nullptr;
    std::vector<engine::Transform*> shotPoints;  // muzzles, used in turn
    FightSystem::CharacterManager* _characterManager = nullptr;
    MultiDamageManager* _multiDamageManager = nullptr;
    int _shotCount = 0;
    engine::TimerHandle _shotTimer;
    engine::Tween moveTween;
    bool active = false;

    void Initialize() override;
    void ActiveTurret();
    void DeActiveTurret();
    void CheckEnemy();
    void ShotEnemy();
    void PlayAnimation(const std::string& animationName, bool loop, std::function<void()> callback = {});

    // The animation entry now playing (null before the first clip).
    const std::shared_ptr<engine::TrackEntry>& CurrentTrackEntry() const { return _track.CurrentEntry(); }

private:
    void Landed();
    engine::Vector3 Muzzle() const;

    SkeletonTrack _track;
    SkeletonEventHandler _animationEvents;
    mutable bool _reportedNoMuzzles = false;
};

}  // namespace Game::Scripts::QuarryRaiders
