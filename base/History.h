#pragma once
// Records kept for tests and traces ("what was played", "what was set") must
// not grow without end in a long run. AppendBounded keeps at least the last
// `limit` entries: once the list holds twice that many, the older half goes,
// so appending stays cheap.
#include <cstddef>
#include <utility>
#include <vector>

namespace base {

constexpr std::size_t kDefaultHistoryLimit = 1000;

template <typename T, typename U>
void AppendBounded(std::vector<T>& history, U&& item, std::size_t limit = kDefaultHistoryLimit) {
    if (limit > 0 && history.size() >= 2 * limit)
        history.erase(history.begin(), history.begin() + static_cast<std::ptrdiff_t>(history.size() - limit));
    history.push_back(std::forward<U>(item));
}

}  // namespace base
