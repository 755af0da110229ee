#pragma once
// A headless button. Click() raises onClick whatever the state (a test's
// shortcut); Tap() raises it only when a person could press the button now
// (see CanPress), which is how tests and the auto-player should press.
#include "base/Signal.h"
#include "engine/Component.h"
#include "engine/ui/Widgets.h"

namespace engine {

class Button : public Component {
public:
    bool interactable = true;
    base::Signal<> onClick;

    void Click() { onClick(); }
    bool CanTap() const { return CanPress(*this, interactable); }
    // True when the press happened.
    bool Tap();
    int tapCount = 0;      // presses that got through
    int refusedTaps = 0;   // taps on a button no one could press
};

}  // namespace engine
