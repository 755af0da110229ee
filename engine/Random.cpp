/*
 * Draws random numbers from a 128-bit xorshift state unless scripted results are waiting. The
 * value() and Range() draws look at the script queue first and take its front entry without
 * advancing the generator, while NextUInt() never looks at it. The static facade fetches the
 * current world's source on each call and builds its points and rotations from the same draws, so
 * scripted results reach those too.
 */
#include "engine/Random.h"

#include <cmath>
#include <string>

#include "base/Errors.h"
#include "engine/Engine.h"

namespace engine {

namespace {
// Steps the state by a fixed odd constant, then mixes a copy of it, so neighbouring seeds such as
// 1 and 2 give very different words and seed 0 works as well.
std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

[[noreturn]] void ScriptMismatch(double scripted, const std::string& range) {
    throw base::InvalidOperationException("The scripted random result " + std::to_string(scripted) +
                                          " is outside the drawn range " + range + ".");
}
}  // namespace

void RandomSource::InitState(std::uint32_t seed) {
    std::uint64_t s = seed;
    std::uint64_t a = SplitMix(s), b = SplitMix(s);
    _x = static_cast<std::uint32_t>(a);
    _y = static_cast<std::uint32_t>(a >> 32);
    _z = static_cast<std::uint32_t>(b);
    _w = static_cast<std::uint32_t>(b >> 32);
    // An all-zero state would yield zero forever, since each step only shifts and xors. Reseeding
    // leaves queued scripted results in place.
    if ((_x | _y | _z | _w) == 0) _w = 1;
}

std::uint32_t RandomSource::NextUInt() {
    std::uint32_t t = _x ^ (_x << 11);
    _x = _y;
    _y = _z;
    _z = _w;
    _w = _w ^ (_w >> 19) ^ t ^ (t >> 8);
    return _w;
}

float RandomSource::value() {
    if (!_script.empty()) {
        double d = _script.front();
        _script.pop_front();
        if (d < 0.0 || d > 1.0) ScriptMismatch(d, "[0, 1]");
        return static_cast<float>(d);
    }
    // 23 bits over 2^23 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f;
}

int RandomSource::Range(int min, int maxExclusive) {
    if (!_script.empty()) {
        double d = _script.front();
        _script.pop_front();
        // Truncation goes toward zero, so 2.9 counts as 2 and -0.5 as 0. The entry has already
        // left the queue, so one that fails the check is not offered again.
        double t = std::trunc(d);
        bool ok = maxExclusive > min   ? (t >= min && t < maxExclusive)
                  : maxExclusive < min ? (t > maxExclusive && t <= min)
                                       : t == min;
        if (!ok) ScriptMismatch(d, "[" + std::to_string(min) + ", " + std::to_string(maxExclusive) + ")");
        return static_cast<int>(t);
    }
    if (maxExclusive == min) return min;
    // The widest span, from -2147483648 to 2147483647, is 4294967295, which needs more than an
    // int.
    std::int64_t lo = min, hi = maxExclusive;
    if (hi > lo) {
        auto span = static_cast<std::uint64_t>(hi - lo);
        return static_cast<int>(lo + static_cast<std::int64_t>(NextUInt() % span));
    }
    // Reversed bounds count down from min: Range(5, 2) has span 3, so remainders 0, 1 and 2 give
    // 5, 4 and 3.
    auto span = static_cast<std::uint64_t>(lo - hi);
    return static_cast<int>(lo - static_cast<std::int64_t>(NextUInt() % span));
}

float RandomSource::Range(float min, float maxInclusive) {
    if (!_script.empty()) {
        double d = _script.front();
        _script.pop_front();
        double lo = std::fmin(min, maxInclusive), hi = std::fmax(min, maxInclusive);
        if (d < lo || d > hi) ScriptMismatch(d, "[" + std::to_string(min) + ", " + std::to_string(maxInclusive) + "]");
        return static_cast<float>(d);
    }
    // A draw of exactly 1 can round one step past the upper end; the bounds hold.
    float drawn = min + (maxInclusive - min) * value();
    return std::fmin(std::fmax(drawn, std::fmin(min, maxInclusive)), std::fmax(min, maxInclusive));
}

void RandomSource::Script(std::initializer_list<double> results) { _script.insert(_script.end(), results.begin(), results.end()); }

RandomSource& Random::Source() { return World().Rng(); }
void Random::InitState(int seed) { Source().InitState(static_cast<std::uint32_t>(seed)); }
float Random::value() { return Source().value(); }
int Random::Range(int min, int maxExclusive) { return Source().Range(min, maxExclusive); }
float Random::Range(float min, float maxInclusive) { return Source().Range(min, maxInclusive); }
void Random::Script(std::initializer_list<double> results) { Source().Script(results); }

Vector2 Random::insideUnitCircle() {
    auto& r = Source();
    // Draws points in the enclosing square until one falls inside the circle, about 79% of tries,
    // which keeps the spread even. Each retry takes two more draws.
    for (;;) {
        Vector2 v(r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f));
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 Random::insideUnitSphere() {
    auto& r = Source();
    for (;;) {
        Vector3 v(r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f));
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 v = insideUnitSphere();
        // Points within 0.001 of the centre are redrawn, since a length near zero gives no
        // dependable direction.
        if (v.sqrMagnitude() > 1e-6f) return v.normalized();
    }
}

Quaternion Random::rotation() {
    auto& r = Source();
    return Quaternion::Euler(r.Range(0.0f, 360.0f), r.Range(0.0f, 360.0f), r.Range(0.0f, 360.0f));
}

}  // namespace engine
