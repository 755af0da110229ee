#pragma once
// Tweens: values driven from a start to an end over time, with delay, easing,
// loops and callbacks, and sequences that place tweens on a timeline.
//
// A `Tween` is a handle; copies refer to the same running tween and an empty
// or finished handle is safe to use (every call does nothing). Tweens belong
// to the current world and advance in its tween phase, on the game clock
// (frozen by time scale 0) or on the unscaled clock. A tween created during a
// frame first advances in the next frame, so the frame that starts it never
// eats into its delay. Start values are read when a tween starts, that is
// after its delay (or when its sequence reaches it).
//
// A tween may carry a target (an identity used by `Tweens::Kill(target)`) and
// a liveness check: once the check fails, the tween dies quietly without
// touching its setter or calling its callbacks.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/tween/Ease.h"

namespace engine {

class Engine;

enum class LoopType { Restart, Yoyo, Incremental };

namespace tween_detail {
struct Node;
struct Access;
}
namespace detail {
struct ObjectLife;
}

class Tween {
public:
    Tween() = default;

    explicit operator bool() const { return static_cast<bool>(_node); }
    // Created, not killed and (unless auto-kill is off) not yet complete.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    bool IsComplete() const;
    // One loop, without the delay.
    float Duration() const;
    // Time advanced so far, including the delay.
    float Elapsed() const;
    int CompletedLoops() const;

    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // loops: -1 repeats for ever; 0 and 1 both mean a single run.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetUpdate(Clock clock);
    Tween& SetUpdate(bool ignoreTimeScale) { return SetUpdate(ignoreTimeScale ? Clock::Unscaled : Clock::Game); }
    Tween& SetAutoKill(bool autoKill);
    Tween& SetTarget(const void* target);
    // The tween dies quietly as soon as `alive` answers false.
    Tween& SetAlive(std::function<bool()> alive);
    // Any handle with a bool conversion that reads false once its object is gone (engine::Ref).
    template <typename Handle>
    Tween& SetLink(Handle handle) {
        if constexpr (requires { handle.Get()->LifeToken(); }) {
            // An engine::Ref reads true exactly while its object's life token
            // does, and a dead token never lives again: the tween keeps the
            // token, so a step reads one flag instead of calling a function
            // kept on the heap (a handle is too big to sit inside one).
            if (auto* object = handle.Get()) return SetLife(object->LifeToken());
            return SetAlive([] { return false; });
        } else {
            return SetAlive([handle] { return static_cast<bool>(handle); });
        }
    }

    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnStepComplete(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);

    // Stops the tween. With complete = true it first jumps to its end and runs OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end (end values applied, OnComplete run); the tween is then killed
    // unless auto-kill is off.
    void Complete();
    void Pause();
    void Play();

    const void* Target() const;

protected:
    explicit Tween(std::shared_ptr<tween_detail::Node> node) : _node(std::move(node)) {}
    // The tween dies quietly once `life` reads dead (replaces any SetAlive check).
    Tween& SetLife(std::shared_ptr<detail::ObjectLife> life);
    std::shared_ptr<tween_detail::Node> _node;
    friend class Sequence;
    friend struct tween_detail::Access;
};

// A timeline of tweens and callbacks. Tweens put into a sequence are driven by
// it alone (their own clock and auto-kill no longer matter; their delay counts
// as part of their length). The sequence's ease maps its whole timeline.
class Sequence : public Tween {
public:
    Sequence() = default;
    // Places `t` at the current end of the sequence.
    Sequence& Append(Tween t);
    // Places `t` where the last tween, interval or callback added starts.
    Sequence& Join(Tween t);
    Sequence& Insert(float atSeconds, Tween t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

    // The settings of Tween, returning the sequence so building can go on.
    Sequence& SetDelay(float s) { return Self(Tween::SetDelay(s)); }
    Sequence& SetEase(Ease e) { return Self(Tween::SetEase(e)); }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { return Self(Tween::SetLoops(loops, type)); }
    Sequence& SetUpdate(Clock clock) { return Self(Tween::SetUpdate(clock)); }
    Sequence& SetUpdate(bool ignoreTimeScale) { return Self(Tween::SetUpdate(ignoreTimeScale)); }
    Sequence& SetAutoKill(bool autoKill) { return Self(Tween::SetAutoKill(autoKill)); }
    Sequence& SetTarget(const void* target) { return Self(Tween::SetTarget(target)); }
    template <typename Handle>
    Sequence& SetLink(Handle handle) {
        return Self(Tween::SetLink(std::move(handle)));
    }
    Sequence& OnStart(std::function<void()> fn) { return Self(Tween::OnStart(std::move(fn))); }
    Sequence& OnUpdate(std::function<void()> fn) { return Self(Tween::OnUpdate(std::move(fn))); }
    Sequence& OnStepComplete(std::function<void()> fn) { return Self(Tween::OnStepComplete(std::move(fn))); }
    Sequence& OnComplete(std::function<void()> fn) { return Self(Tween::OnComplete(std::move(fn))); }
    Sequence& OnKill(std::function<void()> fn) { return Self(Tween::OnKill(std::move(fn))); }

private:
    explicit Sequence(std::shared_ptr<tween_detail::Node> node) : Tween(std::move(node)) {}
    Sequence& Self(Tween&) { return *this; }
    friend struct tween_detail::Access;
};

// Factory and world-wide controls. Every call works on the current world.
class Tweens {
public:
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                    float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                    float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration);
    static Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion endValue,
                    float duration);
    // A tween of a value from `from` to `to` handed to `setter` on every step.
    static Tween Virtual(float from, float to, float duration, std::function<void(float)> setter);
    // Runs `fn` once after `delay` seconds of the chosen clock.
    static Tween DelayedCall(float delay, std::function<void()> fn, Clock clock = Clock::Game);
    static Sequence CreateSequence();

    // Kills every running tween (not nested in a sequence) whose target is `target`;
    // returns how many. With complete = true each first jumps to its end.
    static int Kill(const void* target, bool complete = false);
    static int Complete(const void* target);
    static int KillAll(bool complete = false);
    static bool IsTweening(const void* target);
    // Running top-level tweens, nested ones excluded.
    static int ActiveCount();

    // Ease given to new tweens (sequences start linear). Starts as OutQuad.
    static void DefaultEase(Ease ease);
    static Ease DefaultEase();
};

}  // namespace engine
