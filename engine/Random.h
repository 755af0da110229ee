#pragma once
// The world's one random source: a seedable xorshift generator with our own
// mappings, so a seed gives the same draws on every machine and library
// version. Integer ranges exclude the upper bound; float ranges include both
// ends. Tests seed it, or script the next results.
#include <cstdint>
#include <deque>
#include <initializer_list>

#include "engine/Math.h"

namespace engine {

class RandomSource {
public:
    explicit RandomSource(std::uint32_t seed = 1) { InitState(seed); }

    void InitState(std::uint32_t seed);
    std::uint32_t NextUInt();
    // [0, 1], both ends included.
    float value();
    // [min, maxExclusive); min when the range is empty. When max < min the
    // result lies in (max, min].
    int Range(int min, int maxExclusive);
    // [min, maxInclusive].
    float Range(float min, float maxInclusive);

    // The next draws (of any kind) return these results, in order, before the
    // generator is used again. An integer draw takes the value truncated and
    // throws InvalidOperationException when it lies outside the asked range.
    void Script(std::initializer_list<double> results);
    void ClearScript() { _script.clear(); }
    std::size_t ScriptedLeft() const { return _script.size(); }

private:
    std::uint32_t _x = 0, _y = 0, _z = 0, _w = 0;
    std::deque<double> _script;
};

// Facade over the current world's source.
class Random {
public:
    static void InitState(int seed);
    static float value();
    static int Range(int min, int maxExclusive);
    static float Range(float min, float maxInclusive);
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Quaternion rotation();
    static bool Chance(float probability) { return value() < probability; }
    static void Script(std::initializer_list<double> results);
    static RandomSource& Source();
};

}  // namespace engine
