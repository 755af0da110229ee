/*
 * Converts the safe area from pixels into anchors, as fractions of the screen.
 */
#include "game/framework/SafeArea.h"

void SafeArea::Start() {
    safeArea = engine::Screen::safeArea();
    const auto width = static_cast<float>(engine::Screen::width());
    const auto height = static_cast<float>(engine::Screen::height());
    if (width <= 0.0f || height <= 0.0f) return;  // no screen: keep the full rectangle
    // With x at 100 on a width of 1000, the left anchor is 0.1.
    minAnchor = engine::Vector2(safeArea.x / width, safeArea.y / height);
    maxAnchor = engine::Vector2((safeArea.x + safeArea.width) / width, (safeArea.y + safeArea.height) / height);
}
