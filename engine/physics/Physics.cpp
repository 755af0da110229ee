#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "engine/Engine.h"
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

Vector3 ClosestPoint(const Bounds& b, Vector3 p) {
    return {std::clamp(p.x, b.min.x, b.max.x), std::clamp(p.y, b.min.y, b.max.y), std::clamp(p.z, b.min.z, b.max.z)};
}

// Push that moves a sphere out of a box.
bool SphereOutOfBox(Vector3 c, float r, const Bounds& b, Vector3& push) {
    const Vector3 q = ClosestPoint(b, c);
    const Vector3 d = c - q;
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
        s.sphere = true;
        s.c = ball.WorldCenter();
        s.r = ball.WorldRadius();
        s.b = {s.c - Vector3(s.r, s.r, s.r), s.c + Vector3(s.r, s.r, s.r)};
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
bool Separate(const Shape& mover, const Shape& obstacle, Vector3& push) {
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
}  // namespace

// A collider centred on its object (the usual case) reads the transform's cached
// position. That is TransformPoint(zero) bit for bit: with finite local values the
// zero offset scales and turns into zeros, and adding a zero to the local position
// changes nothing unless a coordinate there is -0.
Vector3 SphereCollider::WorldCenter() const {
    const Transform& t = transform();
    if (center.x == 0.0f && center.y == 0.0f && center.z == 0.0f) {
        const Vector3 p = t.localPosition();
        if (Finite(p) && Finite(t.localScale()) && Finite(t.localRotation()) && NoNegativeZero(p)) return t.position();
    }
    return t.TransformPoint(center);
}

float SphereCollider::WorldRadius() const {
    const Vector3 s = Abs(transform().lossyScale());
    return radius * std::max(s.x, std::max(s.y, s.z));
}

Bounds SphereCollider::bounds() const {
    const Vector3 c = WorldCenter();
    const float r = WorldRadius();
    return {c - Vector3(r, r, r), c + Vector3(r, r, r)};
}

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

PhysicsWorld::PhysicsWorld(Engine& engine) {
    layerNames[0] = "Default";
    layerNames[1] = "TransparentFX";
    layerNames[2] = "Ignore Raycast";
    layerNames[4] = "Water";
    layerNames[5] = "UI";
    engine.AddPhaseHook(FramePhase::Physics, [this](float dt) { Step(dt); });
}

bool PhysicsWorld::LayersTouch(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return (ignoreMatrix[a] & (1u << b)) == 0;
}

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
    for (Collider* c : _liveColliders) {
        Rigidbody* body = c->attachedRigidbody();
        _anyBody |= body != nullptr;
        _live.push_back({c, body});
        if (c->isTrigger) continue;
        if (body) {
            gather(*body);
            body->_colliders.push_back(c);
        } else {
            _statics.push_back(c);
        }
    }
    _staticShapes.clear();
    if (!_liveBodies.empty())
        for (Collider* c : _statics) _staticShapes.push_back(ShapeOf(*c));
    for (Rigidbody* body : _liveBodies) {
        gather(*body);
        Integrate(*body, dt, _staticShapes);
    }
    Triggers();
}

void PhysicsWorld::Integrate(Rigidbody& body, float dt, const std::vector<Shape>& statics) {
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
        return;
    }
    Vector3 v = body._velocity;
    if (body.useGravity) v += gravity * dt;
    v += body._pendingForce * dt;
    body._pendingForce = Vector3::zero();
    if (body.drag > 0.0f) v *= 1.0f / (1.0f + body.drag * dt);
    if (v.sqrMagnitude() > 0.0f) t.position(t.position() + v * dt);

    // Keep out of the scenery (ground, walls), sliding on it with friction.
    if (!statics.empty()) {
        Vector3 moved;
        for (Collider* own : body._colliders) {
            Shape mine = ShapeOf(*own);
            mine.Move(moved);
            for (size_t i = 0; i < statics.size(); ++i) {
                Collider* obstacle = _statics[i];
                if (!LayersTouch(own->gameObject()->layer, obstacle->gameObject()->layer)) continue;
                Vector3 push;
                if (!Separate(mine, statics[i], push)) continue;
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
                    const float mu = 0.5f * (own->friction + obstacle->friction);
                    const float slow = mu * support * dt;
                    if (speed > 0.0f) v -= speed <= slow ? tangent : tangent * (slow / speed);
                }
            }
        }
        if (moved.sqrMagnitude() > 0.0f) t.position(t.position() + moved);
    }
    body._velocity = v;
}

void PhysicsWorld::Triggers() {
    auto& shapes = _shapes;
    auto& triggers = _triggers;
    auto& now = _now;
    shapes.clear();
    triggers.clear();
    now.clear();
    // Every pair has a body on at least one side: without one, only the exits of last step's pairs are left.
    if (_anyBody)
        for (size_t i = 0; i < _live.size(); ++i)
            if (_live[i].collider->isTrigger) triggers.push_back(i);
    // Shapes are taken when a pair first needs them: what no trigger can meet is never measured.
    if (!triggers.empty()) shapes.assign(_live.size(), nullptr);
    auto shape = [&](size_t i) -> const Shape& {
        if (!shapes[i]) shapes[i] = &ShapeOf(*_live[i].collider);
        return *shapes[i];
    };
    for (size_t ti : triggers) {
        for (size_t j = 0; j < _live.size(); ++j) {
            if (j == ti) continue;
            // Pairs are kept in creation order (first made, first); two triggers meet once.
            if (_live[j].collider->isTrigger && j < ti) continue;
            const size_t i = std::min(ti, j), k = std::max(ti, j);
            Collider* a = _live[i].collider;
            Collider* b = _live[k].collider;
            Rigidbody* ra = _live[i].body;
            Rigidbody* rb = _live[k].body;
            if (!ra && !rb) continue;  // two static volumes never report each other
            if (ra && ra == rb) continue;
            if (!LayersTouch(a->gameObject()->layer, b->gameObject()->layer)) continue;
            Vector3 push;
            if (Separate(shape(i), shape(k), push)) now.emplace_back(a, b);
        }
    }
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
