#pragma once
// Tweens of renderer and material values. Renderer tweens target the
// renderer (`Tweens::Kill(&renderer)`) and die with it; a material tween
// keeps its material alive and targets the material.
#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"

namespace engine {

Tween DOColor(SpriteRenderer& renderer, Color endValue, float duration);
Tween DOFade(SpriteRenderer& renderer, float endAlpha, float duration);
// A float of the renderer's own material ("_FillPhase").
Tween DOFloat(Renderer& renderer, const std::string& property, float endValue, float duration);
Tween DOFloat(std::shared_ptr<Material> material, const std::string& property, float endValue, float duration);

}  // namespace engine
