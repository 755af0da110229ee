#pragma once
// A timed offer of a one-shot skill on the head-up display: it flies in from
// the skill target point, shows its price (or the skill's name when free, or
// an advertisement mark), drains its ring over the skill's wait time and goes
// back to the skill manager's waiting list when used or expired. A tap uses the
// skill for free, for a rewarded advertisement (or a skip ticket) or for
// currency; short of currency it opens the in-level shop and the offer stays.
#include "engine/Component.h"
#include "engine/tween/Tween.h"
#include "game/battle/SkillManager.h"
#include "game/framework/EventArgs.h"
#include "game/framework/GameEnums.h"
#include "game/framework/IInitializable.h"

class PunchAnim;
struct SkillData;
namespace engine {
class Button;
class Image;
class ParticleBurst;
class Text;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders::UI {

class InGamePanel;
class InGameOfferPanelController;

class SkillButton : public engine::Component, public IInitializable, public ISkillButton {
public:
    // The fly-in waits this long, then takes kFlyTime.
    static constexpr float kFlyDelay = 1.0f;
    static constexpr float kFlyTime = 0.75f;
    static constexpr float kHintInterval = 2.0f;

    engine::ParticleBurst* particleImage = nullptr;
    engine::Image* skillImage = nullptr;
    engine::Button* button = nullptr;
    engine::Text* skillPurchaseText = nullptr;
    engine::Image* fillAmountImage = nullptr;
    engine::Transform* parentTransform = nullptr;
    PunchAnim* punchAnim = nullptr;
    int targetCurrency = 0;
    engine::GameObject* tapTapAnimation = nullptr;
    engine::Tween tweenFill, tweenAnimation, moveTween2;
    bool _isFree = false;
    const SkillData* _skillData = nullptr;
    bool active = false;
    float purchasePrice = 50;
    SkillManager* _skillManager = nullptr;
    InGamePanel* _inGamePanel = nullptr;
    InGameOfferPanelController* _inGameOfferPanelController = nullptr;
    bool rewarded = false;

    // Binds the tap.
    void Awake() override;
    void Initialize() override;

    engine::GameObject* ButtonObject() const override { return gameObject(); }
    void SkillButtonActive(FightSystem::SkillType skillType, int targetCurrency, float price, bool isFree,
                           bool isRewarded) override;

    void PurchaseButtonClick();
    void UseSkill();
    // Spends the price when the balance holds it.
    bool CheckPurchase();
    void CloseSkill();
    void OpenAnimation();

    void SetRewardedText();
    // prefix + the skill's localized name ("FREE" without a skill).
    void UpdateText(const std::string& prefix);
    // prefix + the localized "Use".
    void UpdateTextUse(const std::string& prefix);
    void RewardedTicketUpdate(const EventArgsPtr& args);

private:
    void SetLabel(const std::string& prefix, const std::string& key);
};

}  // namespace Game::Scripts::QuarryRaiders::UI
