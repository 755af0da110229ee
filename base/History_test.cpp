/*
 * Appends a thousand numbers with a limit of ten and checks after each one that the size stays
 * within its bounds.
 */
#include "base/History.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(HistoryTest, KeepsAtLeastTheLastEntriesAndNeverMoreThanTwiceTheLimit) {
    std::vector<int> h;
    for (int i = 0; i < 1000; ++i) {
        AppendBounded(h, i, 10);
        ASSERT_LE(h.size(), 20u);
        ASSERT_GE(h.size(), std::min<size_t>(i + 1, 10));
        ASSERT_EQ(h.back(), i);
    }
    EXPECT_EQ(h[h.size() - 10], 990);  // the last ten in order
}

}  // namespace
}  // namespace base
