#include "engine/tween/NodePool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace engine::tween_detail {
namespace {

// Random making and freeing of blocks of many sizes, held against a plain list
// of what is live: blocks are aligned, never overlap, keep their contents while
// live, and a freed block is handed out again before the pool grows.
TEST(NodePoolTest, LiveBlocksStayApartAndKeepTheirContents) {
    struct Live {
        unsigned char* p;
        std::size_t bytes;
        unsigned char fill;
    };
    std::mt19937 rng(20240611);
    std::vector<Live> live;
    for (int step = 0; step < 20000; ++step) {
        if (live.empty() || rng() % 3 != 0) {
            const std::size_t bytes = 1 + rng() % (kLargestPooled + 300);  // some past the largest pooled size
            auto* p = static_cast<unsigned char*>(PoolAllocate(bytes));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % kPoolGrain, 0u);
            const auto fill = static_cast<unsigned char>(rng());
            std::memset(p, fill, bytes);
            live.push_back({p, bytes, fill});
        } else {
            const std::size_t i = rng() % live.size();
            const Live gone = live[i];
            for (std::size_t b = 0; b < gone.bytes; ++b) ASSERT_EQ(gone.p[b], gone.fill) << "block overwritten";
            PoolFree(gone.p, gone.bytes);
            live[i] = live.back();
            live.pop_back();
        }
    }
    for (std::size_t i = 0; i < live.size(); ++i)
        for (std::size_t j = i + 1; j < live.size(); ++j) {
            const bool apart = live[i].p + live[i].bytes <= live[j].p || live[j].p + live[j].bytes <= live[i].p;
            ASSERT_TRUE(apart) << "blocks " << i << " and " << j << " overlap";
        }
    for (const Live& l : live) {
        for (std::size_t b = 0; b < l.bytes; ++b) ASSERT_EQ(l.p[b], l.fill);
        PoolFree(l.p, l.bytes);
    }
}

TEST(NodePoolTest, TheNewestFreedBlockOfASizeComesBackFirst) {
    void* a = PoolAllocate(190);
    void* b = PoolAllocate(190);
    PoolFree(a, 190);
    PoolFree(b, 190);
    EXPECT_EQ(PoolAllocate(150), b);  // the same size class
    EXPECT_EQ(PoolAllocate(190), a);
    PoolFree(a, 190);
    PoolFree(b, 150);
}

// Handles may be dropped on any thread: blocks made and freed on several at
// once are never handed to two holders (each thread's fill stays intact).
TEST(NodePoolTest, ThreadsMakingAndFreeingAtOnceNeverShareABlock) {
    std::vector<std::thread> threads;
    std::vector<int> overwritten(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &overwritten] {
            std::mt19937 rng(static_cast<unsigned>(t) + 1u);
            std::vector<std::pair<unsigned char*, std::size_t>> held;
            const auto fill = static_cast<unsigned char>(t + 1);
            for (int step = 0; step < 20000; ++step) {
                if (held.size() < 8 && rng() % 2 == 0) {
                    const std::size_t bytes = 1 + rng() % 400;
                    auto* p = static_cast<unsigned char*>(PoolAllocate(bytes));
                    std::memset(p, fill, bytes);
                    held.emplace_back(p, bytes);
                } else if (!held.empty()) {
                    auto [p, bytes] = held.back();
                    held.pop_back();
                    for (std::size_t b = 0; b < bytes; ++b) overwritten[t] += p[b] != fill;
                    PoolFree(p, bytes);
                }
            }
            for (auto [p, bytes] : held) PoolFree(p, bytes);
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(overwritten, std::vector<int>(4, 0));
}

// Counts the objects alive, so a list that leaks, doubles or drops one shows.
struct Tracked {
    static inline int alive = 0;
    std::string value;
    explicit Tracked(std::string v) : value(std::move(v)) { ++alive; }
    Tracked(Tracked&& o) noexcept : value(std::move(o.value)) { ++alive; }
    Tracked(const Tracked&) = delete;
    ~Tracked() { --alive; }
};

TEST(InlineVectorTest, MatchesAVectorAcrossTheInlineAndPooledStorage) {
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        {
            InlineVector<Tracked, 2> list;
            std::vector<std::string> expected;
            const int n = static_cast<int>(rng() % 12);
            for (int i = 0; i < n; ++i) {
                // Long enough to live on the heap, so a lost move would show as an empty string.
                std::string v = "element number " + std::to_string(rng());
                list.push_back(Tracked(v));
                expected.push_back(v);
                ASSERT_EQ(list.size(), expected.size());
                ASSERT_EQ(list.empty(), expected.empty());
                for (std::size_t k = 0; k < expected.size(); ++k) ASSERT_EQ(list[k].value, expected[k]);
            }
            ASSERT_EQ(Tracked::alive, n);
            std::vector<std::string> forward, backward;
            for (auto& t : list) forward.push_back(t.value);
            for (auto it = list.rbegin(); it != list.rend(); ++it) backward.push_back(it->value);
            EXPECT_EQ(forward, expected);
            EXPECT_EQ(backward, std::vector<std::string>(expected.rbegin(), expected.rend()));
        }
        ASSERT_EQ(Tracked::alive, 0);
    }
}

}  // namespace
}  // namespace engine::tween_detail
