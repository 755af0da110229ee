#pragma once
// The outside services of the current world, one slot per service interface:
// the runner installs the desktop stand-ins, a test installs its fakes. The
// slots live in the world, so every world starts with none installed.
#include <functional>
#include <memory>
#include <utility>

#include "engine/Engine.h"

namespace platform {

namespace detail {
template <typename I>
struct InstalledSlot {
    explicit InstalledSlot(engine::Engine&) {}
    std::shared_ptr<I> service;
};
}  // namespace detail

// The world's installed I; null without a world or when none was installed.
template <typename I>
std::shared_ptr<I> Installed() {
    if (!engine::HasWorld()) return nullptr;
    return engine::World().Service<detail::InstalledSlot<I>>().service;
}

// Replaces the current world's I (null uninstalls it; without a world there is
// nothing to uninstall, and installing throws base::InvalidOperationException).
template <typename I>
void Install(std::shared_ptr<I> service) {
    if (!service && !engine::HasWorld()) return;
    engine::World().Service<detail::InstalledSlot<I>>().service = std::move(service);
}

// How a scripted stand-in delivers a callback: at the main thread's next queue
// drain (the default, as the vendor services do), at once on the calling
// thread, or on a worker thread (joined before Deliver returns), for code that
// must carry an answer over to the main thread itself.
enum class Delivery { MainThread, Inline, WorkerThread };

void Deliver(Delivery how, std::function<void()> callback);

}  // namespace platform
