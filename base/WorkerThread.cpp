#include "base/WorkerThread.h"

namespace base {

WorkerThread::WorkerThread() : _thread([this] { Run(); }) {}

WorkerThread::~WorkerThread() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_one();
    _thread.join();
}

void WorkerThread::Post(std::function<void()> action) {
    _queue.Enqueue(std::move(action));
    {
        std::lock_guard lock(_mutex);
        _posted = true;
    }
    _wake.notify_one();
}

void WorkerThread::Run() {
    for (;;) {
        bool stop;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [&] { return _posted || _stop; });
            _posted = false;
            stop = _stop;
        }
        // What a batch posts runs in the next one; at the end, until nothing is left.
        while (_queue.Drain() > 0 && stop) {
        }
        if (stop) return;
    }
}

}  // namespace base
