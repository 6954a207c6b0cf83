// The shell's pool for work away from the main loop. Two kinds of task:
// - blocking work (a network request, reading a long bridge message): up to eight named
//   threads ("glidemark-blocking"), started as work arrives and kept waiting for the next task
//   afterwards;
// - the program's commands, in the order given: one thread of their own ("glidemark-commands"),
//   apart from the eight, so that no amount of blocking work in flight (update checks that hang
//   on a silent network, long reads) ever holds a command back.
// The threads are never joined; they end with the process. Any thread may spawn.
#pragma once

#include <functional>
#include <memory>

namespace glidemark::shell {

class TaskPool {
 public:
  TaskPool();

  // Queues blocking work: starts another thread when the waiting threads are fewer than the
  // queued tasks and fewer than eight run, so that a task never waits behind another while the
  // pool has room. Beyond eight busy threads a task waits for one of them.
  void spawn(std::function<void()> task);

  // Queues `task` behind every task given to spawn_in_order before it: each starts only after
  // the one before it has finished, on the pool's thread for them (never one of spawn's
  // eight), so it waits for nothing else. Returns at once.
  void spawn_in_order(std::function<void()> task);

 private:
  struct Queue;
  static void enqueue(const std::shared_ptr<Queue>& queue, std::function<void()> task);

  // Shared with the threads, which outlive the pool.
  std::shared_ptr<Queue> blocking_;
  std::shared_ptr<Queue> in_order_;
};

}  // namespace glidemark::shell
