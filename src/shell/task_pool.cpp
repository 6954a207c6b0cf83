#include "shell/task_pool.h"

#include <condition_variable>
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

TaskPool::TaskPool() : queue_(std::make_shared<Queue>()) {}

void TaskPool::spawn(std::function<void()> task) {
  bool start_thread = false;
  {
    std::lock_guard lock(queue_->mutex);
    queue_->tasks.push_back(std::move(task));
    if (queue_->idle == 0 && queue_->threads < kMaxThreads) {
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
