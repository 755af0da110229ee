#pragma once
// The manager scene's loading screen. Its bar paces every scene switch: the
// switch goes on (LevelLoadCall) only when the bar is full.
#include "engine/ui/Widgets.h"
#include "game/framework/IInitializable.h"
#include "game/framework/PanelManager.h"

class LoadingPanel : public PanelManager, public IInitializable {
public:
    engine::Image* ProgressSlider = nullptr;
    engine::Tween progressTween;

    static constexpr float kStartUpFillTime = 2.5f;
    static constexpr float kSwitchFillTime = 0.5f;

    void Initialize() override;
    void Appear(const EventArgsPtr& args = nullptr) override;
    void Close();

private:
    void Fill(float duration, std::function<void()> whenFull);
    // The fill when no bar is authored, so the switch is still paced.
    float _fill = 0.0f;
};
