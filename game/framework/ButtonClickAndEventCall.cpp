#include "game/framework/ButtonClickAndEventCall.h"

#include "game/framework/AudioManager.h"
#include "game/framework/MainManager.h"

void ButtonClickAndEventCall::Awake() {
    if (!button) button = GetComponent<engine::Button>();
    if (button) _connection = button->onClick.Connect([this] { ButtonClick(); });
}

void ButtonClickAndEventCall::OnDestroy() {
    // The button may outlive this component; it must not call into a dead one.
    if (button && _connection) button->onClick.Disconnect(_connection);
    _connection = 0;
}

void ButtonClickAndEventCall::ButtonClick() {
    auto* main = MainManager::Instance;
    if (auto& audio = main->audioManager) audio->PlayAudio(AudioID::ButtonClick);
    main->eventManager->InvokeEvent(ButtonClickCallEvent);
}
