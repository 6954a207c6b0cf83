// Window events of the program's windows: closing the main window only hides it, so the program
// keeps running in the tray. Installed by `run` as the shell's window-event listener; runs on
// the main thread.
#pragma once

#include <string>

#include "platform/app_handle.h"

namespace glidemark::app {

// Handles `event` of the window labelled `label`. True when the shell's default handling must
// not run (a close request of "main": the window is hidden instead; a hide error is ignored).
// Every other event, of any window, is left to the shell.
bool on_window_event(platform::AppHandle& app, const std::string& label,
                     platform::WindowEvent event);

}  // namespace glidemark::app
