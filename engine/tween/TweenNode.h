#pragma once
// Internal state of tweens and sequences, shared by the tween sources. Not for
// game code: use Tween, Sequence and Tweens.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "engine/Math.h"
#include "engine/Prefetch.h"
#include "engine/tween/NodePool.h"
#include "engine/tween/Tween.h"

namespace engine {
class TweenManager;
}

namespace engine::tween_detail {

constexpr std::int64_t kForever = std::numeric_limits<std::int64_t>::max() / 4;

std::int64_t ToMicros(float seconds);

// Length of `loops` loops of `duration`, capped at kForever.
inline std::int64_t LoopsLength(std::int64_t duration, int loops) {
    if (loops == 1) return duration > kForever ? kForever : duration;  // the usual case, without a division
    if (duration > 0 && loops > 0 && duration > kForever / loops) return kForever;
    return duration * loops;
}

struct Node {
    virtual ~Node() = default;

    // What a step reads fills the node's first line and a value node's second
    // (the node starts on a line, see MakeNode), so a step of a value node
    // touches two lines and one of a two-item sequence three; the rarely used
    // parts live in a block of their own. Nodes carry no handle to themselves:
    // whoever steps, completes or kills one holds it for the call (the
    // manager's list, the enclosing sequence, a handle copy).

    // State, a bit each.
    bool nested : 1 = false;
    bool killed : 1 = false;
    bool completed : 1 = false;
    bool paused : 1 = false;
    bool started : 1 = false;
    bool sequence : 1 = false;  // a SequenceNode, told apart without a virtual call
    bool checked : 1 = false;   // has a liveness check of the caller's (SetAlive)
    bool lerp : 1 = false;      // a value node on the straight line (see ValueNode)
    bool unscaledClock : 1 = false;  // steps by the unscaled clock (any clock but Clock::Game)
    bool autoKill = true;            // configuration, in the state's last spare byte
    // Bit e: callback e may be set. A step asks for its update callback every
    // time; the mask answers for the usual "none" without opening the block.
    std::uint8_t events = 0;

    // Configuration, with the state a step changes in between.
    int loops = 1;
    std::int64_t position = 0;
    std::int64_t delay = 0;
    std::int64_t duration = 0;  // one loop
    int completedLoops = 0;
    int currentLoop = 0;  // the loop the node is set up for
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Linear;
    // The life token of the object the tween is linked to (SetLink with an engine::Ref).
    std::shared_ptr<detail::ObjectLife> life;
    const void* target = nullptr;
    // The callbacks and a liveness check of the caller's, kept apart and made on
    // first use: most tweens have neither, and a node is made and freed with
    // every hit of a battle.
    enum Event { kStart, kUpdate, kStepComplete, kComplete, kKill, kEvents };
    struct Extras {
        std::array<std::function<void()>, kEvents> callbacks;
        std::function<bool()> alive;
    };
    struct ExtrasDelete {
        void operator()(Extras* c) const noexcept {
            c->~Extras();
            PoolFree(c, sizeof(Extras));
        }
    };
    std::unique_ptr<Extras, ExtrasDelete> extras;
    Extras& MakeExtras() {
        if (!extras) extras.reset(new (PoolAllocate(sizeof(Extras))) Extras());
        return *extras;
    }
    std::function<void()>& On(Event e) {
        events |= static_cast<std::uint8_t>(1u << e);
        return MakeExtras().callbacks[e];
    }
    bool Has(Event e) const { return ((events >> e) & 1u) && extras->callbacks[e]; }
    const std::function<void()>& Callback(Event e) const { return extras->callbacks[e]; }

    int LoopCount() const { return loops < 0 ? -1 : (loops == 0 ? 1 : loops); }
    // Delay and every loop; kForever for endless loops. Inline: a sequence asks
    // each child on every step.
    std::int64_t FullDuration() const {
        const int n = LoopCount();
        if (n < 0) return kForever;
        return std::min(kForever, delay + LoopsLength(duration, n));
    }

    // Moves to `pos` (delay included), running the callbacks of what is passed.
    // Inline for the usual step, inside the first loop of a started node:
    // nothing to start, no loop or completion to pass, only the body and its update.
    void Goto(std::int64_t pos) {
        if (Dead()) return;
        if (started && pos >= delay && pos - delay < duration) {
            const bool forward = pos >= position;
            position = pos;
            Body(0, pos - delay, forward);
            if (!killed) Fire(kUpdate);
            return;
        }
        GotoGeneral(pos);
    }
    // Jumps to the end and runs the completion.
    void CompleteNow();
    void KillNow(bool complete);
    // Back to the state before the first step (values restored when started).
    virtual void Rewind();
    // True (and the node killed quietly) once the liveness check fails.
    // Inline: every step asks, and most nodes have no check at all.
    bool Dead() {
        if (killed) return true;
        return (life || checked) && CheckFails();
    }
    // Killed without any callback (the world is going away).
    virtual void MarkDead() { killed = true; }

    virtual void Startup() {}
    // Applies loop `loopIndex` at `inLoop` microseconds into it.
    virtual void Body(int loopIndex, std::int64_t inLoop, bool forward) = 0;
    // Clears completion flags so a new loop of an enclosing sequence can complete it again.
    virtual void ResetFlags() {
        completed = false;
        completedLoops = 0;
        currentLoop = 0;
    }

protected:
    // Goto past the usual case, for a node found alive.
    void GotoGeneral(std::int64_t pos);
    // The liveness checks, asked and acted on (see Dead).
    bool CheckFails();
    // Returns false when a callback killed the node.
    bool Fire(const std::function<void()>& fn);
    bool Fire(Event e) { return Has(e) ? Fire(Callback(e)) : !killed; }
    virtual void BeginLoop(int /*loopIndex*/) {}
};

// Asks for the lines a step of `node` reads (a value node's first two, a
// two-item sequence's first three), so a walk over many nodes waits on their
// memory once rather than line by line.
// Forced inline for the reason given at PrefetchLines.
[[gnu::always_inline]] inline void Prefetch(const Node* node) { PrefetchLines(node, 3 * kCacheLine); }

inline float LerpValue(float a, float b, float t) { return a + (b - a) * t; }
inline Vector2 LerpValue(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
inline Vector3 LerpValue(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
inline Color LerpValue(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A value moved by an evaluation of (start value, eased progress, loop index):
// `evaluate` when given, else the straight line from `start` to `end` (the
// plain To and Virtual tweens, the common kind, spared a call through a function).
template <typename T>
struct ValueNode final : Node {
    // What a step reads first: for a float, the end of the node's second
    // line. The getter runs once, at the start.
    std::function<void(T)> setter;
    T start{};
    T end{};
    std::function<T(const T& start, float eased, int loopIndex)> evaluate;
    std::function<T()> getter;

    void Startup() override {
        if (getter) start = getter();
    }
    T Evaluate(float eased, int loopIndex) const {
        if constexpr (requires { LerpValue(start, end, eased); }) {
            if (lerp) return LerpValue(start, end, eased + static_cast<float>(loopIndex));
        }
        return evaluate(start, eased, loopIndex);
    }
    bool Applies() const { return setter && (lerp || evaluate); }
    void Body(int loopIndex, std::int64_t inLoop, bool) override {
        float t = duration <= 0 ? 1.0f : static_cast<float>(static_cast<double>(inLoop) / static_cast<double>(duration));
        if (loopType == LoopType::Yoyo && (loopIndex % 2) == 1) t = 1.0f - t;
        const float eased = EaseEvaluate(ease, t);
        if (Applies()) setter(Evaluate(eased, loopType == LoopType::Incremental ? loopIndex : 0));
    }
    void Rewind() override {
        const bool wasStarted = started;
        Node::Rewind();
        if (wasStarted && Applies()) setter(Evaluate(EaseEvaluate(ease, 0.0f), 0));
    }
};

// A bare timer: nothing to apply, only callbacks.
struct EmptyNode final : Node {
    void Body(int, std::int64_t, bool) override {}
};

struct SequenceNode final : Node {
    // A child, or a callback kept apart (a step of a sequence with none
    // reads only its items, two to a line).
    struct Item {
        std::shared_ptr<Node> node;  // none for a callback
        std::int64_t at = 0;
        std::uint32_t callback = 0;  // of a callback item: its place in `callbacks`
        bool fired = false;
    };
    SequenceNode() { sequence = true; }

    std::int64_t lastSeqPos = -1;
    // Two items cover the sequences a battle makes by the hundred (a move and a fade).
    InlineVector<Item, 2> items;
    std::int64_t lastPlacedAt = 0;
    std::vector<std::function<void()>> callbacks;

    // Asks for the lines of the children a step reads, all at once (forced
    // inline for the reason given at Prefetch).
    [[gnu::always_inline]] void PrefetchChildren() const {
        for (const auto& item : items)
            if (item.node) Prefetch(item.node.get());
    }

    void Place(std::int64_t at, std::shared_ptr<Node> node);
    void PlaceCallback(std::int64_t at, std::function<void()> fn);
    void Recompute();

    void Body(int loopIndex, std::int64_t inLoop, bool forward) override;
    void Rewind() override;
    void ResetFlags() override;
    void MarkDead() override;

protected:
    void BeginLoop(int loopIndex) override;

private:
    // Inlined into Body, its one caller: a step of a sequence makes one call fewer.
    [[gnu::always_inline]] inline void GotoChildren(std::int64_t seqPos);
    void ResetChildren();
};

// A node in pooled memory (see NodePool.h), starting on a cache line: the
// shared pointer's counts go in front of it, at the end of the line before.
template <typename N>
std::shared_ptr<N> MakeNode() {
    return std::allocate_shared<N>(PoolAllocator<N, kSharedCountsBytes>());
}

// Lets the tween sources (and helpers for transforms, widgets and audio) wrap nodes in handles.
struct Access {
    static Tween Wrap(std::shared_ptr<Node> node) { return Tween(std::move(node)); }
    static Sequence WrapSequence(std::shared_ptr<Node> node) { return Sequence(std::move(node)); }
    static const std::shared_ptr<Node>& Get(const Tween& t) { return t._node; }
    // Registers `node` with the current world (default ease applied) and returns its handle.
    static Tween Start(std::shared_ptr<Node> node);
};

// A value tween from the current value (read at start) to `endValue`.
template <typename T>
Tween MakeValueTween(std::function<T()> getter, std::function<void(T)> setter,
                     std::function<T(const T& start, float eased, int loop)> evaluate, float durationSeconds) {
    auto node = MakeNode<ValueNode<T>>();
    node->getter = std::move(getter);
    node->setter = std::move(setter);
    node->evaluate = std::move(evaluate);
    node->duration = ToMicros(durationSeconds);
    return Access::Start(std::move(node));
}

// A straight-line tween from `startValue` (replaced by the getter's value at start when there is a getter).
template <typename T>
Tween MakeLerpTween(std::function<T()> getter, std::function<void(T)> setter, T startValue, T endValue,
                    float durationSeconds) {
    auto node = MakeNode<ValueNode<T>>();
    node->getter = std::move(getter);
    node->setter = std::move(setter);
    node->start = startValue;
    node->end = endValue;
    node->lerp = true;
    node->duration = ToMicros(durationSeconds);
    return Access::Start(std::move(node));
}

template <typename T>
Tween MakeLerpTween(std::function<T()> getter, std::function<void(T)> setter, T endValue, float durationSeconds) {
    return MakeLerpTween<T>(std::move(getter), std::move(setter), T{}, endValue, durationSeconds);
}

}  // namespace engine::tween_detail
