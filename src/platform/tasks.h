#pragma once
// Worker tasks and posting contexts.
//
// RunTask runs a function on a small process-wide pool of worker threads. A PostQueue
// is the context through which work is handed back to one thread: any thread may Post,
// and the owner runs what was posted by calling RunPending (the frame loop does so once
// per frame for the main queue). Work posted while RunPending runs waits for the next
// call, so a callback that posts again cannot starve the frame.
#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

namespace Orvek::Platform {

class PostQueue {
 public:
  // Thread-safe; an empty function is ignored.
  void Post(std::function<void()> work);
  // Runs, on the calling thread, every item posted before this call, in posting order.
  // An item that throws is logged and the rest still run. Returns how many ran.
  std::size_t RunPending();
  std::size_t PendingCount() const;
  // Called after every Post, on the posting thread, so an owner asleep waiting for
  // input learns there is work (a loop that sleeps while idle wakes itself with it).
  // Must be thread-safe and cheap; empty clears it.
  void SetWakeHook(std::function<void()> hook);

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> items_;
  std::shared_ptr<const std::function<void()>> wake_;
};

// The main thread's queue, shared for the life of the process.
std::shared_ptr<PostQueue> MainQueue();

// The posting context of the calling thread: the one installed with
// SetCurrentPostQueue, else nullptr on a worker thread of the pool, else MainQueue().
std::shared_ptr<PostQueue> CurrentPostQueue();
// Installs a context for the calling thread only; nullptr restores the default.
void SetCurrentPostQueue(std::shared_ptr<PostQueue> queue);

// Runs work on a worker thread. The future carries its completion or its exception;
// it may be dropped. An exception that escapes work is also logged at error level
// ("Task Exception : {0}").
std::future<void> RunTask(std::function<void()> work);

// Blocks until every task started so far has finished (tests and orderly shutdown).
void WaitForTasks();

}  // namespace Orvek::Platform
