#pragma once
// Walks over objects that each live in an allocation of their own (components,
// bodies, tween nodes) ask for the next objects' lines a few turns ahead, so
// their fetches overlap instead of queueing. Only ever a hint: it never faults
// and nothing read depends on it.
#include <cstddef>

namespace engine {

inline constexpr std::size_t kCacheLine = 64;

// The lines holding `bytes` bytes from `object` on. Always inlined: a call to
// a function whose only effect is a prefetch counts as doing nothing, and the
// compiler drops it wherever it is not inlined early.
[[gnu::always_inline]] inline void PrefetchLines(const void* object, std::size_t bytes) {
    const char* p = static_cast<const char*>(object);
    for (std::size_t at = 0; at < bytes; at += kCacheLine) __builtin_prefetch(p + at);
}

}  // namespace engine
