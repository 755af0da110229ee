#pragma once
// Renderers, headless: they keep what a screen would use (sprite, colour,
// flips, sorting, material values) and draw nothing. A material records
// every value set on it so tests can read the flashes and fades.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/Physics.h"
#include "engine/render/Sprite.h"

namespace engine {

// A material property's name as materials and their histories hold it: one
// copy per distinct name for the whole program, so that setting a value, which
// effects do every frame, copies no string into the history. Reads as the name.
class PropertyName {
public:
    explicit PropertyName(const std::string& name);
    const std::string& str() const { return *_name; }
    operator const std::string&() const { return *_name; }
    friend bool operator==(const PropertyName& a, const PropertyName& b) { return a._name == b._name; }
    friend bool operator==(const PropertyName& a, std::string_view b) { return *a._name == b; }

private:
    const std::string* _name;
};

class Material {
public:
    explicit Material(std::string materialName = "Default") : name(std::move(materialName)) {}

    std::string name;

    void SetFloat(const std::string& property, float value);
    // 0 for a property never set.
    float GetFloat(const std::string& property) const;
    void SetColor(const std::string& property, Color value);
    // White for a property never set.
    Color GetColor(const std::string& property) const;
    bool HasProperty(const std::string& property) const;

    // The main colour ("_Color").
    Color color() const { return GetColor("_Color"); }
    void color(Color c) { SetColor("_Color", c); }

    struct FloatRecord {
        PropertyName property;
        float value;
    };
    struct ColorRecord {
        PropertyName property;
        Color value;
    };
    // Every value set, in order; the recent ones are kept (base/History.h).
    std::vector<FloatRecord> floatHistory;
    std::vector<ColorRecord> colorHistory;

private:
    // A material holds a handful of properties and effects set them every
    // frame: a short list searched in place beats a tree of nodes.
    std::vector<std::pair<PropertyName, float>> _floats;
    std::vector<std::pair<PropertyName, Color>> _colors;
};

class Renderer : public Component {
public:
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";

    // The renderer's own material, made on first use.
    Material& material();
    std::shared_ptr<Material> materialPtr();
    std::shared_ptr<Material> sharedMaterial;

    // World box of the renderer: its object's position and scale (no mesh is known headless).
    virtual Bounds bounds() const;
    bool isVisible() const { return isActiveAndEnabled(); }

private:
    std::shared_ptr<Material> _ownMaterial;
};

class MeshRenderer : public Renderer {};

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(Sprite initial) : sprite(std::move(initial)) {}
    Sprite sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    Vector2 size{1.0f, 1.0f};
    Bounds bounds() const override;
};

}  // namespace engine
