#pragma once
// One spawn card at the bottom of the level screen: shows a blue character
// with its name and gold price, buys one fighter per tap and then recharges
// for a moment. Locked until the player reaches the character's unlock level;
// no card works between waves.
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "game/framework/EventArgs.h"
#include "game/framework/GameEnums.h"
#include "game/framework/IInitializable.h"

class PunchAnim;
struct CharacterCardData;

namespace engine {
class Text;
class Image;
class Button;
class SkeletonGraphic;
class Material;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders::FightSystem {

class PlayerCardController : public engine::Component, public IInitializable {
public:
    CharacterType characterType = CharacterType::BlueMelee;
    engine::Text* characterNameText = nullptr;
    engine::Text* characterPriceText = nullptr;
    engine::Button* buyButton = nullptr;
    PunchAnim* punchAnim = nullptr;
    engine::Image* fillImage = nullptr;  // the recharge overlay, falling from 1 to 0
    engine::Image* purchaseButtonImage = nullptr;
    engine::Sprite greenButtonSprite;
    engine::Sprite grayButtonSprite;
    engine::Color activeTextColor = engine::Color::white();
    engine::Color deActiveTextColor = engine::Color::gray();
    engine::Image* cardImage = nullptr;
    engine::Sprite activeCardSprite;
    engine::Sprite lockCardSprite;
    engine::GameObject* activeButton = nullptr;
    engine::GameObject* lockButton = nullptr;
    engine::Text* lockText = nullptr;
    engine::SkeletonGraphic* skeletonGraphic = nullptr;
    std::shared_ptr<engine::Material> activeMatSkeleton;
    std::shared_ptr<engine::Material> lockMatSkeleton;
    // The material the preview shows now (the skeleton has no material of its own).
    std::shared_ptr<engine::Material> skeletonMaterial;
    bool _active = true;    // the card takes a tap
    bool _blocked = false;  // no wave is running
    engine::Tween _fillTween;
    float _reChargeTime = 0.0f;
    int _characterPrice = 0;
    const CharacterCardData* cardInfo = nullptr;

    void Initialize() override;
    void PurchaseClick();
    bool CheckPurchase();
    float GetReChargeTime() const;
    void UpdateCurrency(const EventArgsPtr& args);

    // Bus handlers.
    void WaveStarted(const EventArgsPtr& args);
    void WaveStoped(const EventArgsPtr& args);
    void LocalizationLanguageUpdate(const EventArgsPtr& args);

private:
    void UpdateTexts();
    void SetPreviewSkin();
};

}  // namespace Game::Scripts::QuarryRaiders::FightSystem
