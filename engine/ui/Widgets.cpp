/*
 * Decides whether a widget can be pressed and applies value changes to sliders and toggles.
 * Button::Tap and Toggle::Tap both ask CanPress, which checks the widget, then its canvas groups
 * going up, then the input blockers. Value setters store first and notify only on a real change.
 */
#include "engine/ui/Widgets.h"

#include <cmath>
#include <vector>

#include "engine/ui/Button.h"

namespace engine {
namespace {

std::vector<const Transform*> Chain(const Transform* t) {
    std::vector<const Transform*> chain;  // the object first, its root last
    for (; t; t = t->parent()) chain.push_back(t);
    return chain;
}

}  // namespace

bool InputBlocker::Covers(const Component& widget) const {
    const Transform* self = &transform();
    const Transform* other = &widget.transform();
    if (other == self || other->IsChildOf(self)) return false;  // its own content is drawn over it
    const auto mine = Chain(self);
    const auto theirs = Chain(other);
    // Walk down from the roots while both chains agree.
    auto mi = mine.rbegin();
    // Both chains end with the root, so reverse iteration compares them from the root down.
    auto ti = theirs.rbegin();
    if (*mi != *ti) return true;  // different roots: the blocker overlays the others
    while (mi != mine.rend() && ti != theirs.rend() && *mi == *ti) {
        ++mi;
        ++ti;
    }
    if (mi == mine.rend()) return false;   // cannot happen: handled as "own content" above
    if (ti == theirs.rend()) return true;  // the blocker sits under the widget's object: drawn later
    // Both iterators now stand on siblings, the first point where the paths part. A blocker branch
    // at index 1 covers a widget branch at index 0, not the reverse.
    return (*mi)->GetSiblingIndex() > (*ti)->GetSiblingIndex();
}

bool CanPress(const Component& widget, bool interactable) {
    if (!widget.IsAlive() || !interactable || !widget.isActiveAndEnabled()) return false;
    for (const Transform* t = &widget.transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* group : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            if (!group->interactable || !group->blocksRaycasts) return false;
            // Only flagged here, so the other groups on this same object are still checked before
            // the climb ends.
            if (group->ignoreParentGroups) stop = true;
        }
        if (stop) break;
    }
    for (InputBlocker* blocker : FindObjectsOfType<InputBlocker>(false)) {
        if (blocker->isActiveAndEnabled() && blocker->Covers(widget)) return false;
    }
    return true;
}

bool Button::Tap() {
    if (!CanTap()) {
        ++refusedTaps;
        return false;
    }
    ++tapCount;
    Click();
    return true;
}

float Slider::Clamp(float v) const {
    // NaN equals nothing, itself included, so storing it would defeat the equality check in
    // value().
    if (std::isnan(v)) v = minValue;
    const float lo = Mathf::Min(minValue, maxValue);
    const float hi = Mathf::Max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::value(float v) {
    const float clamped = Clamp(v);
    if (clamped == _value) return;
    // Stored before the signal, so handlers reading value() see the new one.
    _value = clamped;
    onValueChanged(_value);
}

float Slider::normalizedValue() const {
    return maxValue == minValue ? 0.0f : Mathf::InverseLerp(minValue, maxValue, _value);
}

void Toggle::isOn(bool v) {
    if (v == _isOn) return;
    _isOn = v;
    onValueChanged(_isOn);
}

bool Toggle::Tap() {
    if (!CanPress(*this, interactable)) return false;
    isOn(!_isOn);
    return true;
}

}  // namespace engine
