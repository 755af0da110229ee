#pragma once
// Binds a button's clicks to a method of a component. The call is dropped once
// the component is destroyed, so a button that outlives its panel is harmless.
#include "engine/GameObject.h"
#include "engine/ui/Button.h"

// BindClick<&MyPanel::CloseButtonClick>(closeButton, this); nothing without a button.
template <auto Method, typename C>
void BindClick(engine::Button* button, C* owner) {
    if (!button) return;
    button->onClick.Connect([self = engine::Ref<C>(owner)] {
        if (self) (self.Get()->*Method)();
    });
}
