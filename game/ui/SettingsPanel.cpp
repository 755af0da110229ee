/*
 * Connects the settings panel's buttons to the settings manager, the event bus and the other
 * panels, and builds the object tree they live in. A switch keeps its own on/off state beside the
 * manager's: ReadSwitches copies the manager's values into the toggles, and a press flips both
 * sides. The builder only creates objects and fills in fields, so Initialize has to run before the
 * panel's buttons do anything. After that, Appear and Disappear open and close it, and in a level
 * they also raise the pause and resume events.
 */
#include "game/ui/SettingsPanel.h"

#include "base/Log.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleServices.h"
#include "game/framework/ButtonBinding.h"
#include "game/framework/MainManager.h"
#include "game/framework/PunchAnim.h"
#include "game/framework/SettingsManager.h"
#include "game/liveops/IAPManager.h"
#include "game/ui/LanguagePanel.h"
#include "game/ui/PanelFaces.h"
#include "game/ui/UiPrefabs.h"
#include "platform/links/LinkOpener.h"

namespace Game::Scripts::QuarryRaiders {

namespace {

::SettingsManager* Switches() { return MainManager::Instance ? MainManager::Instance->SettingsManager() : nullptr; }

}  // namespace

// Both buttons share one handler, since only the visible one can be pressed and a press can only
// mean the other state. The button fields must be set by the time this runs.
void OnOffButtonToggle::Awake() {
    BindClick<&OnOffButtonToggle::ButtonClick>(onButton, this);
    BindClick<&OnOffButtonToggle::ButtonClick>(offButton, this);
}

void OnOffButtonToggle::ButtonClick() {
    // The new state is stored and drawn before the owner's action runs, so the action already
    // finds the toggle flipped.
    _isOn = !_isOn;
    Redraw();
    if (clickAction) clickAction();
}

// Does not run clickAction. Loading a stored value through ButtonClick would flip the setting it
// was just read from.
void OnOffButtonToggle::SetOn(bool isOn) {
    _isOn = isOn;
    Redraw();
}

void OnOffButtonToggle::Redraw() {
    UI::Show(onButton, _isOn);
    UI::Show(offButton, !_isOn);
    // Only the button that has just become visible is animated; this happens for a loaded value as
    // well as for a press.
    if (PunchAnim* punch = _isOn ? onPunchAnim : offPunchAnim) punch->Punch(0.0f);
}

void SettingsPanel::Initialize() {
    PanelManager::Initialize();
    BindClick<&SettingsPanel::CloseButtonClick>(closeButton, this);
    BindClick<&SettingsPanel::GoToMainMenuButtonClicked>(goToMainMenuButton, this);
    BindClick<&SettingsPanel::QuitYesButtonButtonClicked>(quitYesButton, this);
    BindClick<&SettingsPanel::QuitNoButtonButtonClicked>(quitNoButton, this);
    BindClick<&SettingsPanel::OpenLanguagePanel>(languageButton, this);
    BindClick<&SettingsPanel::RestorePurchases>(reStoreButton, this);
    ReadSwitches();
    if (musicToggle)
        musicToggle->clickAction = [] {
            // The action flips the manager's value and does not look at the toggle. The two agree
            // because ReadSwitches lined them up: with music on, a press turns the toggle off and
            // calls Music(false).
            if (auto* s = Switches()) s->Music(!s->music);
        };
    if (soundToggle)
        soundToggle->clickAction = [] {
            if (auto* s = Switches()) s->SoundFx(!s->soundFx);
        };
    // Hiding the parent object hides the restore button inside it, although its click was bound
    // above.
    UI::Show(reStoreObject, false);
}

void SettingsPanel::ReadSwitches() {
    auto* s = Switches();
    // Without a settings manager the toggles keep the state they have.
    if (!s) return;
    if (musicToggle) musicToggle->SetOn(s->music);
    if (soundToggle) soundToggle->SetOn(s->soundFx);
}

void SettingsPanel::OnEnable() {
    // Settings may have changed while the panel was hidden, so the toggles are read again each
    // time it is enabled.
    ReadSwitches();
    UI::Show(goToMainMenuButton, inGameSettings);
}

void SettingsPanel::Appear(const EventArgsPtr& eventArgs) {
    PanelManager::Appear(eventArgs);
    // Only a level's copy raises this. It pairs with the OnResume in Disappear, so each way of
    // closing the panel should go through Disappear.
    if (inGameSettings) detail::Raise(EventTypes::OnPause);
}

void SettingsPanel::Disappear() {
    PanelManager::Disappear();
    if (inGameSettings) detail::Raise(EventTypes::OnResume);
}

void SettingsPanel::CloseButtonClick() { Disappear(); }

void SettingsPanel::GoToMainMenuButtonClicked() {
    // The settings panel stays open beneath the confirmation, so in a level play stays paused
    // while the player decides.
    if (quitConfirmPanel) quitConfirmPanel->Appear(nullptr);
}

void SettingsPanel::QuitNoButtonButtonClicked() {
    if (quitConfirmPanel) quitConfirmPanel->Disappear();
}

// This path does not call Disappear, so it lifts the pause itself. OnResume comes first, so that
// listeners have left the pause before the change to the main menu begins.
void SettingsPanel::QuitYesButtonButtonClicked() {
    detail::PlayAudio(AudioID::ButtonClick);
    detail::Raise(EventTypes::OnResume);
    detail::Raise(EventTypes::GoToMainMenu);
}

void SettingsPanel::OpenLanguagePanel() {
    if (languagePanel) languagePanel->Appear(nullptr);
}

void SettingsPanel::RestorePurchases() {
    if (MainManager::Instance && MainManager::Instance->iapManager) MainManager::Instance->iapManager->RestorePurchases();
}

namespace UI {

void SettingsButton::Awake() { BindClick<&SettingsButton::Click>(settingsButton, this); }

void SettingsButton::Click() {
    detail::PlayAudio(AudioID::ButtonClick);
    if (settingsPanel) settingsPanel->Appear(nullptr);
}

void OpenLinkButton::Awake() { BindClick<&OpenLinkButton::OpenLink>(openButton, this); }

void OpenLinkButton::OpenLink() {
    if (auto opener = platform::links::DefaultOpener())
        opener->OpenURL(url);
    else
        base::LogError("[OpenLinkButton] No link opener.");
}

namespace {

// The two buttons are children of the toggle object, and each gets its own punch animation for
// Redraw to pick from.
OnOffButtonToggle* MakeToggle(const std::string& name, engine::Transform* parent) {
    auto* object = prefab::Make(name, parent);
    auto* on = prefab::MakeButton("OnButton", &object->transform());
    auto* off = prefab::MakeButton("OffButton", &object->transform());
    auto* toggle = object->AddComponent<OnOffButtonToggle>();
    toggle->onButton = on;
    toggle->offButton = off;
    toggle->onPunchAnim = on->gameObject()->AddComponent<PunchAnim>();
    toggle->offPunchAnim = off->gameObject()->AddComponent<PunchAnim>();
    return toggle;
}

SDK::Localization::LanguagePanel* MakeLanguagePanel(engine::Transform* parent) {
    using SDK::Localization::LanguageOptionButton;
    using SDK::Localization::LanguagePanel;
    auto* object = prefab::Make("LanguagePanel", parent);
    auto* group = object->AddComponent<engine::CanvasGroup>();
    // The list starts transparent and inactive, so it stays out of sight until OpenLanguagePanel
    // makes it appear.
    group->alpha(0.0f);
    object->SetActive(false);
    // The options first: the panel collects the buttons below it.
    for (std::size_t i = 0; i < LanguagePanel::DefaultCodes().size(); ++i) {
        auto* button = prefab::MakeButton("Language" + std::to_string(i), &object->transform());
        prefab::MakeText("Label", &button->transform());
        // This component marks the button as a language option; the close button made below goes
        // without it.
        button->gameObject()->AddComponent<LanguageOptionButton>();
    }
    auto* panel = object->AddComponent<LanguagePanel>();
    panel->canvasGroup = group;
    panel->closeButton = prefab::MakeButton("CloseButton", &object->transform());
    return panel;
}

}  // namespace

// The yes and no buttons sit under the confirmation and are hidden with it. The language list is a
// child of `parent` and not of the panel, so with a null parent both stand at the top level.
SettingsPanel* BuildSettingsPanel(engine::Transform* parent, bool inGame) {
    auto* panel = prefab::MakePanel<SettingsPanel>(inGame ? "InGameSettingsPanel" : "SettingsPanel", parent);
    engine::Transform* t = &panel->transform();
    panel->inGameSettings = inGame;
    panel->closeButton = prefab::MakeButton("CloseButton", t);
    panel->goToMainMenuButton = prefab::MakeButton("GoToMainMenuButton", t);
    panel->languageButton = prefab::MakeButton("LanguageButton", t);
    panel->reStoreObject = prefab::Make("Restore", t);
    panel->reStoreButton = prefab::MakeButton("RestoreButton", &panel->reStoreObject->transform());
    panel->musicToggle = MakeToggle("MusicToggle", t);
    panel->soundToggle = MakeToggle("SoundToggle", t);
    auto* confirm = prefab::MakePanel<PanelManager>("QuitConfirmPanel", t);
    panel->quitConfirmPanel = confirm;
    panel->quitYesButton = prefab::MakeButton("YesButton", &confirm->transform());
    panel->quitNoButton = prefab::MakeButton("NoButton", &confirm->transform());
    // Drawn over the settings panel, so it sits after it.
    panel->languagePanel = MakeLanguagePanel(parent);
    return panel;
}

}  // namespace UI

}  // namespace Game::Scripts::QuarryRaiders
