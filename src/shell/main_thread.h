// The one doorway to the GTK main thread. GTK and WebKit may only be touched on the thread that
// runs the shell's event loop; every window call, event and reply that starts on another thread
// goes through here.
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <type_traits>
#include <utility>

namespace glidemark::shell {

// Makes the calling thread the main thread. The shell calls it once, before it builds anything.
void mark_main_thread();

// Whether the caller runs on the main thread.
[[nodiscard]] bool on_main_thread();

// Runs `task` on the main loop soon after; the function is freed there once it has run, or
// when the loop goes away first. Any thread may call.
void post_to_main_thread(std::function<void()> task);

// Runs `task` on the main loop once `delay` has passed, at low priority, so that what the loop
// has ready by then (such as a message that came meanwhile) goes first. Answers a function that
// cancels it: call it on the main thread, and only before the task ran. Any thread may call.
[[nodiscard]] std::function<void()> run_on_main_thread_after(std::chrono::milliseconds delay,
                                                             std::function<void()> task);

// Runs `task` on the main thread and answers its result: at once when the caller is the main
// thread, otherwise through post_to_main_thread, waiting for the main loop to run it.
template <typename Task>
auto call_on_main_thread(Task task) -> std::invoke_result_t<Task&> {
  using Result = std::invoke_result_t<Task&>;
  if (on_main_thread()) return task();
  auto done = std::make_shared<std::promise<Result>>();
  auto answer = done->get_future();
  post_to_main_thread([done, task = std::move(task)]() mutable {
    if constexpr (std::is_void_v<Result>) {
      task();
      done->set_value();
    } else {
      done->set_value(task());
    }
  });
  return answer.get();
}

}  // namespace glidemark::shell
