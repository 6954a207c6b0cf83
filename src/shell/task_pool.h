// The shell's pool for blocking work (a network request, a long file operation, the program's
// commands): tasks run on up to eight named threads ("glidemark-blocking"), started as work
// arrives and kept waiting for the next task afterwards. The threads are never joined; they end
// with the process. Any thread may spawn.
#pragma once

#include <functional>
#include <memory>

namespace glidemark::shell {

class TaskPool {
 public:
  TaskPool();

  // Queues `task`; starts another thread when the waiting threads are fewer than the queued
  // tasks and fewer than eight run, so that a task never waits behind another while the pool
  // has room.
  void spawn(std::function<void()> task);

  // Queues `task` behind every task given to spawn_in_order before it: each starts only after
  // the one before it has finished, on one of the pool's threads. Returns at once.
  void spawn_in_order(std::function<void()> task);

 private:
  struct Queue;
  struct Lane;
  // Shared with the threads, which outlive the pool.
  std::shared_ptr<Queue> queue_;
  std::shared_ptr<Lane> lane_;
};

}  // namespace glidemark::shell
