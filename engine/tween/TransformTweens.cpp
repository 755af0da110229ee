/*
 * Builds tweens that drive a transform's position, rotation and scale. The public functions pick a
 * getter and setter pair and hand it to a shared builder, which makes a tween from three parts: a
 * read of the current value, a write, and the rule that turns eased progress into a value. Each
 * builder passes its result through Bind, which ties the tween to the transform. That step matters
 * because the getters and setters hold a raw pointer to the transform, and only the link tells the
 * tween that the object has gone.
 */
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenNode.h"

namespace engine {
namespace {

using tween_detail::MakeLerpTween;
using tween_detail::MakeValueTween;

// The target is the address of the Transform itself, so a kill by target has to be given that same
// pointer.
Tween Bind(Tween tween, Transform& t) {
    tween.SetTarget(&t).SetLink(Ref<Transform>(&t));
    return tween;
}

// Getter and setter of one axis of a vector property, so other axes stay live.
template <typename Get, typename Set>
Tween Axis(Transform& t, int axis, float endValue, float duration, Get get, Set set) {
    Transform* tp = &t;
    return Bind(MakeLerpTween<float>([tp, axis, get] { return get(*tp)[axis]; },
                                     [tp, axis, get, set](float v) {
                                         // Read afresh on each step, so a DOMoveX and a DOMoveY on
                                         // one transform can run together, each writing back the
                                         // other's latest value.
                                         Vector3 p = get(*tp);
                                         // Axis 0 is x, 1 is y and anything else z; the getter
                                         // indexes with the same number, so callers must stay
                                         // within 0..2.
                                         if (axis == 0) p.x = v;
                                         else if (axis == 1) p.y = v;
                                         else p.z = v;
                                         set(*tp, p);
                                     },
                                     endValue, duration),
                t);
}

// Each property has one name for both its getter and its setter; wrapping the two in lambdas picks
// the overload and lets the templates below take them as plain callables.
auto GetWorld = [](Transform& t) { return t.position(); };
auto SetWorld = [](Transform& t, Vector3 v) { t.position(v); };
auto GetLocal = [](Transform& t) { return t.localPosition(); };
auto SetLocal = [](Transform& t, Vector3 v) { t.localPosition(v); };
auto GetScale = [](Transform& t) { return t.localScale(); };
auto SetScale = [](Transform& t, Vector3 v) { t.localScale(v); };

// Writes the whole vector on each step, so unlike Axis it overrides what others do to the single
// components meanwhile.
template <typename Get, typename Set>
Tween Vec(Transform& t, Vector3 endValue, float duration, Get get, Set set) {
    Transform* tp = &t;
    return Bind(MakeLerpTween<Vector3>([tp, get] { return get(*tp); }, [tp, set](Vector3 v) { set(*tp, v); }, endValue,
                                       duration),
                t);
}

// One flag chooses both the read and the write, so a tween cannot start from a local rotation and
// write a world one.
Tween Rot(Transform& t, Quaternion endValue, float duration, bool local) {
    Transform* tp = &t;
    return Bind(MakeValueTween<Quaternion>(
                    [tp, local] { return local ? tp->localRotation() : tp->rotation(); },
                    [tp, local](Quaternion q) {
                        if (local) tp->localRotation(q);
                        else tp->rotation(q);
                    },
                    [endValue](const Quaternion& start, float e, int) { return Quaternion::Slerp(start, endValue, e); },
                    duration),
                t);
}

template <typename Get, typename Set>
Tween Jump(Transform& t, Vector3 endValue, float power, int numJumps, float duration, Get get, Set set) {
    Transform* tp = &t;
    // Zero or a negative count becomes a single hop.
    const int jumps = std::max(1, numJumps);
    return Bind(MakeValueTween<Vector3>(
                    [tp, get] { return get(*tp); }, [tp, set](Vector3 v) { set(*tp, v); },
                    [endValue, power, jumps](const Vector3& start, float e, int) {
                        Vector3 p = tween_detail::LerpValue(start, endValue, e);
                        // An ease that overshoots takes e outside 0..1; there the path is followed
                        // without a hop.
                        if (e > 0.0f && e < 1.0f) {
                            // f is the progress within the current hop and 4f(1-f) a parabola that
                            // is 0 at both ends and 1 in the middle. With two jumps, e = 0.25
                            // gives j = 0.5 and f = 0.5, so the full power is added; e = 0.5 gives
                            // f = 0, a landing.
                            const float j = e * static_cast<float>(jumps);
                            const float f = j - std::floor(j);
                            p.y += power * 4.0f * f * (1.0f - f);
                        }
                        return p;
                    },
                    duration),
                t);
}

// Offset factor at progress t: a sine with `vibrato` half-swings under a linear decay. With
// vibrato 10, t = 0.05 is the first peak, 1 * 0.95; t = 0.15 is the first trough, -elasticity *
// 0.85.
float PunchWave(float t, int vibrato, float elasticity) {
    // Exactly zero at the ends, since the sine of a rounded multiple of pi would leave a small
    // residue on the value.
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    const float wave = std::sin(3.14159265f * static_cast<float>(std::max(1, vibrato)) * t);
    const float swing = wave < 0.0f ? wave * std::clamp(elasticity, 0.0f, 1.0f) : wave;
    return swing * (1.0f - t);
}

template <typename Get, typename Set>
Tween Punch(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity, Get get, Set set) {
    Transform* tp = &t;
    Tween tween = Bind(MakeValueTween<Vector3>(
                           [tp, get] { return get(*tp); }, [tp, set](Vector3 v) { set(*tp, v); },
                           [punch, vibrato, elasticity](const Vector3& start, float e, int) {
                               // Offsets the start value, not the live one, so the swings do not
                               // add up from step to step.
                               return start + punch * PunchWave(e, vibrato, elasticity);
                           },
                           duration),
                       t);
    // A new tween gets the manager's default ease, which would bunch up the swings; a caller can
    // still set another ease afterwards.
    tween.SetEase(Ease::Linear);
    return tween;
}

// Advances a counter kept in the world's manager, so shakes made in the same order from the same
// counter value get the same seeds. The unsigned arithmetic wraps by design of the language.
std::uint32_t NextShakeSeed() {
    auto& counter = World().Service<TweenManager>().noiseSeed;
    counter = counter * 1664525u + 1013904223u;
    return counter;
}

}  // namespace

Tween DOMove(Transform& t, Vector3 v, float d) { return Vec(t, v, d, GetWorld, SetWorld); }
Tween DOMoveX(Transform& t, float v, float d) { return Axis(t, 0, v, d, GetWorld, SetWorld); }
Tween DOMoveY(Transform& t, float v, float d) { return Axis(t, 1, v, d, GetWorld, SetWorld); }
Tween DOMoveZ(Transform& t, float v, float d) { return Axis(t, 2, v, d, GetWorld, SetWorld); }
Tween DOLocalMove(Transform& t, Vector3 v, float d) { return Vec(t, v, d, GetLocal, SetLocal); }
Tween DOLocalMoveX(Transform& t, float v, float d) { return Axis(t, 0, v, d, GetLocal, SetLocal); }
Tween DOLocalMoveY(Transform& t, float v, float d) { return Axis(t, 1, v, d, GetLocal, SetLocal); }
Tween DOLocalMoveZ(Transform& t, float v, float d) { return Axis(t, 2, v, d, GetLocal, SetLocal); }

Tween DOScale(Transform& t, Vector3 v, float d) { return Vec(t, v, d, GetScale, SetScale); }
// Uniform scale: the one number is the end value of all three axes.
Tween DOScale(Transform& t, float v, float d) { return Vec(t, Vector3(v, v, v), d, GetScale, SetScale); }
Tween DOScaleX(Transform& t, float v, float d) { return Axis(t, 0, v, d, GetScale, SetScale); }
Tween DOScaleY(Transform& t, float v, float d) { return Axis(t, 1, v, d, GetScale, SetScale); }

Tween DORotateQuaternion(Transform& t, Quaternion v, float d) { return Rot(t, v, d, false); }
Tween DOLocalRotateQuaternion(Transform& t, Quaternion v, float d) { return Rot(t, v, d, true); }
// The angles become an end orientation at once, so whole turns are not kept: 450 degrees about one
// axis ends as 90.
Tween DORotate(Transform& t, Vector3 e, float d) { return Rot(t, Quaternion::Euler(e), d, false); }
Tween DOLocalRotate(Transform& t, Vector3 e, float d) { return Rot(t, Quaternion::Euler(e), d, true); }

Tween DOJump(Transform& t, Vector3 v, float p, int n, float d) { return Jump(t, v, p, n, d, GetWorld, SetWorld); }
Tween DOLocalJump(Transform& t, Vector3 v, float p, int n, float d) { return Jump(t, v, p, n, d, GetLocal, SetLocal); }

Tween DOPunchScale(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
    return Punch(t, punch, d, vibrato, elasticity, GetScale, SetScale);
}
// Works on the local position, so a parent may move during the punch without being fought.
Tween DOPunchPosition(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
    return Punch(t, punch, d, vibrato, elasticity, GetLocal, SetLocal);
}

Tween DOShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    // Key offsets, one per 1/vibrato of a second (at least two), the first and last at rest.
    const int keys = std::max(2, static_cast<int>(std::lround(static_cast<float>(std::max(1, vibrato)) * duration)));
    std::uint32_t state = NextShakeSeed();
    auto next01 = [&state] {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, so the result stays below 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    // Built once and shared by pointer: copies of the lambda do not copy the table, and repeated
    // loops replay the same shake.
    auto offsets = std::make_shared<std::vector<Vector3>>();
    offsets->push_back(Vector3::zero());
    float angle = next01() * 360.0f;
    for (int k = 1; k < keys; ++k) {
        // With 5 keys the inner offsets k = 1..4 are scaled by 0.8, 0.6, 0.4 and 0.2.
        const float fade = fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(keys) : 1.0f;
        angle = angle + 180.0f + (next01() * 2.0f - 1.0f) * randomness;
        const float rad = angle * 3.14159265f / 180.0f;
        offsets->push_back(Vector3(std::cos(rad), std::sin(rad), 0.0f) * (strength * fade));
    }
    offsets->push_back(Vector3::zero());
    Transform* tp = &t;
    Tween tween = Bind(MakeValueTween<Vector3>(
                           [tp] { return tp->localPosition(); }, [tp](Vector3 v) { tp->localPosition(v); },
                           [offsets](const Vector3& start, float e, int) {
                               const auto& o = *offsets;
                               const float pos = e * static_cast<float>(o.size() - 1);
                               // Six offsets make five segments: e = 0.5 gives pos 2.5, halfway
                               // from o[2] to o[3]. At e = 1 pos is 5, and the cap keeps i at 4
                               // with f = 1, which lands on the final zero instead of reading past
                               // the table. The floor of 0 does the same for an ease that dips
                               // below zero.
                               const size_t i = std::min(o.size() - 2, static_cast<size_t>(std::max(0.0f, pos)));
                               const float f = std::clamp(pos - static_cast<float>(i), 0.0f, 1.0f);
                               return start + tween_detail::LerpValue(o[i], o[i + 1], f);
                           },
                           duration),
                       t);
    tween.SetEase(Ease::Linear);
    return tween;
}

}  // namespace engine
