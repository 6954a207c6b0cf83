#include "shell/task_pool.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>

#include "platform/detached_thread.h"

namespace glidemark::shell {

// A queue of tasks and the threads that take them, up to `max_threads`.
struct TaskPool::Queue {
  Queue(const char* name, int most) : thread_name(name), max_threads(most) {}

  // Set once at construction.
  const char* const thread_name;
  const int max_threads;

  std::mutex mutex;
  std::condition_variable ready;
  // Guarded by mutex.
  std::deque<std::function<void()>> tasks;
  int threads = 0;
  int idle = 0;
};

namespace {
constexpr int kBlockingThreads = 8;
}  // namespace

TaskPool::TaskPool()
    : blocking_(std::make_shared<Queue>("glidemark-blocking", kBlockingThreads)),
      // One thread: its tasks run one at a time, in the order given.
      in_order_(std::make_shared<Queue>("glidemark-commands", 1)) {}

void TaskPool::spawn(std::function<void()> task) { enqueue(blocking_, std::move(task)); }

void TaskPool::spawn_in_order(std::function<void()> task) { enqueue(in_order_, std::move(task)); }

void TaskPool::enqueue(const std::shared_ptr<Queue>& queue, std::function<void()> task) {
  bool start_thread = false;
  {
    std::lock_guard lock(queue->mutex);
    queue->tasks.push_back(std::move(task));
    // Each waiting thread takes one queued task; a task beyond those gets a thread of its own.
    // (A thread that was woken for an earlier task still counts as waiting until it took it.)
    if (queue->tasks.size() > static_cast<std::size_t>(queue->idle) &&
        queue->threads < queue->max_threads) {
      ++queue->threads;
      start_thread = true;
    }
  }
  queue->ready.notify_one();
  if (!start_thread) return;
  platform::start_detached_thread(
      queue->thread_name, "cannot start a thread of the task pool", [queue] {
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
