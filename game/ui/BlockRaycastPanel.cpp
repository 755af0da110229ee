/*
 * Shows and hides a touch-blocking object; one tween holds the pending hide, and each new show or
 * hide kills it first.
 */
#include "game/ui/BlockRaycastPanel.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"

namespace Game::Scripts::QuarryRaiders::UI {

void BlockRaycastPanel::Awake() {
    if (!GetComponent<engine::InputBlocker>()) gameObject()->AddComponent<engine::InputBlocker>();
}

void BlockRaycastPanel::ShowBlockRaycastPanel(float duration) {
    // Otherwise a lift left over from an earlier call could hide the object during this showing.
    _tween.Kill();
    gameObject()->SetActive(true);
    engine::GameObject* object = gameObject();
    _tween = engine::Tweens::DelayedCall(duration, [object] { object->SetActive(false); }, engine::Clock::Unscaled)
                 .SetLink(engine::Ref<BlockRaycastPanel>(this));
}

void BlockRaycastPanel::HideBlockRaycastPanel() {
    _tween.Kill();
    gameObject()->SetActive(false);
}

}  // namespace Game::Scripts::QuarryRaiders::UI
