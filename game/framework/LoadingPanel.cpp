/*
 * Runs the loading bar as a tween from 0 to 1 that writes both _fill and the image, and on a
 * switch raises the level restart once the tween completes; the start-up fill raises nothing.
 */
#include "game/framework/LoadingPanel.h"

#include "engine/GameObject.h"
#include "game/framework/EventManager.h"

void LoadingPanel::Fill(float duration, std::function<void()> whenFull) {
    // The earlier fill is stopped first, so that two tweens never write _fill at once.
    progressTween.Kill(false);
    engine::Image* bar = ProgressSlider;
    _fill = 0.0f;
    if (bar) bar->fillAmount(0.0f);
    // The bar runs on the game clock, unlike the fades.
    progressTween = engine::Tweens::To([this] { return _fill; },
                                       [this, bar](float v) {
                                           _fill = v;
                                           if (bar) bar->fillAmount(v);
                                       },
                                       1.0f, duration)
                        .SetLink(engine::Ref<LoadingPanel>(this));
    // Initialize passes null here, Appear the callback that carries the switch on.
    if (whenFull) progressTween.OnComplete(std::move(whenFull));
}

void LoadingPanel::Initialize() {
    PanelManager::Initialize();
    Fill(kStartUpFillTime, nullptr);
}

void LoadingPanel::Appear(const EventArgsPtr& args) {
    Fill(kSwitchFillTime, [] { EventRunner::LevelRestart(); });
    PanelManager::Appear(args);
}

void LoadingPanel::Close() { gameObject()->SetActive(false); }
