#include "shell/task_pool.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>

#include "platform/detached_thread.h"

namespace glidemark::shell {

namespace {
constexpr int kMaxThreads = 8;
}  // namespace

struct TaskPool::Queue {
  std::mutex mutex;
  std::condition_variable ready;
  // Guarded by mutex.
  std::deque<std::function<void()>> tasks;
  int threads = 0;
  int idle = 0;
};

// The tasks of spawn_in_order: at most one of them is on the pool at a time, and it runs the
// next ones itself until none is left.
struct TaskPool::Lane {
  std::mutex mutex;
  // Guarded by mutex.
  std::deque<std::function<void()>> tasks;
  bool draining = false;
};

TaskPool::TaskPool() : queue_(std::make_shared<Queue>()), lane_(std::make_shared<Lane>()) {}

void TaskPool::spawn_in_order(std::function<void()> task) {
  {
    std::lock_guard lock(lane_->mutex);
    lane_->tasks.push_back(std::move(task));
    if (lane_->draining) return;
    lane_->draining = true;
  }
  spawn([lane = lane_] {
    while (true) {
      std::function<void()> next;
      {
        std::lock_guard lock(lane->mutex);
        if (lane->tasks.empty()) {
          lane->draining = false;
          return;
        }
        next = std::move(lane->tasks.front());
        lane->tasks.pop_front();
      }
      next();
    }
  });
}

void TaskPool::spawn(std::function<void()> task) {
  bool start_thread = false;
  {
    std::lock_guard lock(queue_->mutex);
    queue_->tasks.push_back(std::move(task));
    // Each waiting thread takes one queued task; a task beyond those gets a thread of its own.
    // (A thread that was woken for an earlier task still counts as waiting until it took it.)
    if (queue_->tasks.size() > static_cast<std::size_t>(queue_->idle) &&
        queue_->threads < kMaxThreads) {
      ++queue_->threads;
      start_thread = true;
    }
  }
  queue_->ready.notify_one();
  if (!start_thread) return;
  platform::start_detached_thread(
      "glidemark-blocking", "cannot start a thread of the task pool", [queue = queue_] {
        while (true) {
          std::function<void()> next;
          {
            std::unique_lock lock(queue->mutex);
            ++queue->idle;
            queue->ready.wait(lock, [&] { return !queue->tasks.empty(); });
            --queue->idle;
            next = std::move(queue->tasks.front());
            queue->tasks.pop_front();
          }
          next();
        }
      });
}

}  // namespace glidemark::shell
