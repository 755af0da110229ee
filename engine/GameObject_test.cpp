// World transforms against the plain arithmetic of a walk up the parent chain,
// bit for bit, while a small hierarchy is moved, turned, scaled and reparented.
#include "engine/GameObject.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <tuple>
#include <vector>

#include "engine/Engine.h"

using namespace engine;

namespace {

// The locals of each transform, kept beside the engine's, and what the chain makes of them.
struct Shadow {
    // parent is an index into nodes, with -1 for a root. The other defaults have to match a newly
    // created transform, because the tests push {} beside each GameObject::Create and compare the
    // two without setting anything first.
    struct Node {
        Vector3 lp;
        Quaternion lr;
        Vector3 ls = Vector3::one();
        int parent = -1;
    };
    std::vector<Node> nodes;

    // Applies one level in the order scale, turn, shift, then hands the result to the parent until
    // a root is reached. With lp.x 1, ls.x 2 and no turn, p.x 3 becomes 1 + 2 * 3 = 7. Keep the
    // order of operations as it is: results are compared by bits, so even a regrouping that is
    // equal on paper could round differently.
    Vector3 ToWorld(int i, Vector3 p) const {
        const Node& n = nodes[static_cast<std::size_t>(i)];
        Vector3 local = n.lp + n.lr * Vector3::Scale(n.ls, p);
        return n.parent >= 0 ? ToWorld(n.parent, local) : local;
    }
    // Undoes ToWorld from the outside in: the recursion climbs to the root first, and each level
    // is then removed on the way back down. In the example of ToWorld, 7 comes back as (7 - 1) / 2
    // = 3.
    Vector3 FromWorld(int i, Vector3 p) const {
        const Node& n = nodes[static_cast<std::size_t>(i)];
        Vector3 inParent = n.parent >= 0 ? FromWorld(n.parent, p) : p;
        Vector3 v = Quaternion::Inverse(n.lr) * (inParent - n.lp);
        // An axis scaled to zero cannot be inverted, so it yields 0 instead of an infinity or NaN.
        // A scale of -0.0f compares equal to 0.0f and takes the same branch.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        return {div(v.x, n.ls.x), div(v.y, n.ls.y), div(v.z, n.ls.z)};
    }
    // Sends the node's own offset through the parent's chain, so the node's own turn and scale
    // have no part in where it stands.
    Vector3 Position(int i) const {
        const Node& n = nodes[static_cast<std::size_t>(i)];
        return n.parent >= 0 ? ToWorld(n.parent, n.lp) : n.lp;
    }
    // The parent's turn goes on the left, so the local one applies first. The product is not
    // renormalized here; only the setters normalize.
    Quaternion Rotation(int i) const {
        const Node& n = nodes[static_cast<std::size_t>(i)];
        return n.parent >= 0 ? Rotation(n.parent) * n.lr : n.lr;
    }
    // Multiplies axis by axis up the chain and ignores every turn between the levels, which is the
    // meaning lossyScale is held to.
    Vector3 Scale(int i) const {
        const Node& n = nodes[static_cast<std::size_t>(i)];
        return n.parent >= 0 ? Vector3::Scale(Scale(n.parent), n.ls) : n.ls;
    }
    // Stores the local offset that brings the node to v. Where an ancestor's scale is zero on an
    // axis, FromWorld gives 0 there, so Position(i) need not return v afterwards.
    void SetPosition(int i, Vector3 v) {
        Node& n = nodes[static_cast<std::size_t>(i)];
        n.lp = n.parent >= 0 ? FromWorld(n.parent, v) : v;
    }
    // The world turn is parent * local, so the local one is Inverse(parent) * q. Normalizing comes
    // last and applies to roots as well, so q may have any nonzero length.
    void SetRotation(int i, Quaternion q) {
        Node& n = nodes[static_cast<std::size_t>(i)];
        n.lr = (n.parent >= 0 ? Quaternion::Inverse(Rotation(n.parent)) * q : q).normalized();
    }
    // The new parent must not be i or one of its descendants: a loop in the parent indices would
    // make the recursive getters run for ever. The callers check this.
    void SetParent(int i, int parent, bool stays) {
        if (nodes[static_cast<std::size_t>(i)].parent == parent) return;  // already there: nothing moves
        // All three world values have to be taken before the parent index changes, since the
        // getters walk the chain through it.
        const Vector3 p = Position(i);
        const Quaternion r = Rotation(i);
        const Vector3 s = Scale(i);
        nodes[static_cast<std::size_t>(i)].parent = parent;
        // Without stays the locals are kept as they are, and the node's world values change with
        // the new chain.
        if (!stays) return;
        SetPosition(i, p);
        SetRotation(i, r);
        const Vector3 ps = parent >= 0 ? Scale(parent) : Vector3::one();
        // Differs from the divisor in FromWorld: under a zero parent scale the world scale itself
        // is kept as the local one. A world scale of 3 becomes 1.5 under a parent of 2, but stays
        // 3 under a parent of 0.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        nodes[static_cast<std::size_t>(i)].ls = {div(s.x, ps.x), div(s.y, ps.y), div(s.z, ps.z)};
    }
};

// Comparing bit patterns tells 0.0f from -0.0f, which == would not, and lets a NaN match a NaN
// with the same bits, which == would refuse.
auto Bits(Vector3 v) {
    return std::tuple{std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y), std::bit_cast<std::uint32_t>(v.z)};
}
// A quaternion and its negation describe the same turn but count as different here.
auto Bits(Quaternion q) {
    return std::tuple{std::bit_cast<std::uint32_t>(q.x), std::bit_cast<std::uint32_t>(q.y), std::bit_cast<std::uint32_t>(q.z),
                      std::bit_cast<std::uint32_t>(q.w)};
}

// The whole sequence follows from the starting state, so the same seed replays the same hierarchy
// and the same changes.
struct Draw {
    std::uint32_t state;
    std::uint32_t Next() {
        // Unsigned arithmetic wraps at 2^32 by definition, so the overflow is intended. The low
        // bits of such a generator repeat after short periods; the shift drops eight of them and
        // leaves a value from 0 to 2^24 - 1.
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    // n must be positive, as zero would divide by zero. Results run from 0 to n - 1.
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
    // Mostly the values that take the short ways through a level (zeros of
    // either sign, ones), and some that do not.
    float Coordinate() {
        const float picks[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 2.0f, 3.25f};
        // Two of the three outcomes are nonzero, so about two draws in three come from the table.
        if (Below(3)) return picks[Below(7)];
        // A 24-bit integer converts to float exactly. The result lies in [-4, 4): Next() of 2^23
        // gives 0.5 * 8 - 4 = 0.
        return (static_cast<float>(Next()) / static_cast<float>(1u << 24)) * 8.0f - 4.0f;
    }
    // A braced list is evaluated left to right, so x, y and z take their draws in a fixed order.
    Vector3 Point() { return {Coordinate(), Coordinate(), Coordinate()}; }
    Quaternion Turn() {
        switch (Below(4)) {
            case 0: return Quaternion::identity();
            case 1: return Quaternion::Euler(0, 90.0f * static_cast<float>(Below(4)), 0);
            // Turns nothing, yet its bits differ from identity, so a short way that treats it as
            // identity must still produce the sign the full product gives.
            case 2: return Quaternion(0, 0, 0, -1);
            default: return Quaternion::Euler(Coordinate() * 40.0f, Coordinate() * 40.0f, Coordinate() * 40.0f);
        }
    }
    // Covers unscaled, mirrored and uniform levels. The default case can hold zeros of either
    // sign, which reach the guarded divisions.
    Vector3 Size() {
        switch (Below(4)) {
            case 0: return Vector3::one();
            case 1: return {-1, 1, 1};
            case 2: return {2, 2, 2};
            default: return {Coordinate(), Coordinate(), Coordinate()};
        }
    }
};

}  // namespace

TEST(TransformTest, WorldValuesAreWhatTheParentChainGivesBitForBit) {
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        // The seed in the failure message, together with the step number, is enough to find the
        // failing change again.
        SCOPED_TRACE(seed);
        Engine engine;
        Draw draw{seed};
        Shadow shadow;
        // transforms[i] and shadow.nodes[i] stand for the same object throughout. All seven start
        // as roots, and each change below is made to both sides.
        std::vector<Transform*> transforms;
        for (int i = 0; i < 7; ++i) {
            transforms.push_back(&GameObject::Create("t")->transform());
            shadow.nodes.push_back({});
        }
        for (int step = 0; step < 150; ++step) {
            const int i = draw.Below(7);
            Transform& t = *transforms[static_cast<std::size_t>(i)];
            auto& node = shadow.nodes[static_cast<std::size_t>(i)];
            switch (draw.Below(7)) {
                case 0: {
                    Vector3 v = draw.Point();
                    t.localPosition(v);
                    node.lp = v;
                    break;
                }
                case 1: {
                    Quaternion q = draw.Turn();
                    t.localRotation(q);
                    // The shadow normalizes by itself, so the rotation checks also require
                    // localRotation to store a normalized value.
                    node.lr = q.normalized();
                    break;
                }
                case 2: {
                    Vector3 v = draw.Size();
                    t.localScale(v);
                    node.ls = v;
                    break;
                }
                case 3: {
                    // Now and then twice running, so the second move finds the first one's values.
                    for (int times = draw.Below(3) == 0 ? 2 : 1; times > 0; --times) {
                        Vector3 v = draw.Point();
                        t.position(v);
                        shadow.SetPosition(i, v);
                    }
                    break;
                }
                case 4: {
                    Quaternion q = draw.Turn();
                    t.rotation(q);
                    shadow.SetRotation(i, q);
                    break;
                }
                case 6:  // back to the plain grouping object the short ways are for
                    t.localPosition(Vector3::zero());
                    t.localRotation(Quaternion::identity());
                    t.localScale(Vector3::one());
                    node.lp = Vector3::zero();
                    node.lr = Quaternion::identity();
                    node.ls = Vector3::one();
                    break;
                case 5: {
                    int parent = draw.Below(8) - 1;  // -1: to the roots
                    // Becoming its own parent, or the child of its own descendant below, would
                    // close a loop. Such a draw changes nothing, and the step goes on to the
                    // reads.
                    if (parent == i) break;
                    Transform* to = parent >= 0 ? transforms[static_cast<std::size_t>(parent)] : nullptr;
                    if (to && to->IsChildOf(&t)) break;
                    bool stays = draw.Below(2) == 0;
                    t.SetParent(to, stays);
                    shadow.SetParent(i, parent, stays);
                    break;
                }
            }
            // Read in a scrambled order, so some reads find their parents' values cached and some do
            // not; some steps read nothing, so the next change finds values not brought up to date.
            if (draw.Below(4) == 0) continue;
            for (int k = 0; k < 7; ++k) {
                // 3 and 7 share no factor, so the seven values of k visit each transform once, and
                // step shifts the start. Step 1 reads 1, 4, 0, 3, 6, 2, 5.
                const int j = (k * 3 + step) % 7;
                const Transform& u = *transforms[static_cast<std::size_t>(j)];
                const Vector3 p = draw.Point();
                // The local value is checked too, because the world setters and SetParent compute
                // it. A failed ASSERT ends the whole test, so later steps do not report the same
                // divergence again.
                ASSERT_EQ(Bits(u.localPosition()), Bits(shadow.nodes[static_cast<std::size_t>(j)].lp)) << "step " << step;
                ASSERT_EQ(Bits(u.position()), Bits(shadow.Position(j))) << "step " << step;
                ASSERT_EQ(Bits(u.rotation()), Bits(shadow.Rotation(j))) << "step " << step;
                ASSERT_EQ(Bits(u.lossyScale()), Bits(shadow.Scale(j))) << "step " << step;
                ASSERT_EQ(Bits(u.TransformPoint(p)), Bits(shadow.ToWorld(j, p))) << "step " << step;
                ASSERT_EQ(Bits(u.InverseTransformPoint(p)), Bits(shadow.FromWorld(j, p))) << "step " << step;
            }
        }
    }
}

// Levels that do not turn (pool roots, fighters, pop-ups) skip the rotation, and
// unscaled ones the scale too; signed zeros and non-finite values are where
// that could show.
TEST(TransformTest, UnturnedLevelsGiveThePlainArithmeticForEverySignOfZero) {
    const float inf = std::numeric_limits<float>::infinity();
    // Six values on three axes give 216 points, run against 5 * 5 * 5 * 3 = 375 hierarchies.
    const float values[] = {0.0f, -0.0f, 1.5f, -2.0f, inf, -inf};
    // Adding a zero offset is not always a no-op: 0.0f + -0.0f is 0.0f, while -0.0f + -0.0f stays
    // -0.0f. The infinite offset can produce inf - inf, a NaN, on the way back.
    const Vector3 placements[] = {{0, 0, 0}, {-0.0f, -0.0f, -0.0f}, {0.25f, -0.0f, 0}, {1, 2, -3}, {inf, 0, 1}};
    const Vector3 sizes[] = {Vector3::one(), {2, -1, 0.5f}, {0, 1, -0.0f}};
    auto text = [](Vector3 v) { return testing::Message() << v.x << "," << v.y << "," << v.z << " "; };
    for (const Vector3& top : placements)
        for (const Vector3& outer : placements)
            for (const Vector3& inner : placements)
                for (const Vector3& size : sizes) {
                    SCOPED_TRACE(text(top) << text(outer) << text(inner) << text(size));
                    Engine engine;
                    Transform& grouping = GameObject::Create("pool")->transform();
                    Transform& a = GameObject::Create("a", &grouping)->transform();
                    Transform& b = GameObject::Create("b", &a)->transform();
                    Transform& leaf = GameObject::Create("leaf", &b)->transform();
                    grouping.localPosition(top);
                    a.localPosition(outer);
                    b.localPosition(inner);
                    b.localScale(size);
                    Shadow shadow;
                    // The indices match chain below: each node's parent is the one before it. Only
                    // b is scaled, so the leaf lies under a scaled level while a and the grouping
                    // object do not.
                    shadow.nodes = {{top, {}, Vector3::one(), -1},
                                    {outer, {}, Vector3::one(), 0},
                                    {inner, {}, size, 1},
                                    {{}, {}, Vector3::one(), 2}};
                    const Transform* chain[] = {&grouping, &a, &b, &leaf};
                    for (float x : values)
                        for (float y : values)
                            for (float z : values) {
                                const Vector3 p(x, y, z);
                                for (int i = 0; i < 4; ++i) {
                                    ASSERT_EQ(Bits(chain[i]->TransformPoint(p)), Bits(shadow.ToWorld(i, p))) << i;
                                    ASSERT_EQ(Bits(chain[i]->InverseTransformPoint(p)), Bits(shadow.FromWorld(i, p))) << i;
                                }
                                // Setting a world position, on a root, on a child of the top and deeper down.
                                for (int i : {0, 1, 3}) {
                                    Transform& t = *const_cast<Transform*>(chain[i]);
                                    t.position(p);
                                    shadow.SetPosition(i, p);
                                    ASSERT_EQ(Bits(t.localPosition()), Bits(shadow.nodes[static_cast<std::size_t>(i)].lp)) << i;
                                    ASSERT_EQ(Bits(t.position()), Bits(shadow.Position(i))) << i;
                                    // The leaf is read after each ancestor's move as well, so the
                                    // change has to travel down through b, which was not itself
                                    // set.
                                    ASSERT_EQ(Bits(leaf.position()), Bits(shadow.Position(3)));
                                }
                                // Points with infinities have just been stored in these two;
                                // without the reset they would displace every later point.
                                grouping.localPosition(top);
                                a.localPosition(outer);
                                shadow.nodes[0].lp = top;
                                shadow.nodes[1].lp = outer;
                            }
                }
}

// A parent's change reaches only the children read since the last one; the
// record of them must follow children past the first 63, and children that
// are moved among their siblings, taken out or added.
TEST(TransformTest, AParentsMoveReachesEveryChildReadBeforeItAfterAnyReordering) {
    Engine engine;
    Transform& parent = GameObject::Create("parent")->transform();
    Transform& other = GameObject::Create("other")->transform();
    std::vector<Transform*> kids;
    for (int i = 0; i < 70; ++i) {
        kids.push_back(&GameObject::Create("kid", &parent)->transform());
        // Each child gets its own offset, so a value taken from the wrong sibling would show.
        kids.back()->localPosition({static_cast<float>(i), 0, 0});
    }
    // The expected value uses the child's current local offset, so it holds whether or not a
    // reparenting kept the world place. All numbers are small multiples of 0.5, which floats add
    // exactly.
    auto expectFollow = [&](float x) {
        for (Transform* kid : parent.children())
            ASSERT_EQ(kid->position().x, x + kid->localPosition().x) << kid->GetSiblingIndex();
    };
    float x = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        // Read a few (one past 63 among them), reshape the list, then move the parent.
        for (int i : {0, 5, 62, 63, 68}) (void)parent.GetChild(i)->position();
        // The rounds build on each other: round 3 takes back the child that round 2 gave to other.
        // Moving child 68 to the front shifts those before it by one, so the child read at 62
        // lands on 63; taking out child 5 shifts the later ones the other way.
        switch (round) {
            case 0: break;
            case 1: parent.GetChild(68)->SetAsFirstSibling(); break;
            case 2: parent.GetChild(5)->SetParent(&other); break;
            case 3: other.GetChild(0)->SetParent(&parent); break;
            case 4: parent.GetChild(0)->SetSiblingIndex(40); break;
            case 5: parent.GetChild(62)->SetParent(nullptr); break;
        }
        x += 1.5f;
        parent.position({x, 0, 0});
        expectFollow(x);
        x += 2.0f;
        parent.position({x, 0, 0});  // everything was read: every child must follow again
        expectFollow(x);
    }
}

TEST(TransformTest, SiblingIndicesFollowMovesAndRemovals) {
    Engine engine;
    GameObject* parent = GameObject::Create("parent");
    std::vector<GameObject*> kids;
    for (int i = 0; i < 4; ++i) kids.push_back(GameObject::Create("k" + std::to_string(i), &parent->transform()));
    // The order goes from k0 k1 k2 k3 to k3 k0 k1 k2, then k3 k1 k2 once k0 leaves, and k3 k2 once
    // k1 is destroyed.
    kids[3]->transform().SetAsFirstSibling();
    kids[0]->transform().SetParent(nullptr);
    Destroy(kids[1]);
    // Checking after a step keeps the test independent of whether Destroy unlinks the child at
    // once or later in the frame.
    engine.Step();
    ASSERT_EQ(parent->transform().childCount(), 2);
    EXPECT_EQ(kids[3]->transform().GetSiblingIndex(), 0);
    EXPECT_EQ(kids[2]->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(parent->transform().GetChild(1), &kids[2]->transform());
    // A root's place among its scene's roots.
    EXPECT_EQ(parent->transform().GetSiblingIndex(), 0);
    // k0 became a root after parent did, so it comes second.
    EXPECT_EQ(kids[0]->transform().GetSiblingIndex(), 1);
}

// With a single child read since the last change, the parent reaches it
// directly; whatever changes the children meanwhile must still let the change
// reach every child that holds world values.
TEST(TransformTest, AParentsMoveReachesTheOneChildReadWhateverHappenedToItsSiblings) {
    enum class Reshape { None, ReadOneMovedFirst, OtherMovedFirst, ReadOneTakenOut, OtherTakenOut, ChildAdded, OtherReadAfterAMove };
    const Reshape reshapes[] = {Reshape::None,          Reshape::ReadOneMovedFirst, Reshape::OtherMovedFirst, Reshape::ReadOneTakenOut,
                                Reshape::OtherTakenOut, Reshape::ChildAdded,        Reshape::OtherReadAfterAMove};
    for (Reshape reshape : reshapes)
        for (int read = 0; read < 3; ++read) {
            SCOPED_TRACE(testing::Message() << "reshape " << static_cast<int>(reshape) << ", read " << read);
            Engine engine;
            Transform& parent = GameObject::Create("parent")->transform();
            Transform& other = GameObject::Create("other")->transform();
            // The distance of 100 separates children that follow other from those that still
            // follow parent.
            other.position({100, 0, 0});
            std::vector<Transform*> kids;
            for (int i = 0; i < 3; ++i) {
                kids.push_back(&GameObject::Create("kid", &parent)->transform());
                kids.back()->localPosition({static_cast<float>(i), 0, 0});
            }
            Transform* readOne = kids[static_cast<std::size_t>(read)];
            Transform* another = kids[static_cast<std::size_t>((read + 1) % 3)];
            // This read is what gives exactly one child up-to-date world values before the
            // reshaping.
            ASSERT_EQ(readOne->position().x, static_cast<float>(read));
            switch (reshape) {
                case Reshape::None: break;
                case Reshape::ReadOneMovedFirst: readOne->SetAsFirstSibling(); break;
                case Reshape::OtherMovedFirst: another->SetAsFirstSibling(); break;
                case Reshape::ReadOneTakenOut:
                    // Goes out and back with its locals kept and without a read in between, so the
                    // parent meets a child that was read before it left.
                    readOne->SetParent(&other, false);
                    readOne->SetParent(&parent, false);
                    break;
                case Reshape::OtherTakenOut: another->SetParent(&other, false); break;
                case Reshape::ChildAdded: {
                    // Arrives already holding world values that were computed as a root, so parent
                    // has to reach it although it was never read as its child.
                    Transform& late = GameObject::Create("late")->transform();
                    (void)late.position();
                    late.SetParent(&parent, false);
                    break;
                }
                case Reshape::OtherReadAfterAMove:
                    // The move makes the first child's values stale, and the read then makes a
                    // different child the only current one.
                    parent.position({0.5f, 0, 0});
                    ASSERT_EQ(another->position().x, 0.5f + another->localPosition().x);
                    break;
            }
            for (float x : {2.0f, 7.0f}) {  // twice: what the first move found read must be tracked again
                parent.position({x, 0, 0});
                for (Transform* kid : parent.children()) ASSERT_EQ(kid->position().x, x + kid->localPosition().x);
                // Has children only after OtherTakenOut, and checks that the one moved away no
                // longer follows parent.
                for (Transform* kid : other.children()) ASSERT_EQ(kid->position().x, 100 + kid->localPosition().x);
            }
        }
}

// A NaN anywhere in a point must take the full arithmetic, as an infinity does.
TEST(TransformTest, PointsWithANaNGiveThePlainArithmetic) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One NaN on each axis in turn, so a check that looks at fewer than three components would be
    // caught.
    const Vector3 points[] = {{nan, 0, 0}, {0, nan, -0.0f}, {1, 2, nan}, {nan, nan, nan}};
    Engine engine;
    Transform& pool = GameObject::Create("pool")->transform();
    Transform& popup = GameObject::Create("popup", &pool)->transform();
    Transform& label = GameObject::Create("label", &popup)->transform();
    popup.localPosition({1.5f, -0.0f, 2});
    Shadow shadow;
    shadow.nodes = {{{}, {}, Vector3::one(), -1}, {{1.5f, -0.0f, 2}, {}, Vector3::one(), 0}, {{}, {}, Vector3::one(), 1}};
    for (const Vector3& p : points)
        for (int i = 0; i < 3; ++i) {
            Transform& t = i == 0 ? pool : i == 1 ? popup : label;
            ASSERT_EQ(Bits(t.TransformPoint(p)), Bits(shadow.ToWorld(i, p))) << i;
            ASSERT_EQ(Bits(t.InverseTransformPoint(p)), Bits(shadow.FromWorld(i, p))) << i;
            // Only the innermost level is set, and last, so the NaN it stores cannot reach pool or
            // popup. label keeps it for the next point, matched by its shadow node.
            if (i == 2) {
                label.position(p);
                shadow.SetPosition(2, p);
                ASSERT_EQ(Bits(label.localPosition()), Bits(shadow.nodes[2].lp));
            }
        }
}
