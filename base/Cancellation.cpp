/*
 * Cancellation state lives in one shared object: sources and tokens hold it strongly, while
 * registrations, timers and links between sources hold it weakly. Cancelling flips a one-way flag
 * and runs the registered callbacks on the calling thread. Delayed cancellation goes through a
 * single timer thread, started on first use, which calls the same cancel path when an entry falls
 * due. Ids count up from 1 in both maps, so 0 means "nothing registered" or "no timer" throughout.
 */
#include "base/Cancellation.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "base/Errors.h"

namespace base {
namespace detail {

class CancelState : public std::enable_shared_from_this<CancelState> {
public:
    bool IsCancelled() const {
        std::lock_guard lock(_mutex);
        return _cancelled;
    }
    void Cancel() {
        std::map<std::uint64_t, std::function<void()>> callbacks;
        {
            std::lock_guard lock(_mutex);
            if (_cancelled) return;
            _cancelled = true;
            // Taking the whole map under the lock means each callback runs at most once. They run
            // after the lock is released, because a callback that registers, removes or checks the
            // flag would otherwise deadlock on this mutex.
            callbacks.swap(_callbacks);
        }
        for (auto& [id, cb] : callbacks) cb();
    }
    // 0 when already cancelled: the caller runs the callback itself.
    std::uint64_t Add(std::function<void()> cb) {
        std::lock_guard lock(_mutex);
        if (_cancelled) return 0;
        auto id = ++_next;
        _callbacks.emplace(id, std::move(cb));
        return id;
    }
    // An unknown id is ignored. Once Cancel has taken the map this removes nothing and does not
    // wait, so the callback may still run after it returns.
    void Remove(std::uint64_t id) {
        std::lock_guard lock(_mutex);
        _callbacks.erase(id);
    }

private:
    mutable std::mutex _mutex;
    bool _cancelled = false;
    std::uint64_t _next = 0;
    std::map<std::uint64_t, std::function<void()>> _callbacks;
};

}  // namespace detail

namespace {

// One background thread serves every CancelAfter of the process.
class TimerThread {
public:
    static TimerThread& Instance() {
        static TimerThread t;
        return t;
    }
    std::uint64_t Schedule(std::chrono::steady_clock::time_point due, std::weak_ptr<detail::CancelState> state) {
        std::lock_guard lock(_mutex);
        if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
        auto id = ++_next;
        _entries.emplace(id, Entry{due, std::move(state)});
        // Wakes the thread to work out its wait again, since the new entry may be due before the
        // one it is sleeping for.
        _cv.notify_all();
        return id;
    }
    void Cancel(std::uint64_t id) {
        std::lock_guard lock(_mutex);
        // No wake-up is needed: the thread at worst wakes at the old time, finds nothing due and
        // waits again.
        _entries.erase(id);
    }
    ~TimerThread() {
        {
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        _cv.notify_all();
        if (_thread.joinable()) _thread.join();
    }

private:
    struct Entry {
        std::chrono::steady_clock::time_point due;
        std::weak_ptr<detail::CancelState> state;
    };
    void Run() {
        std::unique_lock lock(_mutex);
        while (!_stop) {
            auto now = std::chrono::steady_clock::now();
            auto next = std::chrono::steady_clock::time_point::max();
            std::vector<std::shared_ptr<detail::CancelState>> due;
            for (auto it = _entries.begin(); it != _entries.end();) {
                if (it->second.due <= now) {
                    if (auto s = it->second.state.lock()) due.push_back(std::move(s));
                    it = _entries.erase(it);
                } else {
                    next = std::min(next, it->second.due);
                    ++it;
                }
            }
            if (!due.empty()) {
                // Callbacks may call Schedule or Cancel here, which take this same mutex.
                lock.unlock();
                for (auto& s : due) s->Cancel();
                lock.lock();
                // Entries may have changed while unlocked, so scan again before sleeping. With
                // timers at 50 and 200 ms, the first wait ends at 50, that state is cancelled, and
                // the new scan waits until 200.
                continue;
            }
            if (next == std::chrono::steady_clock::time_point::max()) _cv.wait(lock);
            else _cv.wait_until(lock, next);
        }
    }
    std::mutex _mutex;
    std::condition_variable _cv;
    std::map<std::uint64_t, Entry> _entries;
    std::uint64_t _next = 0;
    bool _stop = false;
    std::thread _thread;
};

}  // namespace

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
        // Drops the callback held so far, which would otherwise stay registered with no owner.
        Dispose();
        _state = std::move(other._state);
        _id = other._id;
        // Leaves the moved-from object empty, so its destructor does not remove the callback now
        // owned here.
        other._id = 0;
    }
    return *this;
}

void CancellationRegistration::Dispose() {
    if (_id == 0) return;
    if (auto s = _state.lock()) s->Remove(_id);
    _id = 0;
    _state.reset();
}

bool CancellationToken::IsCancellationRequested() const { return _state && _state->IsCancelled(); }

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw TaskCanceledException("The operation was canceled.");
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!_state) return {};
    auto id = _state->Add(callback);
    if (id == 0) {
        callback();
        return {};
    }
    return CancellationRegistration(_state, id);
}

CancellationTokenSource::CancellationTokenSource() : _state(std::make_shared<detail::CancelState>()) {}

CancellationTokenSource::~CancellationTokenSource() { Dispose(); }

bool CancellationTokenSource::IsCancellationRequested() const { return _state->IsCancelled(); }

void CancellationTokenSource::Cancel() { _state->Cancel(); }

void CancellationTokenSource::CancelAfter(std::chrono::milliseconds delay) {
    if (_timer) TimerThread::Instance().Cancel(_timer);
    _timer = 0;
    // A zero or negative delay cancels on the calling thread, before this returns.
    if (delay <= std::chrono::milliseconds::zero()) {
        Cancel();
        return;
    }
    _timer = TimerThread::Instance().Schedule(std::chrono::steady_clock::now() + delay, _state);
}

// Leaves the state itself alone: existing tokens stay usable and Cancel still works. Clearing the
// links unregisters from the parent tokens.
void CancellationTokenSource::Dispose() {
    if (_timer) TimerThread::Instance().Cancel(_timer);
    _timer = 0;
    _links.clear();
}

std::unique_ptr<CancellationTokenSource> CancellationTokenSource::CreateLinkedTokenSource(
    const std::vector<CancellationToken>& tokens) {
    auto source = std::make_unique<CancellationTokenSource>();
    std::weak_ptr<detail::CancelState> weak = source->_state;
    for (const auto& t : tokens) {
        // A token that is already cancelled runs this at once, so the source can be returned
        // already cancelled.
        source->_links.push_back(t.Register([weak] {
            if (auto s = weak.lock()) s->Cancel();
        }));
    }
    return source;
}

}  // namespace base
