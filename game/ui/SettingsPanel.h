#pragma once
// The settings panel, one in the main menu and one in every level: music and
// sound switches, the language list and, in a level, leaving for the main
// menu after a confirmation. In a level it pauses play while open.
//
// BuildSettingsPanel makes one with its confirmation and the language list.
#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/framework/IInitializable.h"
#include "game/framework/PanelManager.h"

class PunchAnim;

namespace Game::Scripts::SDK::Localization {
class LanguagePanel;
}

namespace Game::Scripts::QuarryRaiders {

// Two buttons, one visible at a time; a press flips the switch, redraws it and
// runs the owner's action.
class OnOffButtonToggle : public engine::Component {
public:
    std::function<void()> clickAction;
    engine::Button* onButton = nullptr;
    engine::Button* offButton = nullptr;
    PunchAnim* offPunchAnim = nullptr;
    PunchAnim* onPunchAnim = nullptr;
    bool _isOn = false;

    void Awake() override;
    void ButtonClick();
    void SetOn(bool isOn);
    void Redraw();
};

class SettingsPanel : public PanelManager, public IInitializable {
public:
    bool inGameSettings = false;
    engine::Button* closeButton = nullptr;
    engine::Button* goToMainMenuButton = nullptr;
    PanelManager* quitConfirmPanel = nullptr;
    engine::Button* quitYesButton = nullptr;
    engine::Button* quitNoButton = nullptr;
    engine::Button* languageButton = nullptr;
    engine::Button* reStoreButton = nullptr;
    engine::GameObject* reStoreObject = nullptr;
    OnOffButtonToggle* musicToggle = nullptr;
    OnOffButtonToggle* soundToggle = nullptr;
    SDK::Localization::LanguagePanel* languagePanel = nullptr;

    void Initialize() override;
    void Appear(const EventArgsPtr& eventArgs = nullptr) override;
    void Disappear() override;
    void OnEnable() override;
    void CloseButtonClick();
    void GoToMainMenuButtonClicked();
    void QuitNoButtonButtonClicked();
    void QuitYesButtonButtonClicked();

private:
    void ReadSwitches();
    void OpenLanguagePanel();
    void RestorePurchases();
};

namespace UI {

// Opens the settings panel of its scene.
class SettingsButton : public engine::Component {
public:
    engine::Button* settingsButton = nullptr;
    SettingsPanel* settingsPanel = nullptr;

    void Awake() override;
    void Click();
};

// Opens `url` through the platform's link handler.
class OpenLinkButton : public engine::Component {
public:
    std::string url;
    engine::Button* openButton = nullptr;

    void Awake() override;
    void OpenLink();
};

// The panel under `parent`, hidden, with its confirmation and the language
// list (one option per language the list names); `inGame` for a level's copy.
SettingsPanel* BuildSettingsPanel(engine::Transform* parent, bool inGame);

}  // namespace UI

}  // namespace Game::Scripts::QuarryRaiders
