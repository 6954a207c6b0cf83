// The fourteen built-in system controls, by name (compared exactly, case-sensitive):
//   volume_up, volume_down, brightness_up, brightness_down, mute, media_play_pause,
//   media_next, media_previous  - system keys 0, 1, 2, 3, 7, 16, 17, 18 (XF86 keys on Linux);
//   app_windows ctrl+down, lock_screen ctrl+cmd+q, show_desktop fn+f11,
//   mission_control ctrl+up, screenshot_region cmd+shift+4  - key chords;
//   sleep_display  - starts the display-sleep program and does not wait for it.
// Called on an action thread.
#pragma once

#include <string>

#include "actions/action_host.h"
#include "actions/action_outcome.h"

namespace glidemark::actions {

// Success: the name with every "_" made a blank ("volume up"), or for a chord the chord's own
// "Sent ..." message. Failures: those of the system key or the chord; "Couldn't put the
// display to sleep." when its program cannot be started; "Don't know the system action
// \"{name}\"." for any other name.
[[nodiscard]] ActionOutcome run_builtin(const std::string& function, const ActionHost& host);

}  // namespace glidemark::actions
