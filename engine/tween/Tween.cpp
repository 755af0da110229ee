/*
 * Runs tweens on integer microseconds. TweenManager holds the top-level nodes and moves each
 * forward once a frame; a node turns its position into a loop and a place in that loop, has Body
 * apply it and fires the callbacks. A sequence is a node whose Body moves its children in the same
 * way. Tween and Sequence are handles that share ownership of a node and configure it. User code
 * can kill a node in the middle of a step, so the killed flag is read again after calls that may
 * run it. Delay, loops and a sequence's contents have to be set before the node starts.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "base/Errors.h"
#include "base/Log.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenNode.h"

namespace engine {
namespace tween_detail {

std::int64_t ToMicros(float seconds) {
    // The comparison is written negated because NaN fails every comparison and so lands here too.
    if (!(seconds > 0.0f)) return 0;  // negative and NaN durations count as none
    const double us = std::llround(static_cast<double>(seconds) * 1e6);
    return us >= static_cast<double>(kForever) ? kForever : static_cast<std::int64_t>(us);
}

// The result tells the caller whether to go on: false means the callback killed the node and the
// rest of the step must be dropped.
bool Node::Fire(const std::function<void()>& fn) {
    if (fn) {
        auto copy = fn;  // the callback may replace itself (the caller holds the node)
        copy();
    }
    return !killed;
}

bool Node::CheckFails() {
    // `checked` is tested first because extras need not exist without it. An empty predicate
    // counts as alive.
    if ((life && !life->alive) || (checked && extras->alive && !extras->alive())) {
        killed = true;  // quietly: no setter, no callbacks
        return true;
    }
    return false;
}

// The caller holds the node for the whole call (the manager's list, the
// enclosing sequence or a handle copy), callbacks included, so a step takes no
// reference of its own.
void Node::GotoGeneral(std::int64_t pos) {
    // Compared before position is overwritten. Standing still counts as forward, so a step to the
    // same place can still finish a loop.
    const bool forward = pos >= position;
    position = pos;
    if (pos < delay) {
        // Moving back into the delay shows the start value once more; a node that has not started
        // yet is left untouched.
        if (started && !forward) Body(0, 0, false);
        return;
    }
    if (!started) {
        // Set before Startup and the callback, so a callback that moves this node again does not
        // start it twice.
        started = true;
        Startup();
        if (!Fire(kStart)) return;
    }
    const std::int64_t local = pos - delay;
    const int n = LoopCount();
    int loopIndex = 0;
    std::int64_t inLoop = 0;
    bool finished = false;
    // Without a length there is nothing to divide by: a finite tween goes straight to its last
    // loop and finishes, an endless one stays in loop 0 and does not.
    if (duration <= 0) {
        loopIndex = n < 0 ? 0 : n - 1;
        inLoop = 0;
        finished = n >= 0;
    } else if (n >= 0 && local >= LoopsLength(duration, n)) {
        loopIndex = n - 1;
        inLoop = duration;
        finished = true;
    } else if (local < duration) {
        inLoop = local;  // inside the first loop: no division
    } else if (n < 0) {
        // Capped so the quotient of a very long run fits an int.
        loopIndex = static_cast<int>(std::min<std::int64_t>(local / duration, 1 << 30));
        inLoop = local % duration;
    } else {
        loopIndex = static_cast<int>(local / duration);
        inLoop = local % duration;
    }
    // Exactly on a loop boundary the loop just finished shows its end.
    if (!finished && duration > 0 && inLoop == 0 && loopIndex > 0) {
        // Local 1,000,000 with that same duration divides into loop 1 at 0; it becomes loop 0 at
        // 1,000,000, so the end value is shown for this step and not skipped in favour of the next
        // start.
        --loopIndex;
        inLoop = duration;
    }
    // A long frame can cross several loops. Going from 500,000 to 2,500,000 plays the end of loop
    // 0 and of loop 1, each with its callback, before loop 2 is shown at 500,000.
    while (forward && currentLoop < loopIndex) {
        Body(currentLoop, duration, true);  // the end of the loop being left
        if (killed) return;
        // A step that landed exactly on this loop's end has already counted it and fired, so it is
        // not reported twice.
        if (completedLoops <= currentLoop) {
            completedLoops = currentLoop + 1;
            if (!Fire(kStepComplete)) return;
        }
        ++currentLoop;
        BeginLoop(currentLoop);
        if (killed) return;
    }
    Body(loopIndex, duration <= 0 ? 0 : inLoop, forward);
    if (killed) return;
    if (!Fire(kUpdate)) return;
    const bool atLoopEnd = duration <= 0 || inLoop >= duration;
    if (forward && atLoopEnd && completedLoops <= loopIndex) {
        completedLoops = loopIndex + 1;
        // Set ahead of the callbacks, so they already see the tween as complete.
        if (finished) completed = true;
        if (!Fire(kStepComplete)) return;
        if (finished) Fire(kComplete);
    } else if (finished && !completed) {
        // Catches an end whose last loop was counted before, or one reached by a backward move;
        // completion still fires once.
        completed = true;
        Fire(kComplete);
    }
}

// Finite tweens are simply moved to their end, so the loops in between and their callbacks run as
// in normal play.
void Node::CompleteNow() {
    if (killed || completed) return;
    if (LoopCount() >= 0) {
        Goto(FullDuration());
        return;
    }
    // Endless loops end where the current loop ends.
    Goto(delay + duration * (static_cast<std::int64_t>(currentLoop) + 1));
    if (killed || completed) return;
    // GotoGeneral does not finish an endless tween, so completion is marked here by hand.
    completed = true;
    Fire(kComplete);
}

void Node::KillNow(bool complete) {
    if (killed) return;
    if (!complete && !Has(kKill)) {
        killed = true;  // no callback runs, so nothing can drop the node meanwhile
        return;
    }
    if (complete) CompleteNow();
    // A callback run by CompleteNow may have killed the node, and kKill has then fired already.
    if (killed) return;
    // Marked before the callback, so a Kill from inside it returns at once instead of recursing.
    killed = true;
    if (!Has(kKill)) return;
    auto fn = Callback(kKill);
    fn();
}

// `started` is kept, so playing again neither repeats Startup nor fires kStart.
void Node::Rewind() {
    position = 0;
    completed = false;
    completedLoops = 0;
    currentLoop = 0;
}

void SequenceNode::Place(std::int64_t at, std::shared_ptr<Node> node) {
    if (!node || node.get() == this) return;
    // From here on the sequence drives the node: the manager skips nested nodes and drops them
    // from its list.
    node->nested = true;
    Item item;
    item.at = at;
    item.node = std::move(node);
    items.push_back(std::move(item));
    lastPlacedAt = at;
    // The child's length is read now, so its delay and loops should be set before it is placed.
    Recompute();
}

void SequenceNode::PlaceCallback(std::int64_t at, std::function<void()> fn) {
    Item item;
    item.at = at;
    // Items refer to callbacks by index, which holds because the list is only appended to.
    item.callback = static_cast<std::uint32_t>(callbacks.size());
    callbacks.push_back(std::move(fn));
    items.push_back(std::move(item));
    lastPlacedAt = at;
    Recompute();
}

void SequenceNode::MarkDead() {
    Node::MarkDead();
    for (auto& item : items)
        if (item.node) item.node->MarkDead();
}

// The length is the latest end among the items: a 2 s child at 1 s and a callback at 4 s make 4 s.
// Callbacks have no length but still stretch the sequence to their time.
void SequenceNode::Recompute() {
    std::int64_t end = 0;
    for (auto& item : items) {
        const std::int64_t len = item.node ? item.node->FullDuration() : 0;
        end = std::max(end, std::min(kForever, item.at + len));
    }
    duration = end;
}

void SequenceNode::GotoChildren(std::int64_t seqPos) {
    // Resets leave lastSeqPos at -1, so a first move to 0 counts as forward and a callback placed
    // at 0 fires.
    const bool forward = seqPos >= lastSeqPos;
    lastSeqPos = seqPos;
    // The children live apart from the sequence: ask for all of them at once
    // rather than waiting on each in turn. The tween walk asked a little
    // earlier already for those of top-level sequences.
    if (nested) PrefetchChildren();
    for (size_t i = 0; i < items.size(); ++i) {
        Item& item = items[i];
        if (!item.node) {
            // Fires once per pass, on the first forward move that reaches or passes its time;
            // `fired` is cleared when a loop begins.
            if (forward && !item.fired && seqPos >= item.at) {
                item.fired = true;
                if (!Fire(callbacks[item.callback])) return;
            }
            continue;
        }
        Node* child = item.node.get();  // a started sequence never drops its items
        if (child->killed) continue;
        std::int64_t childPos = seqPos - item.at;
        // A child whose time has not come must not start early. One that has started is moved to 0
        // instead, which takes it back to its beginning.
        if (childPos < 0 && !child->started) continue;
        const std::int64_t length = child->FullDuration();
        // A 1 s child at 2 s gets 0.5 s when the sequence is at 2.5 s. If a long frame jumps to 5
        // s it gets 1 s, not 3, and so still reaches its end.
        childPos = std::clamp<std::int64_t>(childPos, 0, length);
        // A finished child is left alone, so whatever changed its value since stays changed.
        if (child->completed && childPos >= length) continue;
        child->Goto(childPos);
        // A child's callback may have killed this sequence.
        if (killed) return;
    }
}

void SequenceNode::Body(int loopIndex, std::int64_t inLoop, bool) {
    std::int64_t seqPos = inLoop;
    // Odd yoyo loops run backwards: 0.5 s into a 2 s loop puts the children at 1.5 s.
    if (loopType == LoopType::Yoyo && (loopIndex % 2) == 1) seqPos = duration - inLoop;
    if (ease != Ease::Linear && duration > 0) {
        const float t = static_cast<float>(static_cast<double>(seqPos) / static_cast<double>(duration));
        // The ease bends the sequence's own time, and the children apply theirs on top. It may
        // also run backwards for a while, which GotoChildren then sees as a backward move.
        seqPos = static_cast<std::int64_t>(std::llround(static_cast<double>(EaseEvaluate(ease, t)) * duration));
    }
    GotoChildren(seqPos);
}

void SequenceNode::BeginLoop(int) {
    // The next yoyo loop goes on from where this one ended, so the children only get their flags
    // reset; the other loop types take them back to the start.
    if (loopType == LoopType::Yoyo) {
        ResetChildren();
        return;
    }
    // Last to first, the reverse of playing order, so where items share a value the earliest has
    // the last word.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        it->fired = false;
        if (it->node && !it->node->killed) it->node->Rewind();
    }
    lastSeqPos = -1;
}

void SequenceNode::Rewind() {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        it->fired = false;
        if (it->node && !it->node->killed) it->node->Rewind();
    }
    lastSeqPos = -1;
    Node::Rewind();
}

void SequenceNode::ResetFlags() {
    Node::ResetFlags();
    ResetChildren();
}

void SequenceNode::ResetChildren() {
    for (auto& item : items) {
        item.fired = false;
        // Killed children are included here, whereas a rewind leaves them alone.
        if (item.node) item.node->ResetFlags();
    }
    lastSeqPos = -1;
}

}  // namespace tween_detail

using tween_detail::Node;
using tween_detail::SequenceNode;
using tween_detail::ToMicros;

// ---- TweenManager ----

TweenManager::TweenManager(Engine& engine)
    : _engine(engine), _lastGame(Time::timeMicros()), _lastUnscaled(Time::unscaledTimeMicros()) {
    // Deltas come from the integer clocks, so tweens end on exactly the frame their time is reached.
    _engine.AddPhaseHook(FramePhase::Tweens, [this](float) {
        const auto game = Time::timeMicros();
        const auto unscaled = Time::unscaledTimeMicros();
        const auto gameDelta = game - _lastGame;
        const auto unscaledDelta = unscaled - _lastUnscaled;
        // Both clocks are noted even while no tween exists, so a tween made after an idle stretch
        // is not handed that stretch as its first step.
        _lastGame = game;
        _lastUnscaled = unscaled;
        Advance(gameDelta, unscaledDelta, Time::frameCount());
    });
}

namespace {
// The current world's manager as last looked up: every new tween asks, and the
// look-up walks the world's services. A manager going away forgets itself, so
// the entry never names one that is gone (nor a later world at the same address).
struct {
    const Engine* world = nullptr;
    TweenManager* manager = nullptr;
} gLastManager;
}  // namespace

TweenManager::~TweenManager() {
    if (gLastManager.manager == this) gLastManager = {};
    // Handles kept past their world (in statics, say) become inert instead of reaching freed objects.
    for (auto& node : _roots) node->MarkDead();
}

std::int64_t TweenManager::CurrentFrame() const { return Time::frameCount(); }

// _created and _roots run in parallel, index for index, so a change in the order or size of one
// has to be made in the other.
void TweenManager::Add(std::shared_ptr<Node> node) {
    _created.push_back(CurrentFrame());
    _roots.push_back(std::move(node));
}

void TweenManager::Advance(std::int64_t gameDelta, std::int64_t unscaledDelta, std::int64_t frame) {
    if (_roots.empty()) return;
    // No node leaves the list while it is walked (Purge waits), and tweens made
    // meanwhile are appended past `count`: the list needs no copy.
    _advancing = true;
    const std::size_t count = _roots.size();
    // One keep mark per node walked; tweens added during the walk lie past `count` and have none.
    _keep.assign(count, 1);
    constexpr std::size_t kAhead = 4;  // nodes are asked for ahead of their turn, so their fetches overlap
    // A sequence's children are asked for once the sequence itself should be
    // at hand, halfway to its turn: its item list says where they are.
    constexpr std::size_t kChildrenAhead = 2;
    for (std::size_t i = 0; i < std::min(count, kAhead); ++i) tween_detail::Prefetch(_roots[i].get());
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) tween_detail::Prefetch(_roots[i + kAhead].get());
        if (i + kChildrenAhead < count) {
            const Node* ahead = _roots[i + kChildrenAhead].get();
            if (ahead->sequence && !ahead->killed) static_cast<const SequenceNode*>(ahead)->PrefetchChildren();
            if (ahead->life) PrefetchLines(ahead->life.get(), sizeof(*ahead->life));  // the flag its liveness check reads
        }
        // A raw pointer is enough: callbacks may append and so move the list's storage, but the
        // node itself stays where it is, owned by its entry.
        Node* node = _roots[i].get();
        auto step = [&] {
            // A completed tween without autoKill stays in the list but is not stepped.
            if (node->killed || node->nested || node->paused || node->completed) return;
            if (_created[i] >= frame) return;  // starts counting next frame
            const std::int64_t dt = node->unscaledClock ? unscaledDelta : gameDelta;
            // A stopped clock gives no step at all, so kUpdate does not fire either.
            if (dt <= 0) return;
            try {
                // Kept at or below kForever, the same cap that ToMicros puts on durations.
                node->Goto(std::min(tween_detail::kForever, node->position + dt));
                if (node->completed && node->autoKill) node->KillNow(false);
            } catch (...) {
                // One failing setter or callback must not stop the other tweens of the frame.
                base::LogError("[Tween] A tween step failed and the tween was stopped: " +
                               base::DescribeException(std::current_exception()));
                node->MarkDead();
            }
        };
        step();
        // Noted while the node is at hand, so dropping the finished ones needs no second pass over them.
        if (node->killed || node->nested) _keep[i] = 0;
    }
    // One killed meanwhile by a later tween's callback goes with the next frame's pass.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (_keep[i]) {
            if (kept != i) {
                // Swapped rather than moved over, so a dropped node survives until _dropped is
                // cleared. With marks 1, 0, 1 the third node moves to index 1 and the dropped one
                // to index 2.
                std::swap(_roots[kept], _roots[i]);
                _created[kept] = _created[i];
            }
            ++kept;
        }
    // Released once the list is whole again: a released node's captures may start tweens.
    for (std::size_t i = kept; i < count; ++i) _dropped.push_back(std::move(_roots[i]));
    // Cuts out only kept..count; tweens added during the walk slide down behind the survivors.
    _roots.erase(_roots.begin() + static_cast<std::ptrdiff_t>(kept), _roots.begin() + static_cast<std::ptrdiff_t>(count));
    _created.erase(_created.begin() + static_cast<std::ptrdiff_t>(kept),
                   _created.begin() + static_cast<std::ptrdiff_t>(count));
    // Cleared before the nodes are released, so a Kill made by something they owned can purge
    // again.
    _advancing = false;
    _dropped.clear();
}

void TweenManager::Purge() {
    // Moving entries now would upset the indices Advance is using; its own pass removes the dead
    // ones.
    if (_advancing) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _roots.size(); ++i) {
        if (_roots[i]->killed || _roots[i]->nested) continue;
        if (kept != i) {
            _roots[kept] = std::move(_roots[i]);
            _created[kept] = _created[i];
        }
        ++kept;
    }
    _created.resize(kept);
    _roots.resize(kept);
}

int TweenManager::Kill(const void* target, bool complete) {
    int count = 0;
    // Callbacks may add tweens or purge the list. The copy keeps the walk steady and the nodes
    // alive, and leaves tweens started by those callbacks out of this kill.
    auto snapshot = _roots;
    for (auto& node : snapshot) {
        // Children of a sequence are passed over; they stop when their sequence does.
        if (node->killed || node->nested || node->target != target) continue;
        node->KillNow(complete);
        ++count;
    }
    Purge();
    return count;
}

int TweenManager::Complete(const void* target) {
    int count = 0;
    auto snapshot = _roots;
    for (auto& node : snapshot) {
        if (node->killed || node->nested || node->completed || node->target != target) continue;
        node->CompleteNow();
        // Without autoKill the tween stays in the list as completed.
        if (node->autoKill) node->KillNow(false);
        ++count;
    }
    Purge();
    return count;
}

int TweenManager::KillAll(bool complete) {
    int count = 0;
    auto snapshot = _roots;
    for (auto& node : snapshot) {
        if (node->killed || node->nested) continue;
        node->KillNow(complete);
        ++count;
    }
    Purge();
    return count;
}

// Paused tweens count as well.
bool TweenManager::IsTweening(const void* target) const {
    for (auto& node : _roots)
        if (!node->killed && !node->nested && !node->completed && node->target == target) return true;
    return false;
}

// Completed tweens kept by autoKill being off still count, unlike in IsTweening.
int TweenManager::ActiveCount() const {
    int count = 0;
    for (auto& node : _roots)
        if (!node->killed && !node->nested && !(node->completed && node->autoKill)) ++count;
    return count;
}

// ---- Tween handle ----

bool Tween::IsActive() const { return _node && !_node->killed && !(_node->completed && _node->autoKill && !_node->nested); }
bool Tween::IsPlaying() const { return IsActive() && !_node->paused && !_node->completed; }
bool Tween::IsComplete() const { return _node && _node->completed; }
// Length of one loop, without the delay.
float Tween::Duration() const { return _node ? static_cast<float>(_node->duration / 1e6) : 0.0f; }
// Includes the delay: a 2 s tween delayed by 1 s reads 2.0 when it is halfway through.
float Tween::Elapsed() const { return _node ? static_cast<float>(_node->position / 1e6) : 0.0f; }
int Tween::CompletedLoops() const { return _node ? _node->completedLoops : 0; }
const void* Tween::Target() const { return _node ? _node->target : nullptr; }

Tween& Tween::SetDelay(float seconds) {
    // Fixed once started, since the position already counts the delay and a change would shift the
    // tween.
    if (_node && !_node->started) _node->delay = ToMicros(seconds);
    return *this;
}
Tween& Tween::SetEase(Ease ease) {
    if (_node) _node->ease = ease;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (_node && !_node->started) {
        // Any negative count means endless and is stored as -1.
        _node->loops = loops < 0 ? -1 : loops;
        _node->loopType = type;
    }
    return *this;
}
Tween& Tween::SetUpdate(Clock clock) {
    if (_node) _node->unscaledClock = clock != Clock::Game;
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    if (_node) _node->autoKill = autoKill;
    return *this;
}
Tween& Tween::SetTarget(const void* target) {
    if (_node) _node->target = target;
    return *this;
}
// The predicate and the life flag replace each other: setting one clears the other, so CheckFails
// follows whichever was set last.
Tween& Tween::SetAlive(std::function<bool()> alive) {
    if (_node) {
        _node->life.reset();
        _node->checked = true;
        _node->MakeExtras().alive = std::move(alive);
    }
    return *this;
}
Tween& Tween::SetLife(std::shared_ptr<detail::ObjectLife> life) {
    if (_node) {
        // `checked` is set only along with extras, so they exist here.
        if (_node->checked) _node->extras->alive = nullptr;
        _node->checked = false;
        _node->life = std::move(life);
    }
    return *this;
}
// There is one slot per event, so a second call replaces the first callback; the other On setters
// work the same way.
Tween& Tween::OnStart(std::function<void()> fn) {
    if (_node) _node->On(Node::kStart) = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (_node) _node->On(Node::kUpdate) = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (_node) _node->On(Node::kStepComplete) = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (_node) _node->On(Node::kComplete) = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    if (_node) _node->On(Node::kKill) = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    if (!_node || _node->killed) return;
    if (!complete && !_node->Has(Node::kKill)) {
        _node->KillNow(false);  // no callback runs
        return;
    }
    // With completion asked for, or a kill callback set, user code runs inside KillNow.
    auto keep = _node;  // a callback may drop this handle's node
    keep->KillNow(complete);
}

void Tween::Complete() {
    if (!_node || _node->killed) return;
    auto node = _node;
    node->CompleteNow();
    // A nested tween is left unkilled, because its sequence skips killed children and could not
    // play it again in a later loop.
    if (node->completed && node->autoKill && !node->nested) node->KillNow(false);
}

void Tween::Pause() {
    // Read by the manager's walk; GotoChildren does not look at it, so it is the top-level tween
    // that should be paused.
    if (_node) _node->paused = true;
}
void Tween::Play() {
    if (_node) _node->paused = false;
}

// ---- Sequence ----

namespace {
SequenceNode* AsSequence(const std::shared_ptr<Node>& node) {
    return node && node->sequence ? static_cast<SequenceNode*>(node.get()) : nullptr;
}

bool Placeable(const std::shared_ptr<Node>& seq, const Tween& t, const std::shared_ptr<Node>& child) {
    // A tween can sit in one sequence only, must not be running already and cannot loop for ever inside one.
    const bool ok = seq && !seq->started && child && !child->nested && !child->killed && !child->started &&
                    child->LoopCount() >= 0 && static_cast<bool>(t);
    if (!ok && seq) base::LogWarning("[Tween] A tween that is running, nested, endless or killed cannot go into a sequence");
    return ok;
}
}  // namespace

Sequence& Sequence::Append(Tween t) {
    auto* seq = AsSequence(_node);
    // Starts at the latest end so far, not at the end of the last item: after a 1 s tween joined
    // by a 3 s one, the next starts at 3 s.
    if (seq && Placeable(_node, t, t._node)) seq->Place(seq->duration, t._node);
    return *this;
}
Sequence& Sequence::Join(Tween t) {
    auto* seq = AsSequence(_node);
    // Starts together with whatever was placed last, a callback included.
    if (seq && Placeable(_node, t, t._node)) seq->Place(seq->lastPlacedAt, t._node);
    return *this;
}
Sequence& Sequence::Insert(float atSeconds, Tween t) {
    auto* seq = AsSequence(_node);
    // A negative time becomes 0.
    if (seq && Placeable(_node, t, t._node)) seq->Place(ToMicros(atSeconds), t._node);
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    auto* seq = AsSequence(_node);
    if (seq && !seq->started) {
        // The gap is a real item because Recompute derives the length from the items alone; time
        // merely added to `duration` would be lost at the next placement.
        auto gap = tween_detail::MakeNode<tween_detail::EmptyNode>();
        gap->duration = ToMicros(seconds);
        gap->nested = true;
        seq->Place(seq->duration, gap);
    }
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    auto* seq = AsSequence(_node);
    if (seq && !seq->started) {
        const auto shift = ToMicros(seconds);
        // Callbacks are items too, so they move along with the tweens.
        for (auto& item : seq->items) item.at += shift;
        seq->lastPlacedAt += shift;
        seq->Recompute();
    }
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    auto* seq = AsSequence(_node);
    if (seq && !seq->started) seq->PlaceCallback(seq->duration, std::move(fn));
    return *this;
}
Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    auto* seq = AsSequence(_node);
    // A time past the current end lengthens the sequence.
    if (seq && !seq->started) seq->PlaceCallback(ToMicros(atSeconds), std::move(fn));
    return *this;
}

// ---- Factory ----

namespace {
TweenManager& Manager() {
    Engine& world = World();
    // The match is by address alone, which is why the manager's destructor has to clear this
    // entry.
    if (gLastManager.world == &world) return *gLastManager.manager;
    auto& manager = world.Service<TweenManager>();
    gLastManager = {&world, &manager};
    return manager;
}
}  // namespace

Tween tween_detail::Access::Start(std::shared_ptr<Node> node) {
    auto& manager = Manager();
    // Taken at creation: a later change of the default leaves existing tweens as they are.
    node->ease = manager.defaultEase;
    manager.Add(node);
    return Tween(std::move(node));
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
    return tween_detail::MakeLerpTween<float>(std::move(getter), std::move(setter), endValue, duration);
}
Tween Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                 float duration) {
    return tween_detail::MakeLerpTween<Vector2>(std::move(getter), std::move(setter), endValue, duration);
}
Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                 float duration) {
    return tween_detail::MakeLerpTween<Vector3>(std::move(getter), std::move(setter), endValue, duration);
}
Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration) {
    return tween_detail::MakeLerpTween<Color>(std::move(getter), std::move(setter), endValue, duration);
}
Tween Tweens::To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion endValue,
                 float duration) {
    return tween_detail::MakeValueTween<Quaternion>(
        std::move(getter), std::move(setter),
        [endValue](const Quaternion& start, float e, int) { return Quaternion::Slerp(start, endValue, e); },
        duration);
}

Tween Tweens::Virtual(float from, float to, float duration, std::function<void(float)> setter) {
    // No getter is needed, as the start value is given.
    return tween_detail::MakeLerpTween<float>(nullptr, std::move(setter), from, to, duration);
}

Tween Tweens::DelayedCall(float delay, std::function<void()> fn, Clock clock) {
    auto node = tween_detail::MakeNode<tween_detail::EmptyNode>();
    node->delay = ToMicros(delay);
    // The function sits in the kComplete slot, so calling OnComplete on the returned tween
    // replaces it. Killing the tween first drops the call, while killing it with completion makes
    // the call at once.
    node->On(Node::kComplete) = std::move(fn);
    node->unscaledClock = clock != Clock::Game;
    return tween_detail::Access::Start(std::move(node));
}

Sequence Tweens::CreateSequence() {
    auto node = tween_detail::MakeNode<SequenceNode>();
    auto& manager = Manager();
    // Added directly instead of through Access::Start, which would lay the default ease over the
    // whole sequence on top of the children's own.
    manager.Add(node);
    return tween_detail::Access::WrapSequence(std::move(node));  // sequences start linear
}

// These calls reach the current world's manager only; tweens of another world are not touched.
int Tweens::Kill(const void* target, bool complete) { return Manager().Kill(target, complete); }
int Tweens::Complete(const void* target) { return Manager().Complete(target); }
int Tweens::KillAll(bool complete) { return Manager().KillAll(complete); }
bool Tweens::IsTweening(const void* target) { return Manager().IsTweening(target); }
int Tweens::ActiveCount() { return Manager().ActiveCount(); }
void Tweens::DefaultEase(Ease ease) { Manager().defaultEase = ease; }
Ease Tweens::DefaultEase() { return Manager().defaultEase; }

}  // namespace engine
