#pragma once
// A particle effect, headless: it counts plays and stops and knows whether it
// is playing. A one-shot effect stops by itself `duration` seconds after
// Play (game time unless `useUnscaledTime`), then runs its stop action.
#include <cstdint>

#include "base/Signal.h"
#include "engine/Component.h"

namespace engine {

// Components on the effect's object that want to hear when it has stopped by itself.
class ParticleStopListener {
public:
    virtual ~ParticleStopListener() = default;
    virtual void OnParticleSystemStopped() = 0;
};

class ParticleBurst : public Component {
public:
    enum class StopAction { None, Disable, Destroy, Callback };

    float duration = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    bool useUnscaledTime = false;
    StopAction stopAction = StopAction::None;

    void Play();
    // Stops emitting; with a Callback/Disable/Destroy stop action that action runs too.
    void Stop();
    void Clear() { ++clearCount; }
    bool isPlaying() const { return _playing; }
    bool isStopped() const { return !_playing; }

    int playCount = 0;
    int stopCount = 0;
    int clearCount = 0;
    base::Signal<> stopped;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void Finish();
    bool _playing = false;
    std::int64_t _startedAt = 0;
};

using ParticleSystem = ParticleBurst;

}  // namespace engine
