/*
 * Starts a detached std::thread that names itself and runs the body, and aborts the process when
 * no thread can be started.
 */
#include "platform/detached_thread.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "platform/thread_name.h"

namespace glidemark::platform {

void start_detached_thread(const char* name, const char* failure_message,
                           std::move_only_function<void()> body) {
  try {
    // `body` is moved into the lambda, so the new thread owns the function object and the caller's
    // copy is left empty.
    std::thread([name, body = std::move(body)]() mutable {
      if (name != nullptr) set_current_thread_name(name);
      body();
    }).detach();
  } catch (const std::system_error& error) {
    std::fprintf(stderr, "[glidemark] %s: %s\n", failure_message, error.what());
    std::abort();
  }
}

}  // namespace glidemark::platform
