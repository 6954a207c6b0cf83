// The shell's pool for blocking work (a network request, a long file operation): tasks run in
// the order given on up to eight named threads ("glidemark-blocking"), started as work arrives
// and kept waiting for the next task afterwards. The threads are never joined; they end with the
// process. Any thread may spawn.
#pragma once

#include <functional>
#include <memory>

namespace glidemark::shell {

class TaskPool {
 public:
  TaskPool();

  // Queues `task`; starts another thread when every running one is busy and fewer than eight
  // run.
  void spawn(std::function<void()> task);

 private:
  struct Queue;
  // Shared with the threads, which outlive the pool.
  std::shared_ptr<Queue> queue_;
};

}  // namespace glidemark::shell
