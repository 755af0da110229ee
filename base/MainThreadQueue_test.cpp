#include "base/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/Log.h"

namespace {

// Empty drains (the common frame) must not lose or run early what comes after
// them; an action's own follow-up waits for the next drain; a throwing action
// is logged and the rest of its batch still runs.
TEST(MainThreadQueue, DrainsInBatchesAcrossEmptyFramesAndFailures) {
    std::vector<std::string> lines;
    auto old = base::SetLogSink([&](base::LogLevel, std::string_view m) { lines.emplace_back(m); });
    base::MainThreadQueue queue;
    std::vector<std::string> ran;

    EXPECT_EQ(queue.Drain(), 0u);
    EXPECT_EQ(queue.Drain(), 0u);
    queue.Enqueue([&] {
        ran.push_back("first");
        queue.Enqueue([&] { ran.push_back("follow-up"); });
    });
    queue.Enqueue([] { throw std::runtime_error("boom"); });
    queue.Enqueue([&] { ran.push_back("after the failure"); });

    EXPECT_EQ(queue.Drain(), 3u);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "after the failure"}));
    EXPECT_EQ(queue.Pending(), 1u);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(ran.back(), "follow-up");
    EXPECT_EQ(queue.Drain(), 0u);
    base::SetLogSink(old);
    EXPECT_EQ(lines, std::vector<std::string>{"[MainThreadQueue] boom"});
}

}  // namespace
