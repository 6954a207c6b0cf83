/*
 * Turns a close request of "main" into a hide and leaves every other event to the shell.
 */
#include "app/window_events.h"

#include "app/main_window.h"

namespace glidemark::app {

bool on_window_event(platform::AppHandle& app, const std::string& label,
                     platform::WindowEvent event) {
  if (event != platform::WindowEvent::close_requested || label != kMainWindow) return false;
  hide_main_window(app);
  return true;
}

}  // namespace glidemark::app
