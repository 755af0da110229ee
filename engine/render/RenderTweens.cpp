/*
 * Builds tweens that read and write one value of a sprite renderer or a material through a getter
 * and setter pair. Each function hands its lambdas to MakeLerpTween, sets the target, and for
 * renderers adds a link. What the lambdas capture decides how the value's owner stays reachable
 * while the tween runs.
 */
#include "engine/render/RenderTweens.h"

#include "engine/tween/TweenNode.h"

namespace engine {

using tween_detail::MakeLerpTween;

Tween DOColor(SpriteRenderer& r, Color end, float d) {
    SpriteRenderer* p = &r;
    Tween t = MakeLerpTween<Color>([p] { return p->color; }, [p](Color c) { p->color = c; }, end, d);
    // The lambdas hold a bare pointer, so this link is what ends the tween with the renderer.
    t.SetTarget(p).SetLink(Ref<SpriteRenderer>(p));
    return t;
}

Tween DOFade(SpriteRenderer& r, float end, float d) {
    SpriteRenderer* p = &r;
    // Touches alpha alone; red, green and blue stay free for other code to change meanwhile.
    Tween t = MakeLerpTween<float>([p] { return p->color.a; }, [p](float a) { p->color.a = a; }, end, d);
    t.SetTarget(p).SetLink(Ref<SpriteRenderer>(p));
    return t;
}

Tween DOFloat(Renderer& r, const std::string& property, float end, float d) {
    Renderer* p = &r;
    // Makes the renderer's private material now if it has none. Held weakly: once it is gone,
    // reads give 0 and writes are dropped.
    std::weak_ptr<Material> weak = r.materialPtr();
    Tween t = MakeLerpTween<float>(
        [weak, property] {
            auto m = weak.lock();
            return m ? m->GetFloat(property) : 0.0f;
        },
        [weak, property](float v) {
            if (auto m = weak.lock()) m->SetFloat(property, v);
        },
        end, d);
    t.SetTarget(r.materialPtr().get()).SetLink(Ref<Renderer>(p));
    return t;
}

Tween DOFloat(std::shared_ptr<Material> material, const std::string& property, float end, float d) {
    // No material gives an empty tween.
    if (!material) return Tween();
    Material* target = material.get();
    Tween t = MakeLerpTween<float>([material, property] { return material->GetFloat(property); },
                                   [material, property](float v) { material->SetFloat(property, v); }, end, d);
    t.SetTarget(target);
    return t;
}

}  // namespace engine
