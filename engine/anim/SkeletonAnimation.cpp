#include "engine/anim/SkeletonAnimation.h"

#include "base/History.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/Engine.h"

namespace engine {

SkeletonAnimation::SkeletonAnimation() : _animator(&World().Service<SkeletonAnimator>()) { _animator->Register(this); }

SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data) : SkeletonAnimation() {
    SetSkeletonData(std::move(data));
}

// The animator is a service of the world, which outlives every object in it.
SkeletonAnimation::~SkeletonAnimation() { _animator->Unregister(this); }

void SkeletonAnimation::OnDestroy() { _animator->Unregister(this); }

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    _data = std::move(data);
    _state = _data ? std::make_unique<engine::AnimationState>(_data) : nullptr;
    Hook();
}

void SkeletonAnimation::Hook() {
    if (!_state) return;
    _state->Start.Connect([this](TrackEntry& entry) {
        base::AppendBounded(played, Played{entry.TrackIndex(), entry.AnimationName(), entry.Loop});
    });
}

bool SkeletonAnimation::SetSkin(const std::string& skinName) {
    _skin = skinName;
    if (_data && !_data->HasSkin(skinName)) {
        base::LogWarning("[SkeletonAnimation] Skin not found: " + skinName);
        return false;
    }
    return true;
}

void SkeletonAnimation::Advance(std::int64_t gameDeltaMicros) {
    if (!_state || !(timeScale > 0.0f)) return;
    _state->UpdateMicros(static_cast<double>(gameDeltaMicros) * timeScale);
}

SkeletonAnimator::SkeletonAnimator(Engine& engine) : _lastGame(Time::timeMicros()) {
    engine.AddPhaseHook(FramePhase::Animation, [this](float) { Step(); });
}

void SkeletonAnimator::Register(SkeletonAnimation* skeleton) { _skeletons.push_back(skeleton); }

void SkeletonAnimator::Unregister(SkeletonAnimation* skeleton) {
    auto it = std::find(_skeletons.begin(), _skeletons.end(), skeleton);
    if (it == _skeletons.end()) return;
    if (_stepping)
        *it = nullptr;  // compacted after the step
    else
        _skeletons.erase(it);
}

void SkeletonAnimator::Step() {
    const auto now = Time::timeMicros();
    const std::int64_t delta = now - _lastGame;
    _lastGame = now;
    if (delta <= 0) return;
    _stepping = true;
    // Skeletons made by a callback during this step start next frame.
    const size_t count = _skeletons.size();
    for (size_t i = 0; i < count; ++i) {
        SkeletonAnimation* s = _skeletons[i];
        if (!s || !s->isActiveAndEnabled()) continue;
        try {
            s->Advance(delta);
        } catch (const std::exception& e) {
            base::LogError(std::string("[SkeletonAnimation] A handler failed: ") + e.what());
        }
    }
    _stepping = false;
    std::erase(_skeletons, nullptr);
}

}  // namespace engine
