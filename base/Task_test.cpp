/*
 * Checks tasks, their schedulers, worker threads and cancellation by completing things by hand and
 * looking at where and when the waiting code runs. The small coroutines at the top suspend on a
 * task from a completion source and note the value, the thread or the cancellation they resume
 * with. Queues run nothing until drained or ended, so a test can look at the state between
 * completion and resumption. Helper threads are joined before their results are read, which keeps
 * the plain locals free of races.
 */
#include "base/Task.h"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <thread>

#include "base/Cancellation.h"
#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "base/WorkerThread.h"

namespace {

// If the await throws, the addition is skipped and the promise stores the exception, so the
// returned task fails with the input's error.
base::Task<int> AddOne(base::Task<int> input) { co_return (co_await input) + 1; }

// The frame copies the task but keeps `out` as a reference, so the vector must outlive the
// coroutine, even while it is suspended.
base::Task<void> Record(base::Task<int> input, std::vector<std::string>& out) {
    int v = co_await input;
    out.push_back("got " + std::to_string(v));
}

TEST(Task, StartsEagerlyAndCompletesSynchronouslyWhenInputsAreReady) {
    // A completed input makes await_ready true, so the coroutine runs to its end inside this call:
    // 41 + 1 = 42.
    auto t = AddOne(base::Task<int>::FromResult(41));
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Get(), 42);
}

TEST(Task, CanBeAwaitedManyTimes) {
    base::TaskCompletionSource<int> tcs;
    auto a = AddOne(tcs.Task());
    auto b = AddOne(tcs.Task());
    EXPECT_FALSE(a.IsCompleted());
    // This thread has no scheduler, so both coroutines resume inside this call, each reading its
    // own copy of the value: 1 + 1 = 2.
    tcs.SetResult(1);
    EXPECT_EQ(a.Get(), 2);
    EXPECT_EQ(b.Get(), 2);
}

TEST(Task, FirstResultWins) {
    base::TaskCompletionSource<int> tcs;
    EXPECT_TRUE(tcs.TrySetResult(1));
    EXPECT_FALSE(tcs.TrySetResult(2));
    EXPECT_FALSE(tcs.TrySetCanceled());
    // The Try forms report a lost race with false, while SetResult throws; either way the stored 1
    // stays.
    EXPECT_THROW(tcs.SetResult(3), base::InvalidOperationException);
    EXPECT_EQ(tcs.Task().Get(), 1);
}

TEST(Task, GetRethrowsTheSameExceptionObject) {
    base::TaskCompletionSource<int> tcs;
    auto derived = AddOne(tcs.Task());
    // Resumes AddOne here; the await rethrows inside it, and its promise captures that exception
    // for `derived`.
    tcs.SetException(std::make_exception_ptr(base::TimeoutException("slow")));
    const std::exception* first = nullptr;
    try {
        derived.Get();
    } catch (const base::TimeoutException& e) {
        // The address stays valid after the catch block because the state of `derived` still holds
        // the exception.
        first = &e;
    }
    try {
        derived.Get();
    } catch (const base::TimeoutException& e) {
        EXPECT_EQ(first, &e);
        EXPECT_STREQ(e.what(), "slow");
    }
    EXPECT_TRUE(derived.IsFaulted());
}

TEST(Task, CompletionOnAWorkerResumesTheMainThreadAwaiterAtTheNextDrain) {
    base::MainThreadQueue queue;
    // Must be in place before Record runs, since the await picks up the thread's scheduler at the
    // moment it suspends.
    base::SchedulerScope scope(&queue);
    base::TaskCompletionSource<int> tcs;
    std::vector<std::string> log;
    auto t = Record(tcs.Task(), log);
    std::thread worker([&] { tcs.SetResult(7); });
    worker.join();
    // Completing the task merely posted the resumption, so the coroutine is still suspended until
    // the queue is drained on this thread.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(t.IsCompleted());
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(log, std::vector<std::string>{"got 7"});
    EXPECT_TRUE(t.IsCompleted());
}

// What a coroutine uses comes in as parameters: a lambda's captures live in the
// closure, which is gone once the expression that called it ends.
base::Task<void> RecordThread(base::Task<int> input, std::thread::id& resumedOn) {
    co_await input.ResumeInline();
    resumedOn = std::this_thread::get_id();
}

// Catching the cancellation lets the returned task complete successfully; another kind of
// exception would still fail it.
base::Task<void> RecordOutcome(base::Task<int> input, std::vector<std::string>& out) {
    try {
        int v = co_await input;
        out.push_back("got " + std::to_string(v));
    } catch (const base::TaskCanceledException&) {
        out.push_back("canceled");
    }
}

TEST(Task, ResumeInlineContinuesOnTheCompletingThread) {
    base::MainThreadQueue queue;
    base::SchedulerScope scope(&queue);
    base::TaskCompletionSource<int> tcs;
    std::thread::id resumedOn;
    auto t = RecordThread(tcs.Task(), resumedOn);
    std::thread::id workerId;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        // Runs the rest of RecordThread before returning, although the await began on a thread
        // with a scheduler. Nothing is posted, hence the empty queue below.
        tcs.SetResult(1);
    });
    worker.join();
    EXPECT_EQ(resumedOn, workerId);
    EXPECT_EQ(queue.Pending(), 0u);
}

// A thread under a hand-off scope posts the coroutines that awaited without a
// scheduler; those that asked to resume inline, and callbacks, still run on it.
TEST(Task, ACompletingThreadUnderAHandOffPostsOnlyPlainAwaitsWithoutAScheduler) {
    base::MainThreadQueue handOff;
    base::TaskCompletionSource<int> tcs;
    std::vector<std::string> plain;
    std::thread::id inlineOn, callbackOn;
    // The queue is deliberately not installed as this thread's scheduler: with one, the await
    // would return through it and never reach the hand-off choice.
    auto a = Record(tcs.Task(), plain);  // this thread has no scheduler
    auto b = RecordThread(tcs.Task(), inlineOn);
    tcs.Task().OnCompleted([&] { callbackOn = std::this_thread::get_id(); });
    std::thread::id completer;
    std::thread worker([&] {
        completer = std::this_thread::get_id();
        // Must precede SetResult, because the hand-off is looked up on the completing thread when
        // the continuations run.
        base::HandOffScope scope(&handOff);
        tcs.SetResult(5);
    });
    worker.join();
    EXPECT_EQ(inlineOn, completer);
    EXPECT_EQ(callbackOn, completer);
    EXPECT_TRUE(plain.empty());
    // One post for three continuations: the inline await and the callback have already run on the
    // worker.
    EXPECT_EQ(handOff.Drain(), 1u);
    EXPECT_EQ(plain, std::vector<std::string>{"got 5"});
    EXPECT_TRUE(a.IsCompleted() && b.IsCompleted());
}

TEST(WorkerThread, RunsPostsInOrderOnItsOwnThreadAndWhatIsQueuedBeforeItEnds) {
    std::vector<int> ran;
    std::thread::id ranOn;
    std::thread::id workerId;
    std::mutex gate;
    std::vector<std::string> lines;
    auto old = base::SetLogSink([&](base::LogLevel, std::string_view m) { lines.emplace_back(m); });
    {
        std::unique_lock hold(gate);  // keeps the worker busy while the rest queues up
        base::WorkerThread worker;
        workerId = worker.Id();
        worker.Post([&] {
            std::lock_guard wait(gate);
            ranOn = std::this_thread::get_id();
        });
        for (int i = 0; i < 50; ++i) worker.Post([&ran, i] { ran.push_back(i); });
        // The exception must end up in the log and leave the thread running, or the post after it
        // would not run.
        worker.Post([&] { throw std::runtime_error("logged, not fatal"); });
        worker.Post([&ran] { ran.push_back(50); });
        // Needed before the scope closes: `worker` is destroyed before `hold`, and its end would
        // otherwise wait for a first action that is itself blocked on the gate.
        hold.unlock();
    }  // the end runs everything still queued
    // The sink refers to `lines`, so the old one is put back while that vector still exists.
    base::SetLogSink(old);
    EXPECT_EQ(lines, std::vector<std::string>{"[WorkerThread] logged, not fatal"});
    EXPECT_EQ(ranOn, workerId);
    // The values 0 to 49 from the loop plus the final 50 make 51 entries, each equal to its index
    // if order was kept.
    ASSERT_EQ(ran.size(), 51u);
    for (int i = 0; i <= 50; ++i) EXPECT_EQ(ran[i], i);
}

// A scheduler that ends takes its waiting continuations with it: posted or not,
// each resumes then, on the ending thread, with a cancellation, and a completion
// that comes later runs nothing and posts nowhere.
TEST(Task, ContinuationsEndWithTheirScheduler) {
    std::vector<std::string> out;
    base::TaskCompletionSource<int> unanswered, answeredLate, postedNotRun;
    base::Task<void> a, b, c;
    {
        auto queue = std::make_unique<base::MainThreadQueue>();
        base::SchedulerScope scope(queue.get());
        a = RecordOutcome(unanswered.Task(), out);
        b = RecordOutcome(answeredLate.Task(), out);
        c = RecordOutcome(postedNotRun.Task(), out);
        // The task now holds 3, but its coroutine is merely queued. Cancellation is checked before
        // the result on resumption, so it will still report "canceled".
        std::thread([&] { postedNotRun.SetResult(3); }).join();
        EXPECT_EQ(queue->Pending(), 1u);
        queue.reset();  // on this thread: the cancellations run here and now
        EXPECT_EQ(out, (std::vector<std::string>{"canceled", "canceled", "canceled"}));
    }
    // The continuation is still registered with this task, but its resumption was already used up
    // by the cancellation, so firing it adds no fourth entry.
    std::thread([&] { answeredLate.SetResult(2); }).join();
    EXPECT_EQ(out.size(), 3u);
    EXPECT_TRUE(a.IsCompletedSuccessfully() && b.IsCompletedSuccessfully() && c.IsCompletedSuccessfully());
}

TEST(Task, AnAwaitThatWouldComeBackToAnEndedSchedulerIsCanceledAtOnce) {
    base::MainThreadQueue queue;
    base::SchedulerScope scope(&queue);
    // Ends the queue for continuations while the object itself stays alive and installed as the
    // current scheduler.
    queue.CancelContinuations();
    base::TaskCompletionSource<int> pending;
    std::vector<std::string> out;
    // Schedule yields nothing on an ended queue, so the coroutine does not suspend and the await
    // throws within this call, though `pending` is never completed.
    auto t = RecordOutcome(pending.Task(), out);
    EXPECT_EQ(out, std::vector<std::string>{"canceled"});
    // What is complete already is no wait at all.
    auto ready = RecordOutcome(base::Task<int>::FromResult(4), out);
    EXPECT_EQ(out.back(), "got 4");
    // AddOne does not catch the cancellation, so it becomes the outcome of its own task.
    auto later = AddOne(pending.Task());
    EXPECT_TRUE(later.IsCanceled());
}

// An answer that comes back from another thread after the world that asked
// for it has ended is dropped, instead of being posted to a freed queue.
TEST(SchedulerRef, PostsWhileItsSchedulerLivesAndDropsTheActionAfter) {
    auto queue = std::make_unique<base::MainThreadQueue>();
    // Taken while the queue is alive; the same reference is used again after the queue has gone.
    const base::SchedulerRef ref(queue.get());
    int ran = 0;
    bool posted = false;
    std::thread([&] { posted = ref.Post([&] { ++ran; }); }).join();
    EXPECT_TRUE(posted);
    EXPECT_EQ(queue->Drain(), 1u);
    EXPECT_EQ(ran, 1);

    queue.reset();
    auto held = std::make_shared<int>(0);
    std::thread([&] { posted = ref.Post([held] { ++*held; }); }).join();
    EXPECT_FALSE(posted);
    // A count of one means that no copy of the refused action survives to keep its captures alive.
    EXPECT_EQ(held.use_count(), 1);  // the action went with the refusal
    // A reference without a scheduler refuses in the same way as one whose scheduler has ended.
    EXPECT_FALSE(base::SchedulerRef().Post([] {}));
}

TEST(Task, FireAndForgetLogsFailures) {
    std::vector<std::string> lines;
    auto old = base::SetLogSink([&](base::LogLevel, std::string_view m) { lines.emplace_back(m); });
    base::TaskCompletionSource<void> tcs;
    base::FireAndForget(tcs.Task(), "Sender");
    // The logging callback runs inside this call, so the line is there before the old sink
    // returns.
    tcs.SetException(std::make_exception_ptr(base::InvalidOperationException("broken")));
    base::SetLogSink(old);
    EXPECT_EQ(lines, std::vector<std::string>{"[Sender] broken"});
}

TEST(Cancellation, RegisteredCallbacksRunOnceAndLinkedSourcesFollow) {
    base::CancellationTokenSource a;
    auto linked = base::CancellationTokenSource::CreateLinkedTokenSource({a.Token()});
    int calls = 0;
    // The registration is kept in a variable because destroying it would remove the callback.
    auto reg = linked->Token().Register([&] { ++calls; });
    a.Cancel();
    // The second cancel must not run the callback again, so the count stays at 1.
    a.Cancel();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(linked->IsCancellationRequested());
    EXPECT_THROW(linked->Token().ThrowIfCancellationRequested(), base::TaskCanceledException);
    int late = 0;
    // Registering on a token that is already canceled runs the callback at once.
    auto lateReg = a.Token().Register([&] { ++late; });
    EXPECT_EQ(late, 1);
}

TEST(Cancellation, DisposedRegistrationDoesNotRun) {
    base::CancellationTokenSource a;
    int calls = 0;
    {
        // `reg` ends with this block, before the cancel, which is what unregisters the callback.
        auto reg = a.Token().Register([&] { ++calls; });
    }
    a.Cancel();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(base::CancellationToken::None().IsCancellationRequested());
}

TEST(Cancellation, CancelAfterCancelsLater) {
    base::CancellationTokenSource a;
    base::TaskCompletionSource<void> fired;
    auto reg = a.Token().Register([&] { fired.TrySetResult(); });
    a.CancelAfter(std::chrono::milliseconds(1));
    // Waiting on the callback's task avoids guessing a sleep length, but the wait has no time
    // limit: a timer that never fires would hang the test.
    fired.Task().Wait();
    EXPECT_TRUE(a.IsCancellationRequested());
}

}  // namespace
