#include "shell/task_pool.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

namespace glidemark::shell {
namespace {

using namespace std::chrono_literals;

// Blocking tasks that each wait until every other one has started: they only all see everyone
// when they run at the same time. The test waits for every task before its locals go.
TEST(TaskPool, TasksStartAtOnceBesideABusyOneWhileThePoolHasRoom) {
  TaskPool pool;
  // A thread of the pool that is idle again: the case where a second task used to queue.
  std::promise<void> warmed;
  pool.spawn([&warmed] { warmed.set_value(); });
  warmed.get_future().wait();
  std::this_thread::sleep_for(50ms);

  constexpr int kTasks = 4;
  std::array<std::promise<void>, kTasks> started;
  std::array<std::shared_future<void>, kTasks> all_started;
  std::array<std::promise<bool>, kTasks> saw_everyone;
  std::array<std::future<bool>, kTasks> outcome;
  for (int i = 0; i < kTasks; ++i) {
    all_started[i] = started[i].get_future().share();
    outcome[i] = saw_everyone[i].get_future();
  }
  for (int i = 0; i < kTasks; ++i) {
    pool.spawn([i, &started, &all_started, &saw_everyone] {
      started[i].set_value();
      bool everyone = true;
      for (const auto& other : all_started) {
        everyone = everyone && other.wait_for(10s) == std::future_status::ready;
      }
      saw_everyone[i].set_value(everyone);
    });
  }
  for (int i = 0; i < kTasks; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(outcome[i].get());
  }
}

TEST(TaskPool, TasksGivenInOrderRunOneAtATimeInThatOrder) {
  TaskPool pool;
  constexpr int kTasks = 50;
  std::mutex mutex;
  std::vector<int> ran;
  std::atomic<int> running{0};
  std::atomic<bool> overlapped{false};
  std::promise<void> last;
  for (int i = 0; i < kTasks; ++i) {
    pool.spawn_in_order([&, i] {
      if (running.fetch_add(1) != 0) overlapped = true;
      // Long enough for a task behind it to start if the order were not kept.
      std::this_thread::sleep_for(1ms);
      {
        std::lock_guard lock(mutex);
        ran.push_back(i);
      }
      running.fetch_sub(1);
      if (i == kTasks - 1) last.set_value();
    });
  }
  ASSERT_EQ(last.get_future().wait_for(30s), std::future_status::ready);
  EXPECT_FALSE(overlapped);
  std::lock_guard lock(mutex);
  ASSERT_EQ(ran.size(), static_cast<std::size_t>(kTasks));
  for (int i = 0; i < kTasks; ++i) EXPECT_EQ(ran[i], i);
}

// Blocking work that never ends by itself (update checks on a network that drops packets) must
// not hold back a command: more such tasks than the pool has threads are in flight, and a task
// given in order still runs. The tasks are let go afterwards, so the locals outlive them.
TEST(TaskPool, ATaskGivenInOrderRunsWhileMoreBlockingTasksThanThreadsWait) {
  TaskPool pool;
  constexpr int kThreads = 8;
  constexpr int kBlocking = kThreads + 4;
  std::promise<void> gate;
  const std::shared_future<void> open = gate.get_future().share();
  std::atomic<int> started{0};
  std::latch threads_busy(kThreads);
  std::latch blocking_done(kBlocking);
  for (int i = 0; i < kBlocking; ++i) {
    pool.spawn([&] {
      if (started.fetch_add(1) < kThreads) threads_busy.count_down();
      open.wait();
      blocking_done.count_down();
    });
  }
  threads_busy.wait();

  std::promise<void> ran;
  std::future<void> command = ran.get_future();
  pool.spawn_in_order([&ran] { ran.set_value(); });
  // Not a measure of time: the guard only keeps a failure from hanging the suite.
  const bool ran_while_blocked = command.wait_for(30s) == std::future_status::ready;
  gate.set_value();
  blocking_done.wait();
  command.wait();
  EXPECT_TRUE(ran_while_blocked);
  EXPECT_EQ(started.load(), kBlocking);
}

}  // namespace
}  // namespace glidemark::shell
