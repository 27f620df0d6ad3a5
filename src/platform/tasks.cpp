/*
 * Runs functions on a shared pool and hands work back to chosen threads. RunTask wraps a function
 * in a packaged_task and pushes it to the pool, which is created on first use; a task returns work
 * to a thread by posting to a PostQueue, whose owner calls RunPending. Two thread-local variables
 * decide which queue CurrentPostQueue answers.
 */
#include "platform/tasks.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#if !LOGICGRID_SINGLE_THREAD
#include <thread>
#endif
#include <utility>

#include "base/log.h"

namespace Orvek::Platform {
namespace {

thread_local bool t_isWorker = false;
thread_local std::shared_ptr<PostQueue> t_queue;

std::string WhatOf(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return ex.what();
  } catch (...) {
    return "unknown exception";
  }
}

#if LOGICGRID_SINGLE_THREAD
// No threads (the browser build): tasks wait in a queue and run on the main loop, one
// per main-queue drain, as if on a worker; their results still come back through the
// posting contexts.
class Pool {
 public:
  void Push(std::packaged_task<void()> task) {
    queue_.push_back(std::move(task));
    MainQueue()->Post([this] { RunOne(); });
  }

  void WaitIdle() {
    while (!queue_.empty()) RunOne();
  }

 private:
  void RunOne() {
    // WaitIdle may already have run the task this posted call was meant for.
    if (queue_.empty()) return;
    auto task = std::move(queue_.front());
    queue_.pop_front();
    // The task must see what it would on a worker, where CurrentPostQueue answers nullptr. The
    // main thread's own values are put back afterwards; packaged_task keeps exceptions in the
    // future, so those lines are reached.
    const bool wasWorker = std::exchange(t_isWorker, true);
    auto queue = std::exchange(t_queue, nullptr);
    task();
    t_queue = std::move(queue);
    t_isWorker = wasWorker;
  }

  std::deque<std::packaged_task<void()>> queue_;
};
#else
class Pool {
 public:
  Pool() {
    // hardware_concurrency may answer 0 when unknown, which gives 2 threads; 16 cores give 4.
    const unsigned n = std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
    for (unsigned i = 0; i < n; ++i) threads_.emplace_back([this] { Work(); });
  }
  ~Pool() {
    {
      std::lock_guard lock(mutex_);
      // Set under the mutex, or a worker between testing the condition and falling asleep could
      // miss the wake-up and join would hang.
      stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }

  void Push(std::packaged_task<void()> task) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(task));
      // Counts queued and running tasks alike; an empty queue alone would let WaitIdle return
      // while a task is still running.
      ++unfinished_;
    }
    wake_.notify_one();
  }

  void WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return unfinished_ == 0; });
  }

 private:
  void Work() {
    t_isWorker = true;
    for (;;) {
      std::packaged_task<void()> task;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Queued tasks still run at shutdown so that no started save is dropped.
        if (queue_.empty()) return;
        task = std::move(queue_.front());
        queue_.pop_front();
      }
      // Run without the lock, so other workers proceed and the task may itself call RunTask.
      task();
      {
        std::lock_guard lock(mutex_);
        --unfinished_;
      }
      idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::packaged_task<void()>> queue_;
  std::size_t unfinished_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

#endif

Pool& ThePool() {
  static Pool pool;
  return pool;
}

}  // namespace

void PostQueue::Post(std::function<void()> work) {
  if (!work) return;
  std::shared_ptr<const std::function<void()>> wake;
  {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(work));
    // The hook is copied under the lock and called outside it, so it may use this queue without
    // deadlock and stays alive if SetWakeHook replaces it meanwhile.
    wake = wake_;
  }
  if (wake) (*wake)();
}

void PostQueue::SetWakeHook(std::function<void()> hook) {
  auto wake = hook ? std::make_shared<const std::function<void()>>(std::move(hook)) : nullptr;
  std::lock_guard lock(mutex_);
  wake_ = std::move(wake);
}

std::size_t PostQueue::RunPending() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // Swapping leaves an empty list for new posts and lets the items run unlocked, so they can
    // post again.
    batch.swap(items_);
  }
  for (auto& item : batch) {
    try {
      item();
    } catch (...) {
      Utility::Log::Error("Posted Work Exception : {0}", WhatOf(std::current_exception()));
    }
  }
  return batch.size();
}

std::size_t PostQueue::PendingCount() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

std::shared_ptr<PostQueue> MainQueue() {
  static const auto queue = std::make_shared<PostQueue>();
  return queue;
}

std::shared_ptr<PostQueue> CurrentPostQueue() {
  // An installed queue wins even on a worker thread.
  if (t_queue) return t_queue;
  if (t_isWorker) return nullptr;
  return MainQueue();
}

void SetCurrentPostQueue(std::shared_ptr<PostQueue> queue) { t_queue = std::move(queue); }

std::future<void> RunTask(std::function<void()> work) {
  std::packaged_task<void()> task([work = std::move(work)] {
    if (!work) return;
    try {
      work();
    } catch (...) {
      Utility::Log::Error("Task Exception : {0}", WhatOf(std::current_exception()));
      // Rethrown so that packaged_task stores it; otherwise the future would report success.
      throw;
    }
  });
  auto future = task.get_future();
  ThePool().Push(std::move(task));
  return future;
}

void WaitForTasks() { ThePool().WaitIdle(); }

}  // namespace Orvek::Platform
