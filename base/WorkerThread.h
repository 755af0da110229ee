#pragma once
// A thread of its own that runs what is posted to it, in order. Its end runs
// what is still queued, then joins, so nothing posted is dropped.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "base/MainThreadQueue.h"
#include "base/Scheduler.h"

namespace base {

class WorkerThread : public IScheduler {
public:
    WorkerThread();
    ~WorkerThread() override;

    void Post(std::function<void()> action) override;
    std::thread::id Id() const { return _thread.get_id(); }

private:
    void Run();

    MainThreadQueue _queue{"WorkerThread"};  // its drain runs a batch and logs what throws
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _posted = false;
    bool _stop = false;
    std::thread _thread;
};

}  // namespace base
