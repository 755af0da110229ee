#include "engine/render/Renderer.h"

#include "base/History.h"

#include <cmath>

namespace engine {

void Material::SetFloat(const std::string& property, float value) {
    _floats[property] = value;
    base::AppendBounded(floatHistory, FloatRecord{property, value});
}

float Material::GetFloat(const std::string& property) const {
    auto it = _floats.find(property);
    return it == _floats.end() ? 0.0f : it->second;
}

void Material::SetColor(const std::string& property, Color value) {
    _colors[property] = value;
    base::AppendBounded(colorHistory, ColorRecord{property, value});
}

Color Material::GetColor(const std::string& property) const {
    auto it = _colors.find(property);
    return it == _colors.end() ? Color::white() : it->second;
}

bool Material::HasProperty(const std::string& property) const {
    return _floats.count(property) > 0 || _colors.count(property) > 0;
}

// No handle is copied on the way: effects set material values every frame.
Material& Renderer::material() {
    if (!_ownMaterial) {
        // Like the device: the first use makes a private copy of the shared material.
        _ownMaterial = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
        sharedMaterial = _ownMaterial;
    }
    return *_ownMaterial;
}

std::shared_ptr<Material> Renderer::materialPtr() {
    material();
    return _ownMaterial;
}

Bounds Renderer::bounds() const {
    const Vector3 c = transform().position();
    const Vector3 s = transform().lossyScale();
    const Vector3 e(std::fabs(s.x) * 0.5f, std::fabs(s.y) * 0.5f, std::fabs(s.z) * 0.5f);
    return {c - e, c + e};
}

Bounds SpriteRenderer::bounds() const {
    const Vector3 c = transform().position();
    const Vector3 s = transform().lossyScale();
    const Vector3 e(std::fabs(s.x * size.x) * 0.5f, std::fabs(s.y * size.y) * 0.5f, 0.0f);
    return {c - e, c + e};
}

}  // namespace engine
