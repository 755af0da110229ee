#pragma once
// Cooperative cancellation: a source cancels, its tokens observe. Sources can
// cancel themselves after a delay and can be linked to other tokens.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace base {

namespace detail {
class CancelState;
}

class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(std::weak_ptr<detail::CancelState> state, std::uint64_t id)
        : _state(std::move(state)), _id(id) {}
    CancellationRegistration(CancellationRegistration&& other) noexcept { *this = std::move(other); }
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    // Removes the callback if it has not run yet. Idempotent.
    void Dispose();
    ~CancellationRegistration() { Dispose(); }

private:
    std::weak_ptr<detail::CancelState> _state;
    std::uint64_t _id = 0;
};

class CancellationToken {
public:
    CancellationToken() = default;  // the token that is never cancelled
    explicit CancellationToken(std::shared_ptr<detail::CancelState> state) : _state(std::move(state)) {}
    static CancellationToken None() { return {}; }

    bool CanBeCanceled() const { return _state != nullptr; }
    bool IsCancellationRequested() const;
    // Throws TaskCanceledException when cancellation was requested.
    void ThrowIfCancellationRequested() const;
    // Runs `callback` on cancellation, on the cancelling thread; at once if already cancelled.
    [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

private:
    std::shared_ptr<detail::CancelState> _state;
};

class CancellationTokenSource {
public:
    CancellationTokenSource();
    ~CancellationTokenSource();
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;

    CancellationToken Token() const { return CancellationToken(_state); }
    bool IsCancellationRequested() const;
    void Cancel();
    // Cancels after `delay` of real time; a later call replaces the earlier delay.
    void CancelAfter(std::chrono::milliseconds delay);
    // Stops a pending CancelAfter and drops the links. Idempotent.
    void Dispose();

    // A source that is cancelled when any of `tokens` is.
    static std::unique_ptr<CancellationTokenSource> CreateLinkedTokenSource(const std::vector<CancellationToken>& tokens);

private:
    std::shared_ptr<detail::CancelState> _state;
    std::uint64_t _timer = 0;
    std::vector<CancellationRegistration> _links;
};

}  // namespace base
