#pragma once
// Hit points of one fighter: rolls critical hits, applies the shield, shows the
// bar and the floating damage number, and reports death to its character.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Prefetch.h"
#include "engine/tween/Tween.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/Interfaces.h"

class PunchAnim;
class GameObjectPoolElement;
namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders::FightSystem {

class HealthBar : public engine::Component {
public:
    engine::Text* healthText = nullptr;
    engine::Transform* progressBarWhiteTransform = nullptr;
    engine::Transform* progressBarRedTransform = nullptr;
    float originalScale = 1;
    engine::Tween healthBarTweenWhite, healthBarTweenRed, scaleTween;
    bool isShowed = false;
    engine::TimerHandle closeTimer;

    void SetProgressBar(float progress);
    void ChangeBarScale(bool zero);
    void ResetHealthBar();
};

// On a line boundary, with what Alive reads on one line: the targeting pass
// and fighters whose target's health is at zero ask it (the others get the
// answer from the character, see CharacterBase::HealthAlive).
class alignas(engine::kCacheLine) Health : public engine::Component, public Interface::IDamageable {
public:
    ~Health() override;

    float maxHealth = 0;
    bool hitMaterialEffect = true;
    bool haveHealthBar = false;
    bool shieldActive = false;
    CharacterBase* _characterBase = nullptr;
    // Written only by this class: each write tells the character (NoteHealthToCharacter),
    // which answers HealthAlive from its own line while the value is above zero.
    float currentHealth = 0;
    HealthBar* healthBar = nullptr;
    engine::GameObject* shieldBooster = nullptr;
    PunchAnim* shieldBoosterPunch = nullptr;
    std::function<void()> OnDie;
    std::function<void(float)> OnTakeDamage;

    float HealthPercent() const { return maxHealth > 0 ? currentHealth / maxHealth : 0.0f; }

    void Initialize(CharacterBase* characterBase) override;
    void TakeDamage(float damage, float criticAddValue) override;
    // Final and inline: the AI and the targeting pass ask it of many fighters a frame.
    bool Alive() const final {
        if (currentHealth <= 0) return false;
        if (!_characterBase) return true;
        return !_characterBase->die && _characterBase->active;
    }
    void ResetAction() override;

    void ShieldActiveChange(bool status);
    bool CheckCriticalHit(float criticAddValue) const;
    void PlayEfect(float damage, bool criticalHit);
    void Die();
    void UpdateHealthText();

private:
    // Tells the character whether this health is above zero; run after every
    // change of the value.
    void NoteHealthToCharacter();
    // The character last told, held weakly: it is told again when this health
    // moves to another character or goes, if it is still there.
    engine::Ref<CharacterBase> _toldCharacter;
};

namespace Hit {

// The floating damage number, taken from the HitScore pool for every hit.
class HitDamageTextAnimation : public engine::Component {
public:
    GameObjectPoolElement* poolElement = nullptr;
    engine::Text* scoreText = nullptr;
    engine::Transform* scoreTextTransform = nullptr;
    engine::Transform* startPosition = nullptr;
    engine::Transform* endPosition = nullptr;
    float jumpPower = 150;
    float jumpDuration = 0.6f;
    float fadeDuration = 0.3f;
    engine::Color standardColor{1, 1, 1, 1};
    engine::Color criticalColor{1, 0.92156863f, 0.015686275f, 1};
    engine::Color buffColor{0.627451f, 0.1254902f, 0.9411765f, 1};
    engine::Color missColor{0, 0, 1, 1};
    engine::Sequence _sequence;
    // The path of the running jump, kept here so its step captures one pointer
    // (a hit makes no allocation for it). Set again only after the old sequence is killed.
    engine::Transform* _jumpTransform = nullptr;
    // Its parent when the jump began, only to ask for its lines early (see PlayAnimation).
    engine::Transform* _jumpParent = nullptr;
    engine::Vector3 _jumpFrom, _jumpTo;
    float _jumpPower = 0;

    void PlayAnimation(int damage, engine::Vector3 worldPosition, bool criticalHit);
    void PlayAnimation(int damage);
    void ResetAction();
};

}  // namespace Hit
}  // namespace Game::Scripts::QuarryRaiders::FightSystem
