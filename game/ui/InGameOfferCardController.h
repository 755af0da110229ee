#pragma once
// One card of the chest offer: claimed for free, after a rewarded
// advertisement, for purple gems or for green gems (emeralds). Too few gems
// open the shop and claim nothing. A claim applies the card to the blue side
// and tells the chest offer panel, which closes after the third.
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "game/framework/EventArgs.h"
#include "game/framework/GameEnums.h"
#include "game/framework/IInitializable.h"
#include "game/framework/data/InGameOfferCardDataContainer.h"

class PanelManager;
class PunchAnim;
namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders::UI {
class InGameChestOfferPanel;
}

namespace Game::Scripts::QuarryRaiders::ChestOffer {

class InGameOfferCardController : public engine::Component, public IInitializable {
public:
    static constexpr const char* kRewardedPlacementPrefix = "ChestOfferRewarded";

    FightSystem::InGameOfferCardType cardType{};
    engine::Image* cardImage = nullptr;
    std::vector<engine::Button*> cardButtons;
    // One face per purchase kind, in its order: free, rewarded, gem, green gem.
    std::vector<engine::GameObject*> stateObjects;
    engine::GameObject* claimedObject = nullptr;
    engine::Text* descriptionText = nullptr;
    std::vector<engine::Text*> purchaseTexts;
    PunchAnim* punchAnim = nullptr;
    bool claimed = false;
    std::optional<InGameOfferCardData> myData;  // none until set, or when the table lacks the type
    engine::GameObject* rewardedButton = nullptr;
    engine::GameObject* rewardedTokenButton = nullptr;
    PanelManager* _shopPanel = nullptr;
    UI::InGameChestOfferPanel* _chestPanel = nullptr;

    void Awake() override;
    void Initialize() override;
    void SetCard(FightSystem::InGameOfferCardType inGameOfferCardType);
    void CardButtonClick();
    void ClaimReward();
    void ResetCard();
    void UpdateText(const InGameOfferCardData& inGameOfferCardData);
    void RewardedTicketUpdate(const EventArgsPtr& args);

private:
    void ShowRewardedFace();
    bool _reportedNoFaces = false;
};

}  // namespace Game::Scripts::QuarryRaiders::ChestOffer
