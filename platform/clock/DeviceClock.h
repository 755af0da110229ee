#pragma once
// The device's wall clock: the current Unix time and the local time of day.
// Waits that must survive a restart are stored against it. Without an
// installed clock the system's is used; tests install a scripted one so that
// nothing depends on the real time.
#include <cstdint>
#include <memory>

#include "base/DateTime.h"

namespace platform::clock {

class IDeviceClock {
public:
    virtual ~IDeviceClock() = default;
    virtual std::int64_t UnixSeconds() const = 0;
    virtual base::DateTime LocalNow() const = 0;
};

// The installed clock, else the system's.
const IDeviceClock& Current();
std::int64_t UnixNow();

// Starts at a given Unix time and runs with the world's unscaled clock, so
// stepping frames moves it; Advance jumps it (a device clock set forward).
class ScriptedDeviceClock : public IDeviceClock {
public:
    explicit ScriptedDeviceClock(std::int64_t startUnixSeconds = 1'700'000'000) : _start(startUnixSeconds) {}
    std::int64_t UnixSeconds() const override;
    // Local time is UTC plus the scripted zone offset.
    base::DateTime LocalNow() const override;
    void Advance(std::int64_t seconds) { _offset += seconds; }

    int localOffsetMinutes = 0;

private:
    std::int64_t _start;
    std::int64_t _offset = 0;
};

}  // namespace platform::clock
