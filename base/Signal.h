#pragma once
// A multicast callback list. Raising works over a snapshot, so handlers may
// connect or disconnect (themselves or others) while it is being raised.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace base {

template <typename... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;
    using Connection = std::uint64_t;

    Connection Connect(Handler handler) {
        auto id = ++_next;
        _handlers.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return id;
    }
    void Disconnect(Connection id) {
        for (auto it = _handlers.begin(); it != _handlers.end(); ++it) {
            if (it->first == id) {
                _handlers.erase(it);
                return;
            }
        }
    }
    void Clear() { _handlers.clear(); }
    std::size_t Count() const { return _handlers.size(); }
    bool Empty() const { return _handlers.empty(); }

    void operator()(Args... args) const {
        auto snapshot = _handlers;
        for (auto& [id, h] : snapshot) (*h)(args...);
    }

private:
    std::vector<std::pair<Connection, std::shared_ptr<Handler>>> _handlers;
    Connection _next = 0;
};

// Connections one owner made to signals it does not own; Clear (and the
// destructor) disconnects them all. The signals must outlive the owner's
// connections: declare this after whatever keeps them alive.
class SignalConnections {
public:
    SignalConnections() = default;
    SignalConnections(const SignalConnections&) = delete;
    SignalConnections& operator=(const SignalConnections&) = delete;
    ~SignalConnections() { Clear(); }

    template <typename... Args>
    void Connect(Signal<Args...>& signal, typename Signal<Args...>::Handler handler) {
        auto id = signal.Connect(std::move(handler));
        _undo.push_back([&signal, id] { signal.Disconnect(id); });
    }
    void Clear() {
        auto undo = std::move(_undo);
        _undo.clear();
        for (auto& u : undo) u();
    }
    std::size_t Count() const { return _undo.size(); }

private:
    std::vector<std::function<void()>> _undo;
};

}  // namespace base
