#pragma once
// The purchase button of one miner slot in the head-up display's miner area:
// a gold button pays the slot's authored cost, a rewarded button unlocks the
// slot through a rewarded advertisement (or a skip ticket, when the player holds
// one). Either way the slot's miner goes to work and the button hides.
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/framework/EventArgs.h"
#include "game/framework/IInitializable.h"

namespace Game::Scripts::QuarryRaiders::Level {

class PlayerMinersManager;

class AddMinerButton : public engine::Component, public IInitializable {
public:
    static constexpr const char* kRewardedPlacement = "MinerAddRewardedButton";

    bool isRewarded = false;
    int minerIndex = 0;  // the slot, and the index into the miner purchase costs
    engine::Text* addMinerPurchaseText = nullptr;
    engine::Button* addMinerButton = nullptr;
    engine::GameObject* rewardedAdMark = nullptr;   // shown while the player holds no skip ticket
    engine::GameObject* skipTicketMark = nullptr;  // shown while the player holds one
    engine::Ref<PlayerMinersManager> _playerMinersManager;

    void Initialize() override;
    void MinerPurchaseButtonClick();
    void MinerPurchaseAction();
    void CheckTicketVisual();
    void UpdateText();
    void RewardedTicketUpdate(const EventArgsPtr&) { CheckTicketVisual(); }
    void LocalizationLanguageUpdate(const EventArgsPtr&) { UpdateText(); }

    // The slot's gold cost; none for a slot beyond the authored costs.
    std::optional<int> Cost() const;
};

}  // namespace Game::Scripts::QuarryRaiders::Level
