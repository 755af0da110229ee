/*
 * Carries a hit from the critical roll to the death report, and animates the bar and the number
 * that show it. Initialize binds a character, ResetAction scales and refills its health, and
 * TakeDamage lowers it, then updates the bar, the number and finally the death. Each of these
 * three follows its write to currentHealth with NoteHealthToCharacter, so the character's
 * _aliveHealth pointer keeps up with the value. The bar and the number can be triggered again in
 * mid-animation, so both kill their old tweens before starting new ones.
 */
#include "game/battle/Health.h"

#include <algorithm>
#include <cmath>

#include "engine/Preferences.h"
#include "engine/Prefetch.h"
#include "engine/Random.h"
#include "engine/ui/Widgets.h"
#include "game/battle/BattleServices.h"
#include "game/battle/CharacterAnimationController.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/TeamBoosterManager.h"
#include "game/framework/GameObjectPoolingManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/PunchAnim.h"

namespace Game::Scripts::QuarryRaiders::FightSystem {

namespace {
Teams Opposite(Teams team) { return team == Teams::Blue ? Teams::Red : Teams::Blue; }
// A missing character counts as Red, so callers need no null check of their own.
Teams SideOf(const CharacterBase* c) { return c && c->team() == Teams::Blue ? Teams::Blue : Teams::Red; }
}  // namespace

// The pointer is cleared only while it still names this health, because another health may have
// registered with the same character since.
Health::~Health() {
    if (auto* told = _toldCharacter.Get(); told && told->_aliveHealth == this) told->_aliveHealth = nullptr;
}

void Health::Initialize(CharacterBase* characterBase) {
    // The old character has to be released before _characterBase changes, or it would go on
    // answering from a health that now belongs to someone else.
    if (auto* told = _toldCharacter.Get(); told && told != characterBase && told->_aliveHealth == this)
        told->_aliveHealth = nullptr;
    _characterBase = characterBase;
    if (characterBase && characterBase->characterInformation) {
        // This is the unscaled base value; ResetAction replaces it with the upgraded one.
        maxHealth = characterBase->characterInformation->maxHealth;
        currentHealth = maxHealth;
    }
    NoteHealthToCharacter();
}

// Above zero this health registers itself with the character. At zero it withdraws, but only its
// own entry, so an empty health cannot wipe out the registration of another one.
void Health::NoteHealthToCharacter() {
    auto* c = _characterBase;
    if (!c) return;
    if (_toldCharacter.Get() != c) _toldCharacter = c;
    if (currentHealth > 0)
        c->_aliveHealth = this;
    else if (c->_aliveHealth == this)
        c->_aliveHealth = nullptr;
}

void Health::ResetAction() {
    ShieldActiveChange(false);
    if (healthBar) healthBar->ResetHealthBar();
    if (_characterBase && _characterBase->characterInformation) {
        const auto& d = TeamBoosterManager::DataFor(SideOf(_characterBase));
        const auto* u = _characterBase->characterUpgradeData;
        // The upgrade and the team's flat bonus are added before the multiplier. With base 100,
        // level 2 at 5 a level, bonus 10 and multiplier 1.5, the result is 1.5 x (100 + 10 + 10) =
        // 180.
        int upgrade = u ? u->GetUpgradeLevel() * u->healthAddAmount : 0;
        maxHealth = d.healthMultiplier *
                    (_characterBase->characterInformation->maxHealth + static_cast<float>(upgrade + d.healthAddValue));
        if (_characterBase->boss) {
            int level = engine::PlayerPrefs::GetInt(PrefKeys::kLevel, 0);
            // Added after the multiplier, so the team value does not scale it: level 12 adds
            // nothing, level 14 adds 10000.
            if (level >= 12) maxHealth += static_cast<float>(level - 12) * 5000.0f;
        }
    }
    currentHealth = maxHealth;
    NoteHealthToCharacter();
    UpdateHealthText();
}

void Health::ShieldActiveChange(bool status) {
    // Only switching on is refused for a fighter that is dead, inactive or unbound. Switching off
    // goes through in every state, which ResetAction needs when it clears the shield of a dead
    // fighter before refilling it.
    if (status && (currentHealth <= 0 || !_characterBase || _characterBase->die || !_characterBase->active)) return;
    shieldActive = status;
    if (shieldBooster) {
        shieldBooster->SetActive(status);
        if (shieldBoosterPunch) shieldBoosterPunch->Punch();
    }
}

// The chance comes from the opposing team, since that is the side dealing the blow. The comparison
// is strict: a sum of 0 fails even on a roll of 0, and a sum of 30 succeeds on rolls 0 to 29.
bool Health::CheckCriticalHit(float criticAddValue) const {
    const auto& o = TeamBoosterManager::DataFor(Opposite(SideOf(_characterBase)));
    int r = engine::Random::Range(0, 100);
    return static_cast<float>(o.criticalPercent + o.criticalAddValue) + criticAddValue > static_cast<float>(r);
}

void Health::TakeDamage(float damage, float criticAddValue) {
    if (currentHealth <= 0 || !_characterBase || _characterBase->die || !_characterBase->active) return;
    bool critical = CheckCriticalHit(criticAddValue);
    if (critical) damage *= 2;
    // Multiplies on top of the critical doubling: 10 damage, critical, at 1.5 becomes 30.
    if (_characterBase->boss) damage *= TeamBoosterManager::DataFor(Teams::Blue).bossDamageMultiplier;
    // A shielded hit goes on with 0 instead of returning, so listeners, the bar and the number
    // still react to it.
    float applied = shieldActive ? 0.0f : damage;
    // The clamp limits the health, not the reported damage: with 30 left and 100 applied, health
    // stops at 0 while OnTakeDamage and the number get 100.
    currentHealth = std::max(0.0f, currentHealth - applied);
    NoteHealthToCharacter();
    if (OnTakeDamage) OnTakeDamage(applied);
    if (haveHealthBar && healthBar) healthBar->SetProgressBar(HealthPercent());
    PlayEfect(applied, critical);
    // Comes last so that the killing blow shows its number first and Die can turn the bar that
    // SetProgressBar has just opened back towards zero.
    if (currentHealth <= 0) Die();
}

void Health::PlayEfect(float damage, bool criticalHit) {
    if (hitMaterialEffect && _characterBase && _characterBase->characterAnimationController)
        _characterBase->characterAnimationController->PlayHitAnimation();
    if (auto* go = detail::TakeFromPool(GameObjectPoolID::HitScore)) {
        if (auto* text = go->GetComponent<Hit::HitDamageTextAnimation>()) {
            auto where = _characterBase && _characterBase->deadParticlePosition
                             ? _characterBase->deadParticlePosition->position()
                             : transform().position();
            // The cast drops the fraction, so a hit of 0.6 arrives as 0 and is shown as a miss
            // although the health fell.
            text->PlayAnimation(static_cast<int>(damage), where, criticalHit);
        }
    }
    UpdateHealthText();
}

void Health::Die() {
    if (OnDie) OnDie();
    if (haveHealthBar && healthBar) healthBar->ChangeBarScale(true);
}

// Truncates like the damage number: 0.4 health reads 0 while the fighter is still alive.
void Health::UpdateHealthText() {
    if (healthBar && healthBar->healthText)
        healthBar->healthText->text = std::to_string(static_cast<long long>(std::trunc(currentHealth)));
}

// --- HealthBar -------------------------------------------------------------

namespace {
// Each step reads the scale again and replaces only x, leaving y and z as they are.
engine::Tween ScaleX(engine::Transform* t, float to, float duration) {
    return engine::Tweens::To([t] { return t->localScale().x; },
                              [t](float x) {
                                  auto s = t->localScale();
                                  s.x = x;
                                  t->localScale(s);
                              },
                              to, duration);
}
}  // namespace

void HealthBar::SetProgressBar(float progress) {
    // Without this, the timer of an earlier hit would close the bar too soon: after hits at 0 s
    // and 1 s it has to close at 2.5 s, not at 1.5 s.
    closeTimer.Dispose();
    if (healthBarTweenWhite) healthBarTweenWhite.Kill();
    if (healthBarTweenRed) healthBarTweenRed.Kill();
    if (progressBarWhiteTransform)
        healthBarTweenWhite =
            ScaleX(progressBarWhiteTransform, progress, 0.1f).SetDelay(0.1f).SetEase(engine::Ease::OutCubic);
    if (progressBarRedTransform)
        healthBarTweenRed = ScaleX(progressBarRedTransform, progress, 0.1f).SetEase(engine::Ease::OutCubic);
    // Only the first hit opens the bar; later ones would restart the growth, so they just move the
    // closing time.
    if (!isShowed) {
        isShowed = true;
        ChangeBarScale(false);
    }
    closeTimer = StartTimer(1.5f, [this] {
        isShowed = false;
        ChangeBarScale(true);
    });
}

void HealthBar::ChangeBarScale(bool zero) {
    // Opening and closing share one tween, so a reversal drops the other direction and continues
    // from the scale reached so far.
    if (scaleTween) scaleTween.Kill();
    auto* t = &transform();
    float to = zero ? 0.0f : originalScale;
    scaleTween = engine::Tweens::To([t] { return t->localScale(); }, [t](engine::Vector3 v) { t->localScale(v); },
                                    engine::Vector3(to, to, to), 0.2f)
                     .SetEase(engine::Ease::InCubic);
}

// Jumps straight to full strips and a hidden bar. The timer and tweens go first, as a live one
// would overwrite these scales on a later step.
void HealthBar::ResetHealthBar() {
    closeTimer.Dispose();
    if (healthBarTweenWhite) healthBarTweenWhite.Kill();
    if (healthBarTweenRed) healthBarTweenRed.Kill();
    if (scaleTween) scaleTween.Kill();
    if (progressBarWhiteTransform) progressBarWhiteTransform->localScale(engine::Vector3::one());
    if (progressBarRedTransform) progressBarRedTransform->localScale(engine::Vector3::one());
    transform().localScale(engine::Vector3::zero());
    isShowed = false;
}

// --- HitDamageTextAnimation ----------------------------------------------

namespace Hit {

void HitDamageTextAnimation::PlayAnimation(int damage, engine::Vector3 worldPosition, bool criticalHit) {
    if (scoreText) scoreText->color = criticalHit ? criticalColor : standardColor;
    // The move must precede the jump setup, which stores world positions once and would not notice
    // a later move.
    transform().position(worldPosition);
    PlayAnimation(damage);
}

void HitDamageTextAnimation::PlayAnimation(int damage) {
    // Kills the old flight before its path fields are overwritten and before its completion could
    // return this object to the pool in mid-flight.
    ResetAction();
    gameObject()->SetActive(true);
    if (scoreText) {
        if (damage == 0) {
            scoreText->text = "MISS";
            scoreText->color = missColor;
        } else {
            scoreText->text = std::to_string(damage);
        }
        auto c = scoreText->color;
        // The previous flight faded the label out, so a reused one needs its alpha back.
        c.a = 1;
        scoreText->color = c;
    }
    auto* t = scoreTextTransform ? scoreTextTransform : &transform();
    if (startPosition) t->position(startPosition->position());
    _jumpTransform = t;
    _jumpParent = t->parent();
    _jumpFrom = t->position();
    // Without an end point the label rises and falls on the spot.
    _jumpTo = endPosition ? endPosition->position() : _jumpFrom;
    _jumpPower = jumpPower;
    // One jump: linear travel with a parabolic lift of `jumpPower` at the middle.
    auto jump = engine::Tweens::Virtual(0, 1, jumpDuration,
                                        [this](float k) {
                                            // Setting a world position reads the label and then
                                            // its parent, each a miss of its own in a frame of
                                            // hundreds of pop-ups: ask for both at once. Only a
                                            // hint that never faults, so a parent changed or gone since costs nothing.
                                            engine::PrefetchLines(_jumpTransform, 2 * engine::kCacheLine);
                                            if (_jumpParent) engine::PrefetchLines(_jumpParent, 2 * engine::kCacheLine);
                                            auto p = _jumpFrom + (_jumpTo - _jumpFrom) * k;
                                            // The factor 4 brings the peak of k(1 - k), 0.25 at k
                                            // = 0.5, up to exactly one jumpPower; at k = 0.25 the
                                            // lift is 0.75 of it.
                                            p.y += _jumpPower * 4 * k * (1 - k);
                                            _jumpTransform->position(p);
                                        })
                    .SetEase(engine::Ease::OutQuad);
    _sequence = engine::Tweens::CreateSequence();
    _sequence.Append(jump);
    if (scoreText) {
        auto* text = scoreText;
        // With the default durations the fade ends at 0.55 s, inside the 0.6 s jump, so the jump
        // sets the sequence's length.
        _sequence.Insert(0.25f, engine::Tweens::To([text] { return text->color.a; },
                                                   [text](float a) {
                                                       auto c = text->color;
                                                       c.a = a;
                                                       text->color = c;
                                                   },
                                                   0.0f, fadeDuration));
    }
    // A weak reference, because the label may be destroyed before the sequence completes.
    engine::Ref<HitDamageTextAnimation> self(this);
    _sequence.OnComplete([self] {
        if (self && self->poolElement) self->poolElement->GoBackToPool(0);
    });
}

void HitDamageTextAnimation::ResetAction() {
    if (_sequence) _sequence.Kill();
}

}  // namespace Hit
}  // namespace Game::Scripts::QuarryRaiders::FightSystem
