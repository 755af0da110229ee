#pragma once
// A button that raises a bus event: every click plays the click sound and
// raises the authored event with no argument object.
#include "base/Signal.h"
#include "engine/Component.h"
#include "engine/ui/Button.h"
#include "game/framework/EventTypes.h"

class ButtonClickAndEventCall : public engine::Component {
public:
    // The button to listen to; when unset at creation, the one on this object.
    engine::Ref<engine::Button> button;
    EventTypes ButtonClickCallEvent = EventTypes::None;

    void Awake() override;
    void OnDestroy() override;

private:
    void ButtonClick();
    base::Signal<>::Connection _connection = 0;
};
