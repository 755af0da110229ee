#pragma once
// The main menu's three offer popups (dragon, ghost, skip tickets), whose
// purchase buttons are the store's product buttons placed in them; the
// offers' never-ending countdown; the buttons that open an offer; and the red
// dots of the daily reward and the shop's free gift.
#include <cstdint>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/framework/EventArgs.h"
#include "game/framework/GameEnums.h"
#include "game/framework/IInitializable.h"
#include "game/framework/PanelManager.h"

namespace Game::Scripts::QuarryRaiders {

namespace UI {

// An offer popup: a close button (which, with panelCloseEvent, advances the
// popup queue) and the product buttons the scene puts in it.
class SpecialOfferPanel : public PanelManager, public IInitializable {
public:
    engine::Button* closeButton = nullptr;

    void Initialize() override;
    void CloseButtonClicked();
};

class SpecialOffer1Dragon : public SpecialOfferPanel {
public:
    void Appear(const EventArgsPtr& eventArgs = nullptr) override;
};

class SpecialOffer2Ghost : public SpecialOfferPanel {
public:
    void Appear(const EventArgsPtr& eventArgs = nullptr) override;
};

class SpecialOffer3SkipIt : public SpecialOfferPanel {};

// A countdown that starts over when it runs out, so an offer always looks
// limited; its end is stored, so it goes on across visits and runs.
class UITimerControllerFake : public engine::Component, public IInitializable {
public:
    std::string targetDataKey;
    int targetTimeInMinutes = 60;
    engine::Text* timerText = nullptr;
    std::int64_t targetTime = 0;
    bool initialized = false;

    void Initialize() override;
    void Refresh();
    void Update() override;
    void OnEnable() override;
};

}  // namespace UI

// Opens the offer of its panel type.
class SpecialOfferButton : public engine::Component {
public:
    FightSystem::PanelType targetPanelType = FightSystem::PanelType::SpecialOfferPanel1;
    engine::Button* offerButton = nullptr;
    UI::SpecialOffer1Dragon* specialOffer1Dragon = nullptr;
    UI::SpecialOffer2Ghost* specialOffer2Ghost = nullptr;
    UI::SpecialOffer3SkipIt* _specialOffer3SkipIt = nullptr;

    void Awake() override;
    void OfferButtonClicked();
};

// A red dot shown exactly while the timer under `dataKey` is due; checked when
// the button shows and on every CheckMainMenuAlert.
class MenuAlertButton : public engine::Component, public IInitializable {
public:
    engine::GameObject* alertObject = nullptr;
    std::string dataKey;

    void Initialize() override;
    void OnEnable() override;
    void CheckAlert(const EventArgsPtr& = nullptr);
};

class ButtonDaily : public MenuAlertButton {
public:
    ButtonDaily() { dataKey = "DailyRewardTimer"; }
};

class ButtonShop : public MenuAlertButton {
public:
    ButtonShop() { dataKey = "ShopDailyRewardTimer"; }
};

}  // namespace Game::Scripts::QuarryRaiders
