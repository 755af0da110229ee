/*
 * Logs a task's failure under a tag, and joins a list of tasks by awaiting them one after another.
 */
#include "base/Task.h"

#include "base/Log.h"

namespace base {

void LogTaskFailure(const std::string& logTag, const std::exception_ptr& error) {
    LogError("[" + logTag + "] " + DescribeException(error));
}

Task<void> WhenAll(std::vector<Task<void>> tasks) {
    std::exception_ptr first;
    for (auto& t : tasks) {
        try {
            co_await t.ResumeInline();
        } catch (...) {
            // A later failure is dropped, but the remaining tasks are still awaited.
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

}  // namespace base
