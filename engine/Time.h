#pragma once
// Engine clocks. Kept in integer microseconds so long runs do not drift; read
// as float seconds, as game code expects. Game time is unscaled time times
// the time scale: at scale 0 game time, fixed steps and game-clock waits stop,
// unscaled waits go on.
#include <cstdint>

namespace engine {

// Which clock a wait, timer or tween runs on.
enum class Clock { Game, Unscaled };

// Facade over the current world's clocks (see engine::World()).
class Time {
public:
    static float time();               // game time at the start of this frame
    static float deltaTime();          // game time of this frame (the fixed step while fixed updates run)
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void fixedDeltaTime(float seconds);
    static float fixedTime();
    static float timeScale();
    // Negative or non-finite values are refused with a warning.
    static void timeScale(float scale);
    static int frameCount();
    // Engine (not wall) time since the world was made: runs are deterministic.
    static float realtimeSinceStartup();
    static double timeAsDouble();

    static std::int64_t timeMicros();
    static std::int64_t unscaledTimeMicros();
    static std::int64_t Now(Clock clock) { return clock == Clock::Game ? timeMicros() : unscaledTimeMicros(); }
};

// Seconds to whole microseconds, rounded; negative and NaN give 0.
std::int64_t SecondsToMicros(double seconds);
inline float MicrosToSeconds(std::int64_t micros) { return static_cast<float>(static_cast<double>(micros) / 1e6); }

}  // namespace engine
