// The host pieces that some commands reach besides the application state: the privacy probes
// (status and permission commands), how many fingers the touchpads can tell of (status), the
// keyboard that run_binding's actions post to, the clock from which run_binding's 6-second
// wait is measured, and the delayed run of the shortcut's arm lapse when capture did not
// start. Setup may register one in the
// shell's state registry; until one is registered the commands use the Linux host itself
// (LinuxPrivacy, X11Keyboard, LinuxDesktopControls and the monotonic clock), as the permission commands must work
// without any state. Tests register fakes and a clock that shortens the wait.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "platform/app_handle.h"
#include "platform/desktop_controls.h"
#include "platform/keyboard.h"
#include "platform/privacy.h"

namespace glidemark::app {

// Runs `task` on a thread of its own ("glidemark-lapse") after sleeping `delay` on the
// monotonic clock. Any thread.
void run_on_thread_after(std::chrono::nanoseconds delay, std::function<void()> task);

struct CommandHost {
  std::shared_ptr<platform::Privacy> privacy;
  // The most fingers any touchpad can tell of; nothing when that is not known.
  std::function<std::optional<int>()> finger_limit = [] { return std::optional<int>(); };
  std::shared_ptr<platform::Keyboard> keyboard;
  // Where run_binding's built-in desktop controls go.
  std::shared_ptr<platform::DesktopControls> desktop;
  // The moment run_binding's wait starts from.
  std::function<std::chrono::steady_clock::time_point()> now = std::chrono::steady_clock::now;
  // Runs `task` once `delay` has passed: the lapse of a shortcut's arm that no capture loop
  // watches. Tests keep the task and run it when they choose.
  std::function<void(std::chrono::nanoseconds delay, std::function<void()> task)> run_later =
      run_on_thread_after;
};

// The registered CommandHost, or the Linux host's. Either lives until the process exits (the
// registered one with the registry), as action threads that run_binding leaves behind need
// its keyboard. Any thread.
[[nodiscard]] std::shared_ptr<CommandHost> command_host(platform::AppHandle& app);

}  // namespace glidemark::app
