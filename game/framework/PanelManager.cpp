/*
 * Shows and hides a panel by tweening its canvas group's alpha. Initialize has to fetch the group
 * first, since Appear and a fade-out reach it through Group, which throws without it. Both
 * directions end in SetAlpha and share one tween, so the newest request replaces the running fade.
 */
#include "game/framework/PanelManager.h"

#include "base/Errors.h"
#include "engine/GameObject.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"

void PanelManager::Initialize() { canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>(); }

engine::CanvasGroup& PanelManager::Group() const {
    if (!canvasGroup)
        throw base::NullReferenceException("[PanelManager] " + gameObject()->name +
                                           " has no canvas group: Initialize has not run or the object has none.");
    return *canvasGroup;
}

void PanelManager::Appear(const EventArgsPtr&) {
    // Called for its check alone: a panel without a group throws here, before it is activated.
    Group();
    gameObject()->SetActive(true);
    canvasGroup->blocksRaycasts = true;
    canvasGroup->interactable = true;
    SetAlpha(1.0f, appearTime, appearDelay, nullptr);
}

void PanelManager::Disappear() {
    if (panelCloseEvent) MainManager::Instance->eventManager->InvokeEvent(EventTypes::PanelClose);
    if (!gameObject()->activeSelf()) return;
    Group();
    canvasGroup->blocksRaycasts = false;
    canvasGroup->interactable = false;
    if (noAnimation) {
        gameObject()->SetActive(false);
        SetAlpha(0.0f, disappearTime, dissapperDelay, nullptr);
    } else {
        engine::GameObject* go = gameObject();
        SetAlpha(0.0f, disappearTime, dissapperDelay, [go] { go->SetActive(false); });
    }
}

void PanelManager::SetAlpha(float targetValue, float targetTime, float delay, std::function<void()> completedAction) {
    // Ends the old fade without its completion action, so a fade-out cut short by Appear no longer
    // deactivates the panel.
    alphaTween.Kill(false);
    engine::CanvasGroup* group = &Group();
    // Starts from the alpha on screen, so a reversed fade does not jump.
    alpha = group->alpha();
    alphaTween = engine::Tweens::To([this] { return alpha; },
                                    [this, group](float v) {
                                        alpha = v;
                                        group->alpha(v);
                                    },
                                    targetValue, targetTime)
                     .SetDelay(delay)
                     .SetUpdate(engine::Clock::Unscaled)
                     .SetLink(engine::Ref<PanelManager>(this));
    if (completedAction) alphaTween.OnComplete(std::move(completedAction));
}
