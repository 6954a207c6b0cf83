// The main window "main" as the tray, the commands and the window events see it.
#pragma once

#include "platform/app_handle.h"

namespace glidemark::app {

inline constexpr const char* kMainWindow = "main";

// Shows, un-minimises and focuses "main", in that order; each call's error is ignored and does
// not stop the next. A recording session of the window records again. Does nothing when there
// is no such window.
void show_main_window(platform::AppHandle& app);

// Hides "main" when it exists; an error is ignored. Its recording session, if any, records
// nothing until the window is shown again.
void hide_main_window(platform::AppHandle& app);

}  // namespace glidemark::app
