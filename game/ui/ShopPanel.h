#pragma once
// The shop: the product buttons and, at the top, a free daily gift of purple
// gems with its own timer. One class serves both scenes: in the main menu it is
// a panel of the navigation bar and its close leads home; in a level it opens
// over the paused level from the in-level offer controller and its close hands
// the pause back to that controller.
#include <cstdint>

#include "engine/Component.h"
#include "engine/render/Sprite.h"
#include "game/framework/EventArgs.h"
#include "game/framework/IInitializable.h"
#include "game/framework/PanelManager.h"
#include "game/ui/MenuIndicator.h"

class PunchAnim;
namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders::UI {

class InGameOfferPanelController;
class ShopDailyFreeItem;

// The shop's free gift of purple gems: ready, claimed, then a countdown of
// `targetTimeInMinutes` to the next one.
class ShopDailyFreeItem : public engine::Component {
public:
    static constexpr int kGiftGems = 50;

    engine::Image* bgImage = nullptr;
    engine::Sprite readySprite, notReadySprite;
    engine::Button* claimButton = nullptr;
    PunchAnim* punchAnim = nullptr;
    engine::Text* timerText = nullptr;
    engine::Text* claimText = nullptr;
    engine::Text* descriptionText = nullptr;
    int targetTimeInMinutes = 1;
    bool claimActive = false;
    std::int64_t targetTime = 0;  // Unix seconds of the next gift

    void Awake() override;
    void OnEnable() override { Refresh(); }
    void Update() override;
    bool CheckClaimable() const;
    void Refresh();
    // Also the shop tutorial's claim.
    void ClaimButtonClicked();
    // The localized "DailyGiftDesc1" for 1, else "DailyGiftDesc2".
    void UpdateLevelWordAsync(int which);
};

namespace MainMenu {

// What the shop needs of the main menu's navigation bar: its home button's
// ActiveButton, so the home panel opens and the bar closes the shop.
class IMmNavBar {
public:
    virtual ~IMmNavBar() = default;
    virtual void ActiveHomeButton() = 0;
};

class ShopPanel : public PanelManager, public IInitializable {
public:
    engine::Button* closeButton = nullptr;
    ShopDailyFreeItem* shopDailyFreeItem = nullptr;
    bool stopTime = false;  // the shop paused the level
    bool mainMenu = false;  // this copy lives in the main menu
    IMmNavBar* navBar = nullptr;
    InGameOfferPanelController* inGameOfferPanelController = nullptr;

    void Initialize() override;
    void Appear(const EventArgsPtr& args = nullptr) override;
    // For opening over a running level: pauses it until the close.
    void OpenWithStopTime();
    void CloseButtonClicked();
};

// The main menu's red dot: shown exactly while the shop's free gift is ready.
class ShopDailyIndicator : public MenuIndicator {
protected:
    bool Waiting() const override;
};

}  // namespace MainMenu
}  // namespace Game::Scripts::QuarryRaiders::UI
