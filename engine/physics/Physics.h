#pragma once
// A small 3-D physics stand-in: rigid bodies moved by velocity, gravity and
// MovePosition in fixed steps of game time, sphere and box colliders on
// layers 0-31, trigger enter/exit events, and overlap queries by layer mask.
// Dynamic bodies are kept out of colliders that have no body (the ground,
// walls) and slide on them with friction; bodies never push each other,
// which the game does not need.
// Boxes are treated as the axis-aligned box around their rotated shape.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Engine;
class Collider;
class SphereCollider;
class Transform;
class Rigidbody;
struct LayerMask {
    int value = 0;

    static constexpr int kAll = ~0;
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0; }

    // -1 for a name no layer has.
    static int NameToLayer(const std::string& layerName);
    // "" for an unnamed layer.
    static std::string LayerToName(int layer);
    // Mask of the named layers; unknown names are skipped.
    static int GetMask(std::initializer_list<std::string> layerNames);
    // The project's layer table (0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"
    // are there from the start); the game names its own layers at start-up.
    static void SetLayerName(int layer, const std::string& layerName);
};

// Components that want trigger events derive from this as well as from Component.
// Events go to every such component on the objects of both colliders (and of
// the body that owns a collider), enabled or not.
class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    virtual void OnTriggerEnter(Collider* other) { (void)other; }
    virtual void OnTriggerExit(Collider* other) { (void)other; }
};

struct Bounds {
    Vector3 min;
    Vector3 max;
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
    Vector3 extents() const { return size() * 0.5f; }
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
               max.z >= o.min.z;
    }
};

namespace physics_detail {
// A collider's world shape, taken once per use so pair tests need no transform walks.
struct Shape {
    bool sphere = false;
    Vector3 c;
    float r = 0.0f;
    Bounds b;
    void Move(Vector3 d) {
        c += d;
        b.min += d;
        b.max += d;
    }
};
// Kept in the collider until its transform or sizes change; valid until the next call for the same collider.
const Shape& ShapeOf(const Collider& collider);
// How a ball's world centre follows its object's position while nothing else of
// the object, its parents or the ball changes (see SphereCollider::WorldCenter):
// at the position itself, or at the position plus an offset.
struct CentreRule {
    enum class Kind : std::uint8_t { None, AtPosition, Offset };
    Kind kind = Kind::None;
    Vector3 offset;
};
// Read while the ball's world values are valid (just after ShapeOf).
CentreRule CentreRuleOf(const SphereCollider& ball);
// The shape of a ball whose object has only moved since `before` was taken
// under `rule`; false where the short way would not give what ShapeOf gives.
bool MovedBall(const Transform& t, const CentreRule& rule, const Shape& before, Shape& after);
// The move of `mover` that ends its overlap with `obstacle`; false when apart.
bool Separate(const Shape& mover, const Shape& obstacle, Vector3& push);

// Bit i of row j: layers i and j do not touch.
using IgnoreMatrix = std::array<std::uint32_t, 32>;
bool LayersTouch(const IgnoreMatrix& ignore, int a, int b);

// What the contact step reads of a collider, packed so the step walks arrays, not objects.
struct ContactShape {
    Shape shape;
    int layer = 0;
    float friction = 0.0f;
};
// A body's speed and the move that keeps it out of the scenery, over its
// solid colliders own[first, first + count).
struct ContactBody {
    Vector3 v;
    Vector3 moved;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};
// Keeps each body out of the scenery, sliding on it with friction: for each of
// its colliders in turn, each piece of scenery in turn. Bodies do not meet each
// other, so they are worked on side by side, four at a time where the shapes
// allow, with the same float operations one at a time would do.
void Contacts(std::vector<ContactBody>& bodies, const std::vector<ContactShape>& own,
              const std::vector<ContactShape>& scenery, const IgnoreMatrix& ignore, Vector3 gravity, float dt);
}  // namespace physics_detail

enum class QueryTriggerInteraction { Collide, Ignore };
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

class Collider : public Component {
public:
    // What shape the collider is, so pair tests need no type tests.
    enum class Kind { Sphere, Box };

    explicit Collider(Kind kind);
    ~Collider() override;

    Kind kind() const { return _kind; }

    bool isTrigger = false;
    Vector3 center;
    // Sliding friction against scenery (the two colliders' values are averaged), as a
    // default surface has: a body that lands with sideways speed comes to rest.
    float friction = 0.6f;

    // The body on this object or the nearest parent, or null.
    Rigidbody* attachedRigidbody() const;
    virtual Bounds bounds() const = 0;
    // Counts only while the collider is enabled and its object active.
    bool Live() const { return IsAlive() && isActiveAndEnabled(); }

    virtual bool OverlapsSphere(Vector3 c, float r) const = 0;
    // Smallest move of this collider that ends an overlap with `obstacle`; false when they do not overlap.
    virtual bool Separation(const Collider& obstacle, Vector3& push) const = 0;

    void OnDestroy() override;

protected:
    class PhysicsWorld* _world;

private:
    friend class PhysicsWorld;
    void LiveChanged(bool live) override;
    void AncestryChanged() override { _bodyStamp = 0; }
    friend const physics_detail::Shape& physics_detail::ShapeOf(const Collider&);

    const Kind _kind;
    // Place in the step's pass over the live colliders, set by that pass.
    std::uint32_t _liveSlot = 0;
    // attachedRigidbody() as of the world's body stamp; a move under another parent clears it.
    mutable Rigidbody* _body = nullptr;
    mutable std::uint64_t _bodyStamp = 0;
    // The world shape as of the transform's version and the sizes it was taken with:
    // scenery is measured once, not every step.
    struct CachedShape {
        bool known = false;
        std::uint64_t version = 0;
        Vector3 center;
        Vector3 size;
        physics_detail::Shape shape;
    };
    mutable CachedShape _cachedShape;
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(Kind::Sphere) {}
    float radius = 0.5f;
    Vector3 WorldCenter() const;
    float WorldRadius() const;
    Bounds bounds() const override;
    bool OverlapsSphere(Vector3 c, float r) const override;
    bool Separation(const Collider& obstacle, Vector3& push) const override;
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Kind::Box) {}
    Vector3 size = Vector3::one();
    Bounds bounds() const override;
    bool OverlapsSphere(Vector3 c, float r) const override;
    bool Separation(const Collider& obstacle, Vector3& push) const override;
};

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1.0f;
    float drag = 0.0f;

    // Kept only while the body is dynamic: a body kinematic at a step loses its speed.
    Vector3 velocity() const { return _velocity; }
    // Non-finite components are refused (they would poison the position).
    void velocity(Vector3 v);
    Vector3 position() const;
    // Moves at once, like a teleport.
    void position(Vector3 p);
    // Moves to `p` in the next body step (this fixed step when called from FixedUpdate).
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    bool HasPendingMove() const { return _hasMove; }

    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    void LiveChanged(bool live) override;
    void AncestryChanged() override { _aboveStamp = 0; }
    // Brings the two flags below up to the world's body stamp.
    void LookAround() const;

    class PhysicsWorld* _world;
    mutable bool _underABody = false;    // a body sits on this object's parents
    mutable bool _sharesObject = false;  // another sits on this object itself, before this one
    mutable std::uint64_t _aboveStamp = 0;
    std::vector<Collider*> _colliders;  // its live solid colliders, gathered each step
    std::uint64_t _gatheredAt = 0;      // the step that gathered them
    Vector3 _velocity;
    Vector3 _pendingForce;
    Vector3 _move;
    Quaternion _turn;
    bool _hasMove = false;
    bool _hasTurn = false;
};

// The per-world physics state, stepped in the engine's physics phase.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);

    Vector3 gravity{0.0f, -9.81f, 0.0f};
    std::array<std::string, 32> layerNames;
    // Bit i of row j: layers i and j do not touch (no triggers, no blocking).
    physics_detail::IgnoreMatrix ignoreMatrix{};

    void Step(float dt);
    std::vector<Collider*> OverlapSphere(Vector3 c, float r, int mask, QueryTriggerInteraction q) const;
    bool LayersTouch(int a, int b) const;

    // Colliders and bodies that are enabled and active, in the order they were made:
    // steps and queries look at nothing else, so pooled stock costs nothing.
    void SetLive(Collider* c, bool live);
    void SetLive(Rigidbody* b, bool live);
    void Remove(Collider* c);
    void Remove(Rigidbody* b);
    // A body was made or has gone: every collider looks for its body again.
    void BodiesChanged() { ++_bodyStamp; }
    std::uint64_t BodyStamp() const { return _bodyStamp; }

private:
    // What the trigger pass reads of a collider first, packed so it walks one array.
    struct LiveCollider {
        Collider* collider;
        Rigidbody* body;
        bool trigger;
    };
    // Where a body's solid collider sits in the pass, and how its centre follows the body.
    struct OwnPlace {
        std::uint32_t slot;
        physics_detail::CentreRule rule;
    };
    // Moves a body by its pending move and its speed; true when it is dynamic.
    bool Advance(Rigidbody& body, float dt);
    // Advance for a dynamic body with one ball on its own object, under levels that
    // pass points on unchanged: where it reads them back is known without writing
    // them, so the object is written once, when its contacts are done. Lists the
    // body for its contacts; false (and nothing done) where that does not hold.
    bool AdvanceLate(Rigidbody& body, float dt);
    // Every body: moved, kept out of the scenery, written back. `oneByOne` finishes
    // each body before the next starts (needed where a body sits under another);
    // bodies that move only their own objects are finished a few at a time.
    void Integrate(float dt, bool oneByOne);
    void FinishContacts(float dt);
    void Triggers();
    // This step's touching pairs into _now, in the order events are sent.
    void MeetPairs();
    void Deliver(Collider* self, Collider* other, bool enter);

    std::vector<Collider*> _liveColliders;
    std::vector<Rigidbody*> _liveBodies;
    std::uint64_t _bodyStamp = 1;
    std::uint64_t _stepCount = 0;
    bool _anyBody = false;     // a collider of this step's pass belongs to a body
    bool _anyTrigger = false;  // and one is a trigger
    // No body sits under another or beside another on one object, so a body's
    // colliders move only with it: the shapes its step ends with are the ones the triggers meet.
    bool _keepShapes = false;
    bool _shared = false;  // two bodies share an object: each must see the other's writes
    // Per-step buffers, kept so a step allocates nothing once the lane has settled.
    std::vector<Collider*> _statics;
    // Each live collider's body as of the last step, only ever prefetched: it may have gone since.
    std::vector<const Rigidbody*> _bodyHints;
    std::vector<physics_detail::ContactShape> _scenery;
    std::vector<physics_detail::ContactShape> _own;
    std::vector<OwnPlace> _ownPlaces;  // beside _own
    std::vector<physics_detail::ContactBody> _contacts;
    std::vector<Rigidbody*> _contactBodies;
    // Beside _contacts: for a body that AdvanceLate moved, where it stands and
    // the position it last wrote, if it wrote one.
    struct LateMove {
        Vector3 at;
        Vector3 written;
        bool late = false;
        bool write = false;
    };
    std::vector<LateMove> _late;
    std::vector<LiveCollider> _live;
    // Each collider's shape and layer as the triggers meet them, once known: from
    // the body step where that knows them, else measured when a pair first needs them.
    std::vector<const physics_detail::ContactShape*> _met;
    std::vector<physics_detail::ContactShape> _measured;
    std::vector<std::size_t> _triggers;
    std::vector<std::pair<Collider*, Collider*>> _now;
    std::vector<std::pair<Collider*, Collider*>> _before;
    std::vector<std::pair<Collider*, Collider*>> _touching;  // in discovery order, so events come in a fixed order
};

class Physics {
public:
    // Colliders of active objects, enabled, on a layer in `layerMask`, touching the sphere;
    // in the order the colliders were made.
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = LayerMask::kAll,
                                                QueryTriggerInteraction query = QueryTriggerInteraction::Collide);
    static Vector3 gravity();
    static void gravity(Vector3 g);
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

}  // namespace engine
