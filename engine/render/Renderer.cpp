#include "engine/render/Renderer.h"

#include "base/History.h"

#include <cmath>
#include <mutex>
#include <unordered_set>

namespace engine {

PropertyName::PropertyName(const std::string& name) {
    // Node-based: a name, once in, keeps its address for good. Names are few
    // (a handful per shader), so none is ever dropped.
    static std::mutex lock;
    static std::unordered_set<std::string> names;
    std::lock_guard<std::mutex> guard(lock);
    _name = &*names.insert(name).first;
}

namespace {
template <typename T>
const T* Find(const std::vector<std::pair<PropertyName, T>>& values, const std::string& property) {
    for (const auto& [name, value] : values)
        if (name.str() == property) return &value;
    return nullptr;
}

// The entry of `property`, made on its first set.
template <typename T>
std::pair<PropertyName, T>& Set(std::vector<std::pair<PropertyName, T>>& values, const std::string& property, T value) {
    for (auto& entry : values)
        if (entry.first.str() == property) {
            entry.second = value;
            return entry;
        }
    return values.emplace_back(PropertyName(property), value);
}
}  // namespace

void Material::SetFloat(const std::string& property, float value) {
    const auto& entry = Set(_floats, property, value);
    base::AppendBounded(floatHistory, FloatRecord{entry.first, value});
}

float Material::GetFloat(const std::string& property) const {
    const float* found = Find(_floats, property);
    return found ? *found : 0.0f;
}

void Material::SetColor(const std::string& property, Color value) {
    const auto& entry = Set(_colors, property, value);
    base::AppendBounded(colorHistory, ColorRecord{entry.first, value});
}

Color Material::GetColor(const std::string& property) const {
    const Color* found = Find(_colors, property);
    return found ? *found : Color::white();
}

bool Material::HasProperty(const std::string& property) const {
    return Find(_floats, property) || Find(_colors, property);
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
