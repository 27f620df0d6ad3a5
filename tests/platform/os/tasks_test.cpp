/*
 * Checks a queue of posted callbacks that run only when its owner drains it, and background tasks
 * that run on other threads and report through a future. Any thread may post; the callbacks then
 * run on the thread that calls RunPending, in the order they were posted. Each thread has a
 * current queue, which is how code finds where to post back to. A failure in either kind of work
 * is logged, and for a task it also reaches whoever asks the future.
 */
#include "platform/tasks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "base/log.h"

namespace {

using namespace Orvek::Platform;
using Orvek::Utility::CapturingLogSink;

TEST(PostQueueTest, RunsWhatWasPostedBeforeTheDrainInOrder) {
  PostQueue q;
  std::vector<int> order;
  q.Post([&] { order.push_back(1); });
  // An empty function is dropped when posted, so it shows neither in the pending count nor in the
  // number run.
  q.Post(nullptr);
  q.Post([&] {
    order.push_back(2);
    q.Post([&] { order.push_back(3); });  // waits for the next drain
  });
  EXPECT_EQ(q.PendingCount(), 2u);
  // A drain takes only what was queued when it began. An item that keeps posting itself therefore
  // cannot hold the owner in one endless drain.
  EXPECT_EQ(q.RunPending(), 2u);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(q.RunPending(), 1u);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(q.RunPending(), 0u);
}

TEST(PostQueueTest, AThrowingItemIsLoggedAndTheRestRun) {
  PostQueue q;
  CapturingLogSink log;
  int ran = 0;
  q.Post([] { throw std::runtime_error("boom"); });
  q.Post([&] { ++ran; });
  // The item that threw counts as run too, so the result is 2 although ran is only 1.
  EXPECT_EQ(q.RunPending(), 2u);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"Posted Work Exception : boom"});
}

TEST(PostQueueTest, PostingFromManyThreadsLosesNothing) {
  PostQueue q;
  std::atomic<int> sum{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      // Relaxed order is enough: the additions all happen in RunPending on this thread, after the
      // joins, and only the posting is concurrent.
      for (int i = 0; i < 1000; ++i) q.Post([&] { sum.fetch_add(1, std::memory_order_relaxed); });
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(q.RunPending(), 8000u);
  EXPECT_EQ(sum.load(), 8000);
}

TEST(PostQueueTest, TheWakeHookHearsEveryPostFromAnyThreadAfterTheItemIsQueued) {
  PostQueue q;
  std::atomic<int> woken{0};
  std::atomic<bool> queuedFirst{true};
  // The hook runs on the posting threads, hence the atomics. It also calls back into the queue, so
  // Post must not hold a lock that PendingCount needs while it wakes the owner.
  q.SetWakeHook([&] {
    // The item is already there when the owner is woken, or it would sleep on.
    if (q.PendingCount() == 0) queuedFirst = false;
    woken.fetch_add(1);
  });
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 100; ++i) q.Post([] {});
    });
  for (auto& t : threads) t.join();
  q.Post(nullptr);  // nothing posted, no wake
  EXPECT_EQ(woken.load(), 400);
  EXPECT_TRUE(queuedFirst.load());
  q.SetWakeHook({});
  q.Post([] {});
  EXPECT_EQ(woken.load(), 400);
  // The 400 items from the threads and the one posted after the hook was removed: without a hook,
  // items are still queued.
  EXPECT_EQ(q.RunPending(), 401u);
}

TEST(TasksTest, WorkRunsOffTheCallingThreadAndReportsThroughTheFuture) {
  const auto caller = std::this_thread::get_id();
  std::thread::id worker;
  // Starts as the main queue so that the null seen afterwards must come from inside the task,
  // where no queue is current.
  std::shared_ptr<PostQueue> workerContext = MainQueue();
  RunTask([&] {
    worker = std::this_thread::get_id();
    workerContext = CurrentPostQueue();
  }).get();
  EXPECT_NE(worker, caller);
  EXPECT_EQ(workerContext, nullptr);
  EXPECT_EQ(CurrentPostQueue(), MainQueue());

  CapturingLogSink log;
  auto failed = RunTask([] { throw std::runtime_error("bad"); });
  EXPECT_THROW(failed.get(), std::runtime_error);
  // The message is already there when get returns, so it is logged before the future reports the
  // failure.
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"Task Exception : bad"});
}

TEST(TasksTest, WaitForTasksWaitsForEveryStartedTask) {
  std::atomic<int> done{0};
  for (int i = 0; i < 20; ++i) {
    // The futures are dropped, which leaves WaitForTasks as the only wait. It also keeps done
    // alive long enough, since the tasks hold a reference to it.
    RunTask([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      done.fetch_add(1);
    });
  }
  WaitForTasks();
  EXPECT_EQ(done.load(), 20);
}

TEST(TasksTest, AnInstalledContextIsPerThread) {
  auto own = std::make_shared<PostQueue>();
  SetCurrentPostQueue(own);
  EXPECT_EQ(CurrentPostQueue(), own);
  std::shared_ptr<PostQueue> seenElsewhere;
  std::thread([&] { seenElsewhere = CurrentPostQueue(); }).join();
  EXPECT_EQ(seenElsewhere, MainQueue());
  // Null takes the installed queue away again, so later tests on this thread find the main queue.
  SetCurrentPostQueue(nullptr);
  EXPECT_EQ(CurrentPostQueue(), MainQueue());
}

}  // namespace
