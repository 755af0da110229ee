/*
 * Drops a pooled projectile onto a point and turns its landing into area damage. SkillUse starts
 * the fall, the end of the fall calls Impact, and Impact hands the damage to MultiDamageManager
 * and starts the timer that sends the object back to its pool. The base class connects the pool's
 * return to GoToPool, which stops the tween and the timer so that neither runs on into the
 * object's next use.
 */
#include "game/battle/MeteorSkill.h"

#include "engine/Random.h"
#include "engine/tween/TransformTweens.h"
#include "game/battle/BattleServices.h"
#include "game/battle/DynamicDifficultyController.h"
#include "game/battle/MultiDamageManager.h"
#include "game/battle/TeamBoosterManager.h"
#include "game/framework/DataManager.h"
#include "game/framework/GameObjectPoolingManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/data/SkillDataContainer.h"

namespace Game::Scripts::QuarryRaiders::Skill {

using FightSystem::TeamBoosterManager;
using FightSystem::Teams;

// The flag outlives a trip to the pool, so a reused object does not connect a second handler. It
// is set even without a pool element, so poolElement must be in place before the first use.
void SkillBase::SkillUse(engine::Vector3, engine::Vector3, float, float) {
    if (initialized) return;
    initialized = true;
    if (poolElement)
        poolElement->onGoBackToPoolAction.Connect([self = engine::Ref<SkillBase>(this)] {
            if (self) self->GoToPool();
        });
}

void MeteorSkill::Awake() { TakeSkillData(); }

void MeteorSkill::TakeSkillData() {
    if (auto* data = detail::Data(); data && data->skillDataContainer)
        _skillData = data->skillDataContainer->GetSkillData(skillType);
}

void MeteorSkill::SkillUse(engine::Vector3 targetPosition, engine::Vector3 startPosition, float delay, float time) {
    SkillBase::SkillUse(targetPosition, startPosition, delay, time);
    if (!_skillData) TakeSkillData();  // pooled before the tables were loaded
    // A use that begins before the last one has ended replaces its fall and its pending return.
    moveTween.Kill();
    waitDisposable.Dispose();
    // The drift shifts just the starting x; the fall still ends on the exact target point.
    const float drift = engine::Random::Range(-kDrift, kDrift);
    transform().position(targetPosition + engine::Vector3(drift, kFallHeight, 0));
    if (skillImage) skillImage->SetActive(true);
    engine::Ref<MeteorSkill> self(this);
    moveTween = engine::DOMove(transform(), targetPosition, time)
                    .SetDelay(delay)
                    .SetEase(engine::Ease::Linear)
                    .OnComplete([self, targetPosition, time] {
                        if (self) self->Impact(targetPosition, time);
                    });
}

float MeteorSkill::StrikeDamage() const {
    const auto& blue = TeamBoosterManager::DataFor(Teams::Blue);
    float healthAdd = 0;
    if (auto* m = MainManager::Instance; m && m->dynamicDifficultyController)
        healthAdd = m->dynamicDifficultyController->enemyTeamHealthAddValue;
    const float baseMultiplier = TeamBoosterManager::Instance ? TeamBoosterManager::Instance->_baseMultiplier : 1.0f;
    const float damage = _skillData ? _skillData->damage : 0.0f;
    return blue.damageMultiplier * (damage + static_cast<float>(blue.damageAddValue)) * (1 + healthAdd) * baseMultiplier;
}

void MeteorSkill::Impact(engine::Vector3 targetPosition, float time) {
    if (skillImage) skillImage->SetActive(false);
    detail::PlayAudio(AudioID::ExplosionTest);
    if (_skillData && MultiDamageManager::Instance)
        MultiDamageManager::Instance->MultiDamageAction(_skillData->multiDamageType, targetPosition, _skillData->radius,
                                                       StrikeDamage(), Teams::Blue, kCriticalChance);
    // The wait is the fall time once more plus 0.1 s: after a 0.5 s fall the object returns 0.6 s
    // after the impact.
    waitDisposable = StartTimer(time + 0.1f, [self = engine::Ref<MeteorSkill>(this)] {
        if (self && self->poolElement) self->poolElement->GoBackToPool();
    });
}

void MeteorSkill::GoToPool() {
    moveTween.Kill();
    waitDisposable.Dispose();
}

}  // namespace Game::Scripts::QuarryRaiders::Skill
