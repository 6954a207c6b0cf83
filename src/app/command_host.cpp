#include "app/command_host.h"

#include <thread>
#include <utility>

#include "platform/detached_thread.h"
#include "platform/evdev_touchpads.h"
#include "platform/linux_desktop_controls.h"
#include "platform/linux_privacy.h"
#include "platform/x11_keyboard.h"

namespace glidemark::app {

void run_on_thread_after(std::chrono::nanoseconds delay, std::function<void()> task) {
  platform::start_detached_thread("glidemark-lapse", "failed to spawn lapse thread",
                                  [delay, task = std::move(task)] {
                                    std::this_thread::sleep_for(delay);
                                    task();
                                  });
}

std::shared_ptr<CommandHost> command_host(platform::AppHandle& app) {
  if (auto registered = app.state().try_get<CommandHost>()) return registered;
  // The host's own pieces, made once: action threads that outlive their command keep using
  // the keyboard. Both hold only the display name and device paths and open what each call
  // needs, so one instance serves every thread.
  static const auto linux_host = [] {
    auto keyboard = std::make_shared<platform::X11Keyboard>();
    return std::make_shared<CommandHost>(CommandHost{
        .privacy = std::make_shared<platform::LinuxPrivacy>(),
        .finger_limit = [] { return platform::touchpad_finger_limit(platform::InputPaths{}); },
        .keyboard = keyboard,
        .desktop = std::make_shared<platform::LinuxDesktopControls>(*keyboard),
    });
  }();
  return linux_host;
}

}  // namespace glidemark::app
