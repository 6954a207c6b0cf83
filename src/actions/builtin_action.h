// The fourteen built-in system controls, by name (compared exactly, case-sensitive):
//   volume_up, volume_down, brightness_up, brightness_down, mute, media_play_pause,
//   media_next, media_previous  - system keys 0, 1, 2, 3, 7, 16, 17, 18 (XF86 keys on Linux);
//   lock_screen, show_desktop, screenshot_region, mission_control (every window) and
//   app_windows (the front application's windows)  - the desktop's own controls
//   (platform/desktop_controls.h);
//   sleep_display  - starts the display-sleep program and does not wait for it.
// Called on an action thread.
#pragma once

#include <string>

#include "actions/action_host.h"
#include "actions/action_outcome.h"

namespace glidemark::actions {

// Success: the name in words (recognizer::builtin_name: "volume up", "lock screen").
// Failures: those of the system key; the desktop control's own sentence ("Showing all windows
// isn't available on this desktop."); "Couldn't put the display to sleep." when its program
// cannot be started; "Don't know the system action \"{name}\"." for any other name.
[[nodiscard]] ActionOutcome run_builtin(const std::string& function, const ActionHost& host);

}  // namespace glidemark::actions
