#pragma once
// The two panels a field booster asked for with an empty stock opens (the team
// booster manager chooses): one sells the booster for purple gems, the other
// also grants it for a rewarded advertisement (or a skip ticket) and starts it
// at once for half its time. Both pause the level while they are open; a
// purchase that finds too few gems opens the shop over them and leaves the
// level paused until the booster panel itself closes.
#include <vector>

#include "game/battle/TeamBoosterManager.h"
#include "game/framework/EventArgs.h"
#include "game/framework/GameEnums.h"
#include "game/framework/IInitializable.h"
#include "game/framework/PanelManager.h"

struct BoosterData;
namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders::UI {

namespace MainMenu {
class ShopPanel;
}
class InGameOfferPanelController;

// What both panels share: the booster's face, its price, buying and closing.
class BoosterPanelBase : public PanelManager, public IInitializable, public FightSystem::IBoosterBuyPanel {
public:
    engine::Text* boosterNameText = nullptr;
    engine::Text* boosterDescriptionText = nullptr;
    engine::Text* boosterPriceText = nullptr;
    engine::Button* buyButton = nullptr;
    engine::Button* closeButton = nullptr;
    const BoosterData* _boosterData = nullptr;

    void Initialize() override;
    void OpenPanel(FightSystem::BoosterType boosterType) override;
    // Looks the name key up, then the description key, and shows both.
    void UpdateText(const std::string& boosterName, const std::string& boosterDescription);
    void BuyButtonClick();
    void CloseButtonClick();
    // Hides the panel and lets the level go on.
    void Close();

protected:
    virtual void ShowIcon(const std::string& sprite) = 0;
    // The purchase found too few purple gems.
    virtual void OpenShop() = 0;
};

class BoosterBuyPanel : public BoosterPanelBase {
public:
    engine::Image* boosterIcon = nullptr;
    InGameOfferPanelController* _inGameOfferPanelController = nullptr;

protected:
    void ShowIcon(const std::string& sprite) override;
    void OpenShop() override;
};

class BoosterBuyPanelWithRewarded : public BoosterPanelBase {
public:
    std::vector<engine::Image*> boosterIcon;
    engine::Button* rewardedButton = nullptr;   // advertisement face
    engine::Button* rewardedButton2 = nullptr;  // skip-ticket face
    MainMenu::ShopPanel* _shopPanel = nullptr;
    bool _isRewardedWatched = false;
    FightSystem::BoosterType _boosterType = FightSystem::BoosterType::TurretBooster;

    void Initialize() override;
    void OpenPanel(FightSystem::BoosterType boosterType) override;
    // One rewarded grant per opening, and only with an advertisement ready.
    void RewardedButtonClick();
    void RewardedTicketUpdate(const EventArgsPtr& args);

protected:
    void ShowIcon(const std::string& sprite) override;
    void OpenShop() override;

private:
    void RewardedGrant(FightSystem::BoosterType type);
};

}  // namespace Game::Scripts::QuarryRaiders::UI
