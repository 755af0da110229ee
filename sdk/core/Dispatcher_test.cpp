/*
 * Checks the main-thread action queue, the bridges that turn callbacks into tasks, the shortened
 * game name, the platform flags and the lifetime of the core context. Queued actions wait for an
 * explicit DrainQueue, so a test decides in which drain each callback lands. The queue belongs to
 * the live CoreContext, which is why the tests that queue actions care about when one starts and
 * ends.
 */
#include <gtest/gtest.h>

#include <thread>

#include "sdk/core/CoreContext.h"
#include "sdk/core/TavroUtil.h"
#include "sdk/core/test/FakeHost.h"

using namespace Tavro::Api::Core::Testing;
using Tavro::Api::Core::CoreContext;
using Tavro::Utilities::TavroUtil;
using Tavro::Utilities::ThreadDispatcher;

TEST(DispatcherTest, ActionsAddedDuringDrainRunInTheSameDrainAndAThrowStopsTheFrame) {
    CoreContext context;
    LogCapture log;
    std::vector<std::string> ran;
    ThreadDispatcher::AddAction([&] {
        ran.push_back("a");
        // Joins the back of the queue, behind b and c, so after b has stopped the first drain the
        // second one runs c and then a2.
        ThreadDispatcher::AddAction([&] { ran.push_back("a2"); });
    });
    ThreadDispatcher::AddAction([&] {
        ran.push_back("b");
        // The exception does not leave DrainQueue: it ends that drain, its text goes to the log,
        // and b is not run again.
        throw base::InvalidOperationException("boom");
    });
    ThreadDispatcher::AddAction([&] { ran.push_back("c"); });
    ThreadDispatcher::DrainQueue();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    ThreadDispatcher::DrainQueue();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c", "a2"}));
    EXPECT_TRUE(log.AnyContains("boom"));
}

TEST(DispatcherTest, MainThreadBridgeCompletesInALaterDrainWithTheFirstResult) {
    CoreContext context;
    MainThread main;
    std::function<void(std::string)> deliver;
    auto task = TavroUtil::ConvertToTaskOnMainThread<std::string>([&](std::function<void(std::string)> cb) {
        cb("first");  // at once, inside the register call
        deliver = cb;
    });
    // Even a callback made during registration on the main thread leaves the task open until the
    // next drain.
    EXPECT_FALSE(task.IsCompleted());
    // The join puts the second delivery before the drain, so the value read below proves that the
    // first one wins.
    std::thread([&] { deliver("second"); }).join();
    ThreadDispatcher::DrainQueue();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Get(), "first");

    // A coroutine awaiting the bridge on the main thread resumes there, in a later frame.
    std::string seen;
    std::function<void(std::string)> later;
    auto bridged = TavroUtil::ConvertToTaskOnMainThread<std::string>([&](auto cb) { later = cb; });
    auto body = [&]() -> base::Task<void> { seen = co_await bridged; };
    auto waiter = body();
    std::thread([&] { later("id-42"); }).join();
    main.Frame();
    EXPECT_EQ(seen, "");  // the result waits for the dispatcher's drain
    ThreadDispatcher::DrainQueue();
    // The drain both completes the task and resumes the waiting coroutine; no further main.Frame()
    // is needed.
    EXPECT_EQ(seen, "id-42");
    EXPECT_TRUE(waiter.IsCompleted());
}

TEST(DispatcherTest, PlainBridgeAndMissingRegister) {
    auto done = TavroUtil::ConvertToTask<int>([](std::function<void(int)> cb) { cb(7); });
    ASSERT_TRUE(done.IsCompleted());
    EXPECT_EQ(done.Get(), 7);
    auto never = TavroUtil::ConvertToTask<int>([](std::function<void(int)>) {});
    EXPECT_FALSE(never.IsCompleted());
    // An empty register function is refused by the call itself, not through a faulted task.
    EXPECT_THROW(TavroUtil::ConvertToTask<int>({}), base::ArgumentNullException);
}

TEST(TavroUtilTest, ShortenedGameName) {
    // Spaces are removed before the cut to five characters: "ab cd ef" becomes "abcdef", then
    // "abcde". A tab stays. The last name has six two-byte characters and keeps five, so the cut
    // counts characters, not bytes.
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {{"ab cd", "abcd"},     {"abc de", "abcde"}, {"ab cd ef", "abcde"}, {"abcdefgh", "abcde"},
                 {"", ""},              {"a\tb", "a\tb"},    {"Quarry Raiders", "Quarr"},
                 {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"}};
    TempDir dir;
    TestCore core{dir.Path()};
    for (auto& c : cases) {
        core.host->productName = c.name;
        EXPECT_EQ(TavroUtil::GetShortenedAndCleanedGameName(), c.expected) << c.name;
    }
}

TEST(TavroUtilTest, AndroidBuildByDefaultAndAsTheContextIsMade) {
    {
        CoreContext context;
        EXPECT_FALSE(TavroUtil::IsEditor());
        EXPECT_TRUE(TavroUtil::IsAndroid());
        EXPECT_FALSE(TavroUtil::IsIOS());
    }
    CoreContext iosBuild({.platform = {false, false, true}});
    EXPECT_TRUE(TavroUtil::IsIOS());
    EXPECT_FALSE(TavroUtil::IsAndroid());
}

TEST(CoreContextTest, OneLivesAtATimeAndAFreshOneForgetsTheLast) {
    {
        CoreContext first;
        ThreadDispatcher::AddAction([] {});
        EXPECT_THROW(CoreContext second, base::InvalidOperationException);
    }
    // The program's own context, started by the first use, gives way to one a test makes.
    int ran = 0;
    ThreadDispatcher::AddAction([&] { ++ran; });
    ASSERT_NE(CoreContext::Live(), nullptr);
    CoreContext fresh;
    EXPECT_EQ(CoreContext::Live(), &fresh);
    ThreadDispatcher::DrainQueue();
    // The action sat in the queue of the context that fresh replaced, so it was dropped without
    // running.
    EXPECT_EQ(ran, 0);
}
