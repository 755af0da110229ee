#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>  // SSE2, which every x86-64 has

#include "base/Log.h"
#include "engine/Engine.h"
#include "engine/Prefetch.h"
#include "engine/WorldState.h"

namespace engine {
namespace {

PhysicsWorld& WorldPhysics() { return World().Service<PhysicsWorld>(); }

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

Bounds BoxBounds(const Transform& t, Vector3 center, Vector3 size) {
    const Vector3 c = t.TransformPoint(center);
    const Vector3 half = Abs(Vector3::Scale(size, t.lossyScale())) * 0.5f;
    // The axis-aligned box around the rotated one.
    const Quaternion q = t.rotation();
    const Vector3 ax = Abs(q * Vector3(half.x, 0, 0));
    const Vector3 ay = Abs(q * Vector3(0, half.y, 0));
    const Vector3 az = Abs(q * Vector3(0, 0, half.z));
    const Vector3 e = ax + ay + az;
    return {c - e, c + e};
}

// A ball's shape: its centre, radius and the box around it.
physics_detail::Shape Ball(Vector3 c, float r) {
    physics_detail::Shape s;
    s.sphere = true;
    s.c = c;
    s.r = r;
    s.b = {c - Vector3(r, r, r), c + Vector3(r, r, r)};
    return s;
}

Vector3 ClosestPoint(const Bounds& b, Vector3 p) {
    return {std::clamp(p.x, b.min.x, b.max.x), std::clamp(p.y, b.min.y, b.max.y), std::clamp(p.z, b.min.z, b.max.z)};
}

// The length of a finite `d` is at least `a`, one of its parts: the rounded root of
// a rounded square of a float is that float in binary arithmetic (while the square is
// a normal number), and adding squares never makes a rounded sum smaller.
bool AtLeastPart(float a, float r) { return std::fabs(a) >= r && std::fabs(a) >= 1e-18f; }

// The rest of SphereOutOfBox, for a pair not found apart along an axis; `d`
// runs from the box's closest point to the centre.
bool SphereNearBox(Vector3 c, float r, const Bounds& b, Vector3 d, Vector3& push) {
    const float dist = d.magnitude();
    if (dist >= r) return false;
    if (dist > 1e-6f) {
        push = d * ((r - dist) / dist);
        return true;
    }
    // Centre inside the box: leave through the nearest face.
    const float pens[6] = {c.x - b.min.x, b.max.x - c.x, c.y - b.min.y, b.max.y - c.y, c.z - b.min.z, b.max.z - c.z};
    const Vector3 dirs[6] = {Vector3::left(), Vector3::right(), Vector3::down(), Vector3::up(), Vector3::back(),
                             Vector3::forward()};
    int best = 3;  // prefer up on ties
    for (int i = 0; i < 6; ++i)
        if (pens[i] < pens[best]) best = i;
    push = dirs[best] * (pens[best] + r);
    return true;
}

// Push that moves a sphere out of a box. The first test is inlined: most pairs
// a trigger looks at are apart along one axis already, with no root to take.
[[gnu::always_inline]] inline bool SphereOutOfBox(Vector3 c, float r, const Bounds& b, Vector3& push) {
    const Vector3 q = ClosestPoint(b, c);
    const Vector3 d = c - q;
    if (Finite(d) && (AtLeastPart(d.x, r) || AtLeastPart(d.y, r) || AtLeastPart(d.z, r))) return false;
    return SphereNearBox(c, r, b, d, push);
}

bool BoxOutOfBox(const Bounds& a, const Bounds& b, Vector3& push) {
    if (!a.Intersects(b)) return false;
    const float pens[6] = {a.max.x - b.min.x, b.max.x - a.min.x, a.max.y - b.min.y,
                           b.max.y - a.min.y, a.max.z - b.min.z, b.max.z - a.min.z};
    const Vector3 dirs[6] = {Vector3::left(), Vector3::right(), Vector3::down(), Vector3::up(), Vector3::back(),
                             Vector3::forward()};
    int best = 3;
    for (int i = 0; i < 6; ++i)
        if (pens[i] < pens[best]) best = i;
    if (pens[best] <= 0.0f) return false;  // only touching faces
    push = dirs[best] * pens[best];
    return true;
}

// Separate, inlined into the trigger pass, which asks it once a pair.
[[gnu::always_inline]] inline bool Meets(const physics_detail::Shape& mover, const physics_detail::Shape& obstacle,
                                         Vector3& push) {
    if (mover.sphere && obstacle.sphere) {
        const Vector3 d = mover.c - obstacle.c;
        const float sum = mover.r + obstacle.r;
        const float dist = d.magnitude();
        if (dist >= sum) return false;
        push = dist > 1e-6f ? d * ((sum - dist) / dist) : Vector3::up() * sum;
        return true;
    }
    if (mover.sphere) return SphereOutOfBox(mover.c, mover.r, obstacle.b, push);
    if (obstacle.sphere) {
        Vector3 out;
        if (!SphereOutOfBox(obstacle.c, obstacle.r, mover.b, out)) return false;
        push = -out;
        return true;
    }
    return BoxOutOfBox(mover.b, obstacle.b, push);
}

}  // namespace

namespace physics_detail {

const Shape& ShapeOf(const Collider& collider) {
    auto& cache = collider._cachedShape;
    const Transform& t = collider.transform();
    const bool sphere = collider.kind() == Collider::Kind::Sphere;
    const Vector3 size = sphere ? Vector3(static_cast<const SphereCollider&>(collider).radius, 0, 0)
                                : static_cast<const BoxCollider&>(collider).size;
    auto same = [](Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    if (cache.known && detail::ObjectAccess::WorldUnchangedSince(t, cache.version) && same(cache.center, collider.center) &&
        same(cache.size, size))
        return cache.shape;
    Shape& s = cache.shape;
    if (sphere) {
        const auto& ball = static_cast<const SphereCollider&>(collider);
        s = Ball(ball.WorldCenter(), ball.WorldRadius());
    } else {
        s.sphere = false;
        s.r = 0.0f;
        s.b = collider.bounds();
        s.c = s.b.center();
    }
    // Reading the world values above left the transform's cache valid at this version.
    cache.known = true;
    cache.version = detail::ObjectAccess::WorldVersion(t);
    cache.center = collider.center;
    cache.size = size;
    return s;
}

// The move of `mover` that ends its overlap with `obstacle`; false when apart.
bool Separate(const Shape& mover, const Shape& obstacle, Vector3& push) { return Meets(mover, obstacle, push); }

bool LayersTouch(const IgnoreMatrix& ignore, int a, int b) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return (ignore[a] & (1u << b)) == 0;
}

namespace {

// One body, one collider and one piece of scenery after another.
void ContactOne(ContactBody& body, const ContactShape* own, const std::vector<ContactShape>& scenery,
                const IgnoreMatrix& ignore, Vector3 gravity, float dt) {
    Vector3 v = body.v;
    Vector3 moved = body.moved;
    for (std::uint32_t k = 0; k < body.count; ++k) {
        Shape mine = own[k].shape;
        mine.Move(moved);
        for (const ContactShape& obstacle : scenery) {
            if (!LayersTouch(ignore, own[k].layer, obstacle.layer)) continue;
            Vector3 push;
            if (!Separate(mine, obstacle.shape, push)) continue;
            mine.Move(push);
            moved += push;
            const float len = push.magnitude();
            if (len <= 0.0f) continue;
            const Vector3 n = push / len;
            const float into = Vector3::Dot(v, n);
            if (into < 0.0f) v -= n * into;
            // Resting on a surface that holds it up: friction slows the sliding.
            const float support = -Vector3::Dot(gravity, n);
            if (support > 0.0f) {
                const Vector3 tangent = v - n * Vector3::Dot(v, n);
                const float speed = tangent.magnitude();
                const float mu = 0.5f * (own[k].friction + obstacle.friction);
                const float slow = mu * support * dt;
                if (speed > 0.0f) v -= speed <= slow ? tangent : tangent * (slow / speed);
            }
        }
    }
    body.v = v;
    body.moved = moved;
}

// Four lanes of floats, one body each. Every operation is the one ContactOne does
// for that body (SSE arithmetic rounds each lane as the scalar one does), and
// the branches become lane masks.
struct V4 {
    __m128 x, y, z;
};
__m128 Select(__m128 mask, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }
V4 Select(__m128 mask, V4 a, V4 b) { return {Select(mask, a.x, b.x), Select(mask, a.y, b.y), Select(mask, a.z, b.z)}; }
V4 Add(V4 a, V4 b) { return {_mm_add_ps(a.x, b.x), _mm_add_ps(a.y, b.y), _mm_add_ps(a.z, b.z)}; }
V4 Sub(V4 a, V4 b) { return {_mm_sub_ps(a.x, b.x), _mm_sub_ps(a.y, b.y), _mm_sub_ps(a.z, b.z)}; }
V4 Mul(V4 a, __m128 s) { return {_mm_mul_ps(a.x, s), _mm_mul_ps(a.y, s), _mm_mul_ps(a.z, s)}; }
V4 Div(V4 a, __m128 s) { return {_mm_div_ps(a.x, s), _mm_div_ps(a.y, s), _mm_div_ps(a.z, s)}; }
__m128 Dot(V4 a, V4 b) {
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(a.x, b.x), _mm_mul_ps(a.y, b.y)), _mm_mul_ps(a.z, b.z));
}
// std::clamp: below the low end the low end, above the high end the high end.
__m128 Clamp(__m128 p, float lo, float hi) {
    const __m128 l = _mm_set1_ps(lo), h = _mm_set1_ps(hi);
    return Select(_mm_cmplt_ps(p, l), l, Select(_mm_cmplt_ps(h, p), h, p));
}

// Four bodies of one sphere each against scenery of boxes only. Returns the
// lanes whose sphere centre went inside a box (left through the nearest face,
// which ContactOne works out on its own).
int ContactFour(ContactBody* const* bodies, const ContactShape* const* own, const std::vector<ContactShape>& scenery,
                const IgnoreMatrix& ignore, Vector3 gravity, float dt) {
    // Gathered lane by lane in registers: four scalar stores read back as one
    // vector would wait for the stores to land.
    auto gather = [](auto value) { return _mm_setr_ps(value(0), value(1), value(2), value(3)); };
    auto gather3 = [&](auto value) {
        return V4{gather([&](int l) { return value(l).x; }), gather([&](int l) { return value(l).y; }),
                  gather([&](int l) { return value(l).z; })};
    };
    V4 v = gather3([&](int l) { return bodies[l]->v; });
    V4 moved = gather3([&](int l) { return bodies[l]->moved; });
    V4 c = Add(gather3([&](int l) { return own[l]->shape.c; }), moved);
    const __m128 r = gather([&](int l) { return own[l]->shape.r; });
    const __m128 friction = gather([&](int l) { return own[l]->friction; });
    const __m128 zero = _mm_setzero_ps();
    const __m128 signBit = _mm_set1_ps(-0.0f);
    const V4 g{_mm_set1_ps(gravity.x), _mm_set1_ps(gravity.y), _mm_set1_ps(gravity.z)};
    const __m128 step = _mm_set1_ps(dt);
    int inside = 0;
    for (const ContactShape& obstacle : scenery) {
        alignas(16) std::int32_t touch[4];
        for (int l = 0; l < 4; ++l) touch[l] = LayersTouch(ignore, own[l]->layer, obstacle.layer) ? -1 : 0;
        const Bounds& box = obstacle.shape.b;
        const V4 q{Clamp(c.x, box.min.x, box.max.x), Clamp(c.y, box.min.y, box.max.y), Clamp(c.z, box.min.z, box.max.z)};
        const V4 d = Sub(c, q);
        const __m128 dist = _mm_sqrt_ps(Dot(d, d));
        __m128 hit = _mm_and_ps(_mm_castsi128_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(touch))),
                                _mm_cmpnge_ps(dist, r));
        inside |= _mm_movemask_ps(_mm_and_ps(hit, _mm_cmpngt_ps(dist, _mm_set1_ps(1e-6f))));
        if (_mm_movemask_ps(hit) == 0) continue;
        const V4 push = Mul(d, _mm_div_ps(_mm_sub_ps(r, dist), dist));
        c = Select(hit, Add(c, push), c);
        moved = Select(hit, Add(moved, push), moved);
        const __m128 len = _mm_sqrt_ps(Dot(push, push));
        const __m128 live = _mm_and_ps(hit, _mm_cmpnle_ps(len, zero));
        const V4 n = Div(push, len);
        const __m128 into = Dot(v, n);
        v = Select(_mm_and_ps(live, _mm_cmplt_ps(into, zero)), Sub(v, Mul(n, into)), v);
        const __m128 support = _mm_xor_ps(Dot(g, n), signBit);
        const V4 tangent = Sub(v, Mul(n, Dot(v, n)));
        // A body at rest on the ground has no sideways speed: the root of a square
        // sum is above zero exactly when the sum is, so the root waits for a lane that slides.
        const __m128 square = Dot(tangent, tangent);
        const __m128 slide = _mm_and_ps(_mm_and_ps(live, _mm_cmpgt_ps(support, zero)), _mm_cmpgt_ps(square, zero));
        if (_mm_movemask_ps(slide) == 0) continue;
        const __m128 speed = _mm_sqrt_ps(square);
        const __m128 mu = _mm_mul_ps(_mm_set1_ps(0.5f), _mm_add_ps(friction, _mm_set1_ps(obstacle.friction)));
        const __m128 slow = _mm_mul_ps(_mm_mul_ps(mu, support), step);
        const V4 slowed = Select(_mm_cmple_ps(speed, slow), tangent, Mul(tangent, _mm_div_ps(slow, speed)));
        v = Select(slide, Sub(v, slowed), v);
    }
    alignas(16) float out[6][4];
    _mm_store_ps(out[0], v.x);
    _mm_store_ps(out[1], v.y);
    _mm_store_ps(out[2], v.z);
    _mm_store_ps(out[3], moved.x);
    _mm_store_ps(out[4], moved.y);
    _mm_store_ps(out[5], moved.z);
    for (int l = 0; l < 4; ++l) {
        if (inside & (1 << l)) continue;
        bodies[l]->v = {out[0][l], out[1][l], out[2][l]};
        bodies[l]->moved = {out[3][l], out[4][l], out[5][l]};
    }
    return inside;
}

}  // namespace

void Contacts(std::vector<ContactBody>& bodies, const std::vector<ContactShape>& own,
              const std::vector<ContactShape>& scenery, const IgnoreMatrix& ignore, Vector3 gravity, float dt) {
    const bool boxes = std::all_of(scenery.begin(), scenery.end(), [](const ContactShape& s) { return !s.shape.sphere; });
    ContactBody* lane[4];
    const ContactShape* laneShape[4];
    int lanes = 0;
    for (ContactBody& body : bodies) {
        if (!boxes || body.count != 1 || !own[body.first].shape.sphere) {
            ContactOne(body, &own[body.first], scenery, ignore, gravity, dt);
            continue;
        }
        lane[lanes] = &body;
        laneShape[lanes] = &own[body.first];
        if (++lanes < 4) continue;
        lanes = 0;
        const int inside = ContactFour(lane, laneShape, scenery, ignore, gravity, dt);
        for (int l = 0; l < 4; ++l)
            if (inside & (1 << l)) ContactOne(*lane[l], laneShape[l], scenery, ignore, gravity, dt);
    }
    for (int l = 0; l < lanes; ++l) ContactOne(*lane[l], laneShape[l], scenery, ignore, gravity, dt);
}

}  // namespace physics_detail

using physics_detail::Separate;
using physics_detail::Shape;
using physics_detail::ShapeOf;

// ---- Layers ----

int LayerMask::NameToLayer(const std::string& layerName) {
    if (layerName.empty()) return -1;
    auto& names = WorldPhysics().layerNames;
    for (int i = 0; i < 32; ++i)
        if (names[i] == layerName) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return WorldPhysics().layerNames[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string> layerNames) {
    int mask = 0;
    for (auto& n : layerNames) {
        const int layer = NameToLayer(n);
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

void LayerMask::SetLayerName(int layer, const std::string& layerName) {
    if (layer < 0 || layer >= 32) {
        base::LogWarning("[LayerMask] Layer out of range: " + std::to_string(layer));
        return;
    }
    WorldPhysics().layerNames[layer] = layerName;
}

// ---- Colliders ----

Collider::Collider(Kind kind) : _world(&WorldPhysics()), _kind(kind) {}
// The physics world is a service of the world, which outlives every object in it.
Collider::~Collider() { _world->Remove(this); }
void Collider::OnDestroy() { _world->Remove(this); }
void Collider::LiveChanged(bool live) { _world->SetLive(this, live); }

Rigidbody* Collider::attachedRigidbody() const {
    if (_bodyStamp != _world->BodyStamp()) {
        _body = GetComponentInParent<Rigidbody>(true);
        _bodyStamp = _world->BodyStamp();
    }
    return _body;
}

namespace {
bool Finite(Quaternion q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }
bool NoNegativeZero(Vector3 v) {
    return !(v.x == 0.0f && std::signbit(v.x)) && !(v.y == 0.0f && std::signbit(v.y)) && !(v.z == 0.0f && std::signbit(v.z));
}
Vector3 PlusZero(Vector3 v) { return {v.x + 0.0f, v.y + 0.0f, v.z + 0.0f}; }
}  // namespace

namespace {
using physics_detail::CentreRule;
// Forced inline: the body step takes them once a body, and calls would cost more than the work.
// The conditions of WorldCenter's short ways that do not depend on the position.
[[gnu::always_inline]] inline CentreRule RuleOf(const SphereCollider& ball) {
    const Transform& t = ball.transform();
    const Vector3 center = ball.center;
    CentreRule rule;
    if (center.x == 0.0f && center.y == 0.0f && center.z == 0.0f) {
        if (Finite(t.localScale()) && Finite(t.localRotation())) rule.kind = CentreRule::Kind::AtPosition;
    } else if (detail::ObjectAccess::TranslationOnly(t) && Finite(center)) {
        const Transform* up = t.parent();
        if (!up || detail::ObjectAccess::ChainIdentity(*up)) {
            rule.kind = CentreRule::Kind::Offset;
            rule.offset = PlusZero(center);
        }
    }
    return rule;
}

// The centre WorldCenter's short way gives for a ball whose object stands at
// `p` in the world and `local` in its parent, the rule's other conditions
// holding; false where it would take the long way.
[[gnu::always_inline]] inline bool CentreAt(const CentreRule& rule, Vector3 p, Vector3 local, Vector3& c) {
    switch (rule.kind) {
    case CentreRule::Kind::Offset:
        if (!Finite(p)) return false;
        c = {p.x + rule.offset.x, p.y + rule.offset.y, p.z + rule.offset.z};
        return true;
    case CentreRule::Kind::AtPosition:
        if (!Finite(local) || !NoNegativeZero(local)) return false;
        c = p;
        return true;
    case CentreRule::Kind::None: break;
    }
    return false;
}
}  // namespace

// A collider centred on its object (the usual case) reads the transform's cached
// position. That is TransformPoint(zero) bit for bit: with finite local values the
// zero offset scales and turns into zeros, and adding a zero to the local position
// changes nothing unless a coordinate there is -0.
// A fighter's ball sits above its feet on an object that neither turns nor scales,
// under a pool root that passes points on unchanged: TransformPoint gives the local
// position plus the offset (made +0 where it is -0), and so does the cached position
// plus that offset, since a sum with an addend that is not -0 is never -0.
Vector3 SphereCollider::WorldCenter() const {
    const Transform& t = transform();
    const Vector3 p = t.position();  // brings the parents' cached values up to date before the rule reads them
    Vector3 c;
    if (CentreAt(RuleOf(*this), p, t.localPosition(), c)) return c;
    return t.TransformPoint(center);
}

namespace {
// A move leaves turn, scale, radius and parents as they were: only the
// conditions on the position are asked again.
[[gnu::always_inline]] inline bool Moved(const Transform& t, const CentreRule& rule, const Shape& before, Shape& after) {
    if (rule.kind == CentreRule::Kind::Offset) {
        const Transform* up = t.parent();
        if (up && !detail::ObjectAccess::ChainIdentity(*up)) return false;
    }
    Vector3 c;
    if (!CentreAt(rule, t.position(), t.localPosition(), c)) return false;
    after = Ball(c, before.r);
    return true;
}
}  // namespace

namespace physics_detail {
CentreRule CentreRuleOf(const SphereCollider& ball) { return RuleOf(ball); }
bool MovedBall(const Transform& t, const CentreRule& rule, const Shape& before, Shape& after) {
    return Moved(t, rule, before, after);
}
}  // namespace physics_detail

namespace {
// WorldRadius, inlined into the body step.
[[gnu::always_inline]] inline float RadiusOf(const SphereCollider& ball) {
    const Vector3 s = Abs(ball.transform().lossyScale());
    return ball.radius * std::max(s.x, std::max(s.y, s.z));
}
}  // namespace

float SphereCollider::WorldRadius() const { return RadiusOf(*this); }

Bounds SphereCollider::bounds() const { return Ball(WorldCenter(), WorldRadius()).b; }

bool SphereCollider::OverlapsSphere(Vector3 c, float r) const {
    const float sum = WorldRadius() + r;
    return (WorldCenter() - c).sqrMagnitude() <= sum * sum;
}

bool SphereCollider::Separation(const Collider& obstacle, Vector3& push) const {
    return Separate(ShapeOf(*this), ShapeOf(obstacle), push);
}

Bounds BoxCollider::bounds() const { return BoxBounds(transform(), center, size); }

bool BoxCollider::OverlapsSphere(Vector3 c, float r) const {
    return (ClosestPoint(bounds(), c) - c).sqrMagnitude() <= r * r;
}

bool BoxCollider::Separation(const Collider& obstacle, Vector3& push) const {
    return Separate(ShapeOf(*this), ShapeOf(obstacle), push);
}

// ---- Rigidbody ----

Rigidbody::Rigidbody() : _world(&WorldPhysics()) { _world->BodiesChanged(); }
Rigidbody::~Rigidbody() {
    _world->Remove(this);
    _world->BodiesChanged();
}
void Rigidbody::OnDestroy() { _world->Remove(this); }

void Rigidbody::LookAround() const {
    if (_aboveStamp == _world->BodyStamp()) return;
    const Transform* up = transform().parent();
    _underABody = up && up->gameObject()->GetComponentInParent<Rigidbody>(true) != nullptr;
    // The first body of an object does not see a second, but the second sees the
    // first: asked of every live body, that finds every pair that both move.
    _sharesObject = gameObject()->GetComponent<Rigidbody>() != this;
    _aboveStamp = _world->BodyStamp();
}
void Rigidbody::LiveChanged(bool live) { _world->SetLive(this, live); }

void Rigidbody::velocity(Vector3 v) {
    if (!Finite(v)) {
        base::LogWarning("[Rigidbody] Ignored a velocity that is not finite");
        return;
    }
    _velocity = v;
}

Vector3 Rigidbody::position() const { return transform().position(); }

void Rigidbody::position(Vector3 p) {
    if (Finite(p)) transform().position(p);
}

void Rigidbody::MovePosition(Vector3 p) {
    if (!Finite(p)) {
        base::LogWarning("[Rigidbody] Ignored a move to a position that is not finite");
        return;
    }
    _move = p;
    _hasMove = true;
}

void Rigidbody::MoveRotation(Quaternion q) {
    _turn = q;
    _hasTurn = true;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!Finite(force) || isKinematic) return;
    const float m = mass > 0.0f ? mass : 1.0f;
    switch (mode) {
    case ForceMode::Force: _pendingForce += force / m; break;
    case ForceMode::Acceleration: _pendingForce += force; break;
    case ForceMode::Impulse: _velocity += force / m; break;
    case ForceMode::VelocityChange: _velocity += force; break;
    }
}

// ---- World ----

namespace {
// Every body, collider and transform of a step is a heap object of its own, and
// a pass reads a little of each: it asks for the next ones a few turns ahead.
constexpr std::size_t kAhead = 4;
// Bodies moved before their contacts are worked out together, four side by side.
constexpr std::size_t kFinishEvery = 16;
// A component's object: its transform and its layer.
void PrefetchPlace(const Component& c) {
    const GameObject* go = c.gameObject();
    PrefetchLines(&go->transform(), sizeof(Transform));
    __builtin_prefetch(&go->layer);
}
}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) {
    layerNames[0] = "Default";
    layerNames[1] = "TransparentFX";
    layerNames[2] = "Ignore Raycast";
    layerNames[4] = "Water";
    layerNames[5] = "UI";
    engine.AddPhaseHook(FramePhase::Physics, [this](float dt) { Step(dt); });
}

bool PhysicsWorld::LayersTouch(int a, int b) const { return physics_detail::LayersTouch(ignoreMatrix, a, b); }

namespace {
// Kept in the order the objects were made (instance ids grow with every object).
template <typename T>
void SetListed(std::vector<T*>& list, T* item, bool listed) {
    auto at = std::lower_bound(list.begin(), list.end(), item,
                               [](const T* a, const T* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    const bool there = at != list.end() && *at == item;
    if (listed && !there) list.insert(at, item);
    if (!listed && there) list.erase(at);
}
}  // namespace

void PhysicsWorld::SetLive(Collider* c, bool live) { SetListed(_liveColliders, c, live); }
void PhysicsWorld::SetLive(Rigidbody* b, bool live) { SetListed(_liveBodies, b, live); }

void PhysicsWorld::Remove(Collider* c) {
    SetListed(_liveColliders, c, false);
    std::erase(_statics, c);
    std::erase_if(_touching, [c](const auto& p) { return p.first == c || p.second == c; });
}
void PhysicsWorld::Remove(Rigidbody* b) { SetListed(_liveBodies, b, false); }

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f)) return;
    // One pass over the live colliders: which body owns each, and the scenery
    // (colliders without a body) that bodies are kept out of. Nothing in the
    // body step runs game code, so the pass holds until the triggers.
    const std::uint64_t step = ++_stepCount;
    auto gather = [step](Rigidbody& body) {
        if (body._gatheredAt == step) return;
        body._gatheredAt = step;
        body._colliders.clear();
    };
    _live.clear();
    _statics.clear();
    _anyBody = false;
    _anyTrigger = false;
    const std::size_t colliders = _liveColliders.size();
    // Last step's bodies, by place in the list: asking for a body ahead needs
    // no read of its collider, which is still on its way in.
    _bodyHints.resize(colliders);
    for (std::size_t i = 0; i < colliders; ++i) {
        if (i + 2 * kAhead < colliders) {
            PrefetchLines(_liveColliders[i + 2 * kAhead], sizeof(SphereCollider));
            if (const Rigidbody* ahead = _bodyHints[i + 2 * kAhead]) PrefetchLines(ahead, sizeof(Rigidbody));
        }
        Collider* c = _liveColliders[i];
        // The stamps are asked here, so only a collider or body that must look again pays a call.
        Rigidbody* body = c->_bodyStamp == _bodyStamp ? c->_body : c->attachedRigidbody();
        _bodyHints[i] = body;
        _anyBody |= body != nullptr;
        c->_liveSlot = static_cast<std::uint32_t>(i);
        const bool trigger = c->isTrigger;
        _live.push_back({c, body, trigger});
        _anyTrigger |= trigger;
        if (trigger) continue;
        if (body) {
            gather(*body);
            body->_colliders.push_back(c);
        } else {
            _statics.push_back(c);
        }
    }
    _scenery.clear();
    if (!_liveBodies.empty())
        for (Collider* c : _statics) _scenery.push_back({ShapeOf(*c), c->gameObject()->layer, c->friction});
    // A body under another moves with it, so it must see that one finished.
    // Two bodies on one object both move it: neither's shapes hold once it has stepped.
    bool nested = false;
    bool shared = false;
    for (std::size_t i = 0; i < _liveBodies.size(); ++i) {
        if (i + kAhead < _liveBodies.size()) PrefetchLines(_liveBodies[i + kAhead], sizeof(Rigidbody));
        Rigidbody* body = _liveBodies[i];
        gather(*body);
        if (body->_aboveStamp != _bodyStamp) body->LookAround();
        nested |= body->_underABody;
        shared |= body->_sharesObject;
    }
    _shared = shared;
    _keepShapes = _anyBody && _anyTrigger && !nested && !shared;
    _met.assign(_live.size(), nullptr);
    Integrate(dt, nested);
    Triggers();
}

bool PhysicsWorld::Advance(Rigidbody& body, float dt) {
    Transform& t = body.transform();
    if (body._hasTurn) {
        t.rotation(body._turn);
        body._hasTurn = false;
    }
    if (body._hasMove) {
        t.position(body._move);
        body._hasMove = false;
    }
    if (body.isKinematic) {
        // A kinematic body has no speed of its own; one made dynamic again starts at rest
        // instead of flying off with what it had before (a pooled fighter that died mid-air).
        body._pendingForce = Vector3::zero();
        body._velocity = Vector3::zero();
        return false;
    }
    Vector3 v = body._velocity;
    if (body.useGravity) v += gravity * dt;
    v += body._pendingForce * dt;
    body._pendingForce = Vector3::zero();
    if (body.drag > 0.0f) v *= 1.0f / (1.0f + body.drag * dt);
    if (v.sqrMagnitude() > 0.0f) t.position(t.position() + v * dt);
    body._velocity = v;
    return true;
}

// Flattened: it runs once a body, and the list appends and small helpers it
// calls cost more as calls than as the work they do.
[[gnu::flatten]] bool PhysicsWorld::AdvanceLate(Rigidbody& body, float dt) {
    if (body._hasTurn || body.isKinematic || body._colliders.size() != 1) return false;
    const Collider& own = *body._colliders.front();
    if (own.kind() != Collider::Kind::Sphere || own.gameObject() != body.gameObject()) return false;
    const auto& ball = static_cast<const SphereCollider&>(own);
    Transform& t = body.transform();
    Vector3 p = t.position();  // brings the parents' cached values up to date first
    const Transform* up = t.parent();
    if (up && !detail::ObjectAccess::ChainIdentity(*up)) return false;
    const CentreRule rule = RuleOf(ball);
    if (rule.kind == CentreRule::Kind::None) return false;
    // The speed Advance works out, in the same steps.
    Vector3 v = body._velocity;
    if (body.useGravity) v += gravity * dt;
    v += body._pendingForce * dt;
    if (body.drag > 0.0f) v *= 1.0f / (1.0f + body.drag * dt);
    // Under such levels a finite position written is read back plus zero, and a
    // root's as it is (see Transform::position).
    auto readBack = [up](Vector3 x) { return up ? PlusZero(x) : x; };
    LateMove late;
    late.late = true;
    if (body._hasMove) {
        if (!Finite(body._move)) return false;
        late.written = body._move;
        late.write = true;
        p = readBack(late.written);
    }
    if (v.sqrMagnitude() > 0.0f) {
        const Vector3 next = p + v * dt;
        if (!Finite(next)) return false;
        late.written = next;
        late.write = true;
        p = readBack(next);
    }
    // The ball's centre as WorldCenter reads it once those writes are made: the
    // local position they leave is what is read back.
    Vector3 c;
    if (!CentreAt(rule, p, late.write ? p : t.localPosition(), c)) return false;
    body._hasMove = false;
    body._pendingForce = Vector3::zero();
    body._velocity = v;
    late.at = p;
    physics_detail::ContactBody contact;
    contact.v = v;
    contact.first = static_cast<std::uint32_t>(_own.size());
    contact.count = 1;
    _own.push_back({Ball(c, RadiusOf(ball)), ball.gameObject()->layer, ball.friction});
    _ownPlaces.push_back({ball._liveSlot, rule});
    _contacts.push_back(contact);
    _contactBodies.push_back(&body);
    _late.push_back(late);
    return true;
}

void PhysicsWorld::Integrate(float dt, bool oneByOne) {
    _contacts.clear();
    _contactBodies.clear();
    _late.clear();
    _own.clear();
    _ownPlaces.clear();
    // Bodies that move only their own objects have nothing to wait for: they are
    // finished a few at a time, while what they wrote is still at hand.
    const bool apart = !oneByOne && !_shared;
    const bool late = apart && !_scenery.empty();
    // The triggers keep pointers to the shapes: they are not moved by growing.
    if (_keepShapes) _own.reserve(_live.size());
    auto finish = [&] {
        if (oneByOne || (apart && _contacts.size() >= kFinishEvery)) FinishContacts(dt);
    };
    const std::size_t bodies = _liveBodies.size();
    for (std::size_t i = 0; i < bodies; ++i) {
        // The body itself was fetched by the step's gathering pass; its place and colliders are asked for here.
        if (i + kAhead < bodies) {
            const Rigidbody& ahead = *_liveBodies[i + kAhead];
            PrefetchPlace(ahead);
            for (const Collider* own : ahead._colliders) PrefetchLines(own, sizeof(SphereCollider));
        }
        Rigidbody* body = _liveBodies[i];
        if (late && AdvanceLate(*body, dt)) {
            finish();
            continue;
        }
        // Kept out of the scenery (ground, walls), sliding on it with friction.
        if (!Advance(*body, dt) || _scenery.empty()) continue;
        physics_detail::ContactBody contact;
        contact.v = body->_velocity;
        contact.first = static_cast<std::uint32_t>(_own.size());
        contact.count = static_cast<std::uint32_t>(body->_colliders.size());
        for (Collider* own : body->_colliders) {
            const int layer = own->gameObject()->layer;
            _own.push_back({ShapeOf(*own), layer, own->friction});
            physics_detail::CentreRule rule;
            // Read now, while the collider is at hand; a ball on an object below the body's follows it another way.
            if (_keepShapes && own->kind() == Collider::Kind::Sphere && own->gameObject() == body->gameObject())
                rule = RuleOf(static_cast<const SphereCollider&>(*own));
            _ownPlaces.push_back({own->_liveSlot, rule});
        }
        _contacts.push_back(contact);
        _contactBodies.push_back(body);
        _late.emplace_back();
        finish();
    }
    FinishContacts(dt);
}

void PhysicsWorld::FinishContacts(float dt) {
    if (_contacts.empty()) return;
    physics_detail::Contacts(_contacts, _own, _scenery, ignoreMatrix, gravity, dt);
    for (std::size_t i = 0; i < _contacts.size(); ++i) {
        if (i + kAhead < _contacts.size()) PrefetchPlace(*_contactBodies[i + kAhead]);
        Rigidbody& body = *_contactBodies[i];
        const physics_detail::ContactBody& contact = _contacts[i];
        const Vector3 moved = contact.moved;
        const bool moves = moved.sqrMagnitude() > 0.0f;
        Transform& t = body.transform();
        if (const LateMove& late = _late[i]; late.late) {
            if (moves) {
                t.position(late.at + moved);
            } else if (late.write) {
                t.position(late.written);
            }
        } else if (moves) {
            t.position(t.position() + moved);
        }
        body._velocity = contact.v;
        if (!_keepShapes) continue;
        // The triggers meet the shapes as the body leaves them: unmoved, they are
        // the ones just measured; moved, a ball that follows the body is worked out.
        for (std::uint32_t k = contact.first; k < contact.first + contact.count; ++k) {
            Shape& shape = _own[k].shape;
            const OwnPlace& place = _ownPlaces[k];
            if (!moves || Moved(t, place.rule, shape, shape)) _met[place.slot] = &_own[k];
        }
    }
    _contacts.clear();
    _contactBodies.clear();
    _late.clear();
    // Kept for the triggers where they hold the shapes the triggers meet.
    if (_keepShapes) return;
    _own.clear();
    _ownPlaces.clear();
}

// Flattened: it runs once a pair, and its appends and look-ups cost more as calls than as work.
[[gnu::flatten]] void PhysicsWorld::MeetPairs() {
    auto& met = _met;
    auto& triggers = _triggers;
    auto& now = _now;
    triggers.clear();
    now.clear();
    _measured.clear();
    // Every pair has a body on at least one side: without one, only the exits of last step's pairs are left.
    if (_anyBody && _anyTrigger)
        for (size_t i = 0; i < _live.size(); ++i)
            if (_live[i].trigger) triggers.push_back(i);
    // Shapes the body step did not leave are taken when a pair first needs them:
    // what no trigger can meet is never measured. Held in place for the pass.
    if (!triggers.empty()) _measured.reserve(_live.size());
    auto layer = [&](size_t i) { return met[i] ? met[i]->layer : _live[i].collider->gameObject()->layer; };
    auto shape = [&](size_t i) -> const Shape& {
        if (!met[i]) {
            const Collider& c = *_live[i].collider;
            met[i] = &_measured.emplace_back(physics_detail::ContactShape{ShapeOf(c), c.gameObject()->layer, c.friction});
        }
        return met[i]->shape;
    };
    for (size_t ti : triggers) {
        for (size_t j = 0; j < _live.size(); ++j) {
            if (j + 2 * kAhead < _live.size() && !met[j + 2 * kAhead])
                PrefetchLines(_live[j + 2 * kAhead].collider, sizeof(SphereCollider));
            if (j + kAhead < _live.size() && !met[j + kAhead]) PrefetchPlace(*_live[j + kAhead].collider);
            if (j == ti) continue;
            // Pairs are kept in creation order (first made, first); two triggers meet once.
            if (_live[j].trigger && j < ti) continue;
            const size_t i = std::min(ti, j), k = std::max(ti, j);
            Collider* a = _live[i].collider;
            Collider* b = _live[k].collider;
            Rigidbody* ra = _live[i].body;
            Rigidbody* rb = _live[k].body;
            if (!ra && !rb) continue;  // two static volumes never report each other
            if (ra && ra == rb) continue;
            if (!LayersTouch(layer(i), layer(k))) continue;
            Vector3 push;
            if (Meets(shape(i), shape(k), push)) now.emplace_back(a, b);
        }
    }
}

void PhysicsWorld::Triggers() {
    MeetPairs();
    auto& now = _now;
    _live.clear();  // game code runs from here on
    // Last step's pairs and this step's, walked while the handlers run.
    if (now.empty() && _touching.empty()) return;
    auto& before = _before;
    before.swap(_touching);
    _touching.assign(now.begin(), now.end());
    for (auto& pair : before) {
        if (std::find(now.begin(), now.end(), pair) != now.end()) continue;
        // A collider that was switched off leaves without an exit, as on the device.
        if (!pair.first->Live() || !pair.second->Live()) continue;
        Deliver(pair.first, pair.second, false);
        Deliver(pair.second, pair.first, false);
    }
    for (auto& pair : now) {
        if (std::find(before.begin(), before.end(), pair) != before.end()) continue;
        Deliver(pair.first, pair.second, true);
        Deliver(pair.second, pair.first, true);
    }
}

void PhysicsWorld::Deliver(Collider* self, Collider* other, bool enter) {
    if (!self->IsAlive() || !other->IsAlive()) return;
    std::vector<GameObject*> targets{self->gameObject()};
    if (Rigidbody* body = self->attachedRigidbody(); body && body->gameObject() != self->gameObject())
        targets.push_back(body->gameObject());
    for (GameObject* go : targets) {
        for (TriggerListener* listener : go->GetComponents<TriggerListener>()) {
            try {
                if (enter)
                    listener->OnTriggerEnter(other);
                else
                    listener->OnTriggerExit(other);
            } catch (const std::exception& e) {
                base::LogError(std::string("[Physics] A trigger handler failed: ") + e.what());
            }
        }
    }
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 c, float r, int mask, QueryTriggerInteraction q) const {
    std::vector<Collider*> found;
    if (!(r >= 0.0f) || !Finite(c)) return found;
    for (Collider* col : _liveColliders) {
        if (q == QueryTriggerInteraction::Ignore && col->isTrigger) continue;
        const int layer = col->gameObject()->layer;
        if (layer < 0 || layer >= 32 || (mask & (1 << layer)) == 0) continue;
        if (col->OverlapsSphere(c, r)) found.push_back(col);
    }
    return found;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask,
                                              QueryTriggerInteraction query) {
    return WorldPhysics().OverlapSphere(center, radius, layerMask, query);
}

Vector3 Physics::gravity() { return WorldPhysics().gravity; }
void Physics::gravity(Vector3 g) { WorldPhysics().gravity = g; }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    auto& m = WorldPhysics().ignoreMatrix;
    if (ignore) {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) { return !WorldPhysics().LayersTouch(a, b); }

}  // namespace engine
