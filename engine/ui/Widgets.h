#pragma once
// Headless user-interface widgets: they keep the state a screen would show
// and draw nothing. Tests and the auto-player read them and press buttons
// through Button::Tap(), the way a player would.
#include <string>

#include "base/Signal.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

// Raw rich text, exactly as set (e.g. "<sprite name=\"Gold\">40").
class Text : public Component {
public:
    Text() = default;
    explicit Text(std::string initial) : text(std::move(initial)) {}
    std::string text;
    Color color = Color::white();
    float fontSize = 36.0f;
    void SetText(std::string value) { text = std::move(value); }
    float alpha() const { return color.a; }
    void alpha(float a) { color.a = a; }
};

class Image : public Component {
public:
    Image() = default;
    explicit Image(Sprite initial) : sprite(std::move(initial)) {}
    Sprite sprite;
    Color color = Color::white();
    bool raycastTarget = true;
    bool preserveAspect = false;
    // Share of the image shown by a fill (bars, recharge rings), kept in [0, 1].
    float fillAmount() const { return _fillAmount; }
    void fillAmount(float value) { _fillAmount = Mathf::Clamp01(value); }

private:
    float _fillAmount = 1.0f;
};

// Controls a whole branch of the interface: its fade and whether it takes input.
class CanvasGroup : public Component {
public:
    float alpha() const { return _alpha; }
    void alpha(float value) { _alpha = Mathf::Clamp01(value); }
    bool interactable = true;
    bool blocksRaycasts = true;
    // Groups above this one no longer matter for its branch.
    bool ignoreParentGroups = false;

private:
    float _alpha = 1.0f;
};

// A full-screen catcher of touches: while it is active and enabled, no button
// drawn beneath it can be tapped. "Beneath" follows drawing order: a widget
// under the blocker's own object is drawn over it; otherwise, below the
// nearest common ancestor, the later sibling branch is drawn over the earlier
// one; a blocker on another root covers everything there.
class InputBlocker : public Component {
public:
    // True when this blocker (whatever its state) lies over `widget`.
    bool Covers(const Component& widget) const;
};

class Slider : public Component {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    float value() const { return _value; }
    // Clamped (and rounded with wholeNumbers); onValueChanged runs when the value changes.
    void value(float v);
    void SetValueWithoutNotify(float v) { _value = Clamp(v); }
    float normalizedValue() const;
    base::Signal<float> onValueChanged;

private:
    float Clamp(float v) const;
    float _value = 0.0f;
};

class Toggle : public Component {
public:
    bool interactable = true;
    bool isOn() const { return _isOn; }
    // onValueChanged runs when the state changes.
    void isOn(bool v);
    void SetIsOnWithoutNotify(bool v) { _isOn = v; }
    // A player's tap: flips the state when the toggle could be pressed (see Button::Tap).
    bool Tap();
    base::Signal<bool> onValueChanged;

private:
    bool _isOn = false;
};

// Whether a person could press `widget` now: its object active in the
// hierarchy, the component enabled, `interactable`, every enclosing canvas
// group interactable and blocking raycasts, and no input blocker over it.
bool CanPress(const Component& widget, bool interactable);

}  // namespace engine
