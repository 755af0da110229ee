#pragma once
// Fits a user-interface rectangle to the device's safe area (the screen minus
// notches and rounded corners). The headless engine has no rectangle layout,
// so the fitted anchors are kept here for whoever lays the panel out.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Screen.h"

class SafeArea : public engine::Component {
public:
    engine::Rect safeArea;
    engine::Vector2 minAnchor;
    engine::Vector2 maxAnchor{1.0f, 1.0f};

    void Start() override;
};
