/*
 * Runs a timed effect as a playing flag and a start time. Play stamps the time, Update compares
 * the elapsed time with the duration, and both Update and Stop end in Finish, which reports the
 * stop and runs the stop action.
 */
#include "engine/ui/ParticleBurst.h"

#include "engine/Time.h"

namespace engine {

void ParticleBurst::Play() {
    ++playCount;
    _playing = true;
    _startedAt = Time::Now(useUnscaledTime ? Clock::Unscaled : Clock::Game);
}

void ParticleBurst::Stop() {
    if (!_playing) return;
    Finish();
}

void ParticleBurst::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleBurst::Update() {
    if (!_playing || loop) return;
    const auto now = Time::Now(useUnscaledTime ? Clock::Unscaled : Clock::Game);
    if (now - _startedAt >= SecondsToMicros(duration)) Finish();
}

void ParticleBurst::OnDisable() {
    // A hidden effect is gone; it does not report a stop of its own.
    _playing = false;
}

void ParticleBurst::Finish() {
    // Cleared before the signal, so a handler that calls Stop returns early and one that calls
    // Play keeps its restart.
    _playing = false;
    ++stopCount;
    stopped();
    switch (stopAction) {
    case StopAction::None: break;
    case StopAction::Disable: gameObject()->SetActive(false); break;
    case StopAction::Destroy: Destroy(gameObject()); break;
    case StopAction::Callback:
        for (auto* listener : GetComponents<ParticleStopListener>()) listener->OnParticleSystemStopped();
        break;
    }
}

}  // namespace engine
