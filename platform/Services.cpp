/*
 * Runs a callback by the chosen route: the queued route returns before the callback has run, the
 * inline and worker routes only after it has finished.
 */
#include "platform/Services.h"

#include <thread>

namespace platform {

void Deliver(Delivery how, std::function<void()> callback) {
    switch (how) {
        case Delivery::MainThread:
            engine::World().MainQueue().Enqueue(std::move(callback));
            return;
        case Delivery::Inline:
            callback();
            return;
        case Delivery::WorkerThread: {
            std::thread worker(std::move(callback));
            worker.join();
            return;
        }
    }
}

}  // namespace platform
