#pragma once
// Screen facts of the headless device: a portrait phone by default. Tests
// and the runner set them (engine.App().screen) to try other shapes, such
// as a notch that shrinks the safe area.
#include "engine/Math.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
    bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

struct ScreenInfo {
    int width = 1080;
    int height = 1920;
    float dpi = 440.0f;
    Rect safeArea{0.0f, 0.0f, 1080.0f, 1920.0f};  // pixels, origin at the bottom left
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    bool sleepNever = false;  // the game keeps the screen on
};

// Facade over the current world's screen facts.
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static Rect safeArea();
    static ScreenOrientation orientation();
    static void orientation(ScreenOrientation value);
    static ScreenInfo& Info();
};

}  // namespace engine
