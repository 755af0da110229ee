/*
 * Gives the time from the installed clock, or from the system when none is installed. The scripted
 * clock adds engine time to its start and derives local time from the same sum.
 */
#include "platform/clock/DeviceClock.h"

#include <chrono>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "platform/Services.h"

namespace platform::clock {

namespace {
class SystemClock final : public IDeviceClock {
public:
    std::int64_t UnixSeconds() const override {
        using namespace std::chrono;
        return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    }
    base::DateTime LocalNow() const override { return base::DateTime::Now(); }
};
}  // namespace

const IDeviceClock& Current() {
    static const SystemClock system;
    auto installed = Installed<IDeviceClock>();
    if (installed) return *installed;
    return system;
}

std::int64_t UnixNow() { return Current().UnixSeconds(); }

std::int64_t ScriptedDeviceClock::UnixSeconds() const {
    // Whole seconds only: 1,999,999 microseconds count as 1. Without a world the clock moves by
    // Advance alone.
    std::int64_t elapsed = engine::HasWorld() ? engine::Time::unscaledTimeMicros() / 1'000'000 : 0;
    return _start + _offset + elapsed;
}

base::DateTime ScriptedDeviceClock::LocalNow() const {
    auto utc = base::DateTime::FromUnixSeconds(UnixSeconds() + static_cast<std::int64_t>(localOffsetMinutes) * 60);
    // The ticks are already shifted (an offset of 120 adds 7200 s), so they are only relabelled as
    // local, not converted again.
    return base::DateTime(utc.Ticks(), base::DateTimeKind::Local);
}

}  // namespace platform::clock
