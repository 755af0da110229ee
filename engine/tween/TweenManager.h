#pragma once
// The per-world set of running tweens, advanced in the engine's tween phase.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/Ease.h"

namespace engine {

class Engine;

namespace tween_detail {
struct Node;
}

class TweenManager {
public:
    explicit TweenManager(Engine& engine);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void Add(std::shared_ptr<tween_detail::Node> node);
    // One step of every running top-level tween by the frame's game or unscaled delta.
    void Advance(std::int64_t gameDeltaMicros, std::int64_t unscaledDeltaMicros, std::int64_t frame);

    int Kill(const void* target, bool complete);
    int Complete(const void* target);
    int KillAll(bool complete);
    bool IsTweening(const void* target) const;
    int ActiveCount() const;
    std::int64_t CurrentFrame() const;

    Ease defaultEase = Ease::OutQuad;
    // Seed source of shakes: per world, so runs repeat whatever ran before.
    std::uint32_t noiseSeed = 0x9e3779b9u;

private:
    void Purge();
    Engine& _engine;
    std::int64_t _lastGame = 0;
    std::int64_t _lastUnscaled = 0;
    std::vector<std::shared_ptr<tween_detail::Node>> _roots;
    // The frame each root was added in, beside the list: only the walk asks.
    std::vector<std::int64_t> _created;
    bool _advancing = false;
    std::vector<char> _keep;  // per list entry during Advance
    std::vector<std::shared_ptr<tween_detail::Node>> _dropped;
};

}  // namespace engine
