#include "game/framework/PanelManager.h"

#include "engine/GameObject.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"

void PanelManager::Initialize() { canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>(); }

void PanelManager::Appear(const EventArgsPtr&) {
    gameObject()->SetActive(true);
    canvasGroup->blocksRaycasts = true;
    canvasGroup->interactable = true;
    SetAlpha(1.0f, appearTime, appearDelay, nullptr);
}

void PanelManager::Disappear() {
    if (panelCloseEvent) MainManager::Instance->eventManager->InvokeEvent(EventTypes::PanelClose);
    if (!gameObject()->activeSelf()) return;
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
    alphaTween.Kill(false);
    alpha = canvasGroup->alpha();
    engine::CanvasGroup* group = canvasGroup;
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
