#pragma once
// Base of every panel: fades its canvas group in and out on the unscaled clock
// (so panels work while play is frozen), blocks input while shown and can
// announce its closing on the bus.
//
// A panel that also implements IInitializable gets the interface's Initialize
// bound to its own: `void Initialize() override` in the panel overrides both.
// A panel that adds nothing of its own still writes
// `void Initialize() override { PanelManager::Initialize(); }`.
#include <functional>

#include "engine/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Widgets.h"
#include "game/framework/EventArgs.h"

class PanelManager : public engine::Component {
public:
    bool panelCloseEvent = false;
    engine::CanvasGroup* canvasGroup = nullptr;
    bool noAnimation = false;
    float appearTime = 0.25f;
    float appearDelay = 0.05f;
    float disappearTime = 0.25f;
    float dissapperDelay = 0.05f;
    engine::Tween alphaTween;
    float alpha = 0.0f;

    virtual void Initialize();
    virtual void Appear(const EventArgsPtr& eventArgs = nullptr);
    virtual void Disappear();

    void SetAlpha(float targetValue, float targetTime, float delay, std::function<void()> completedAction);

protected:
    // The canvas group taken by Initialize; fails (base::NullReferenceException)
    // when Initialize has not run or the object has none.
    engine::CanvasGroup& Group() const;
};
