#pragma once
// A full-screen catcher of touches that lifts itself after a given time of
// unscaled time (so it also lifts while play is paused). Its object carries
// the engine's input blocker: while the object is shown no button drawn
// beneath it can be tapped.
#include "engine/Component.h"
#include "engine/tween/Tween.h"

namespace Game::Scripts::QuarryRaiders::UI {

class BlockRaycastPanel : public engine::Component {
public:
    engine::Tween _tween;

    // A later call replaces the pending lift: the shorter time wins if it comes last.
    void ShowBlockRaycastPanel(float duration);
    void HideBlockRaycastPanel();

    void Awake() override;
};

}  // namespace Game::Scripts::QuarryRaiders::UI
