/*
 * Stores the end of a wait as text and compares it with the device clock on each query, so no
 * running timer is kept. Saving returns the end it wrote, which can be passed to GetRemainingHhMm;
 * IsReady and LoadTargetEpoch read it back by key.
 */
#include "game/liveops/DailyTimerUtil.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "base/Format.h"
#include "engine/Preferences.h"
#include "platform/clock/DeviceClock.h"

namespace {

constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86'400;
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Gives nothing for both a missing key and text that is not a number, so callers treat the two
// alike.
std::optional<std::int64_t> Stored(const std::string& key) {
    if (!engine::PlayerPrefs::HasKey(key)) return std::nullopt;
    std::int64_t value = 0;
    if (!base::TryParseInt64(engine::PlayerPrefs::GetString(key, ""), value)) return std::nullopt;
    return value;
}

}  // namespace

std::int64_t DailyTimerUtil::SaveTargetAfterMinutes(const std::string& key, std::int64_t minutes) {
    std::int64_t now = platform::clock::UnixNow();
    // The upper bound keeps now + wait * 60 within 64 bits. A negative clock counts as 0 there,
    // because subtracting it from kMax would itself overflow.
    std::int64_t wait = std::clamp<std::int64_t>(minutes, 0, (kMax - std::max<std::int64_t>(now, 0)) / kMinute);
    std::int64_t end = now + wait * kMinute;
    engine::PlayerPrefs::SetString(key, std::to_string(end));
    engine::PlayerPrefs::Save();
    return end;
}

std::int64_t DailyTimerUtil::LoadTargetEpoch(const std::string& key, std::int64_t defaultValue) {
    return Stored(key).value_or(defaultValue);
}

bool DailyTimerUtil::IsReady(const std::string& key) {
    auto end = Stored(key);
    return !end || platform::clock::UnixNow() >= *end;
}

std::string DailyTimerUtil::GetRemainingHhMm(std::int64_t targetEpochSeconds, bool& completed) {
    std::int64_t now = platform::clock::UnixNow();
    // A difference beyond 64 bits is far enough in either direction to saturate.
    std::int64_t r = 0;
    if (__builtin_sub_overflow(targetEpochSeconds, now, &r)) r = targetEpochSeconds < now ? -1 : kMax;
    completed = r <= 0;
    if (completed) return "00:00";
    // 90061 seconds are 1 day, 1 hour, 1 minute and 1 second, shown as "1g 01s 01d": the seconds
    // are dropped.
    if (r >= kDay) return base::Format("{0}g {1:D2}s {2:D2}d", r / kDay, r % kDay / kHour, r % kHour / kMinute);
    if (r >= kHour) return base::Format("{0:D2}:{1:D2}:{2:D2}", r / kHour, r % kHour / kMinute, r % kMinute);
    return base::Format("{0:D2}:{1:D2}", r / kMinute, r % kMinute);
}

std::string DailyTimerUtil::GetRemainingHhMm(std::int64_t targetEpochSeconds) {
    bool completed = false;
    return GetRemainingHhMm(targetEpochSeconds, completed);
}
