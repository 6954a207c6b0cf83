// The run, status and permission commands. None emits an event. Run by the dispatcher's lane;
// run_binding holds the lane (not the main loop) while it waits for the action (at most 6
// seconds).
#pragma once

#include <string>

#include "app/app_state.h"
#include "app/commands/answer.h"

namespace glidemark::app::commands {

// The program's version, as get_status and the update check report it.
inline constexpr const char* kVersion = "1.0.0";
inline constexpr const char* kCommandSent = "Command sent";


// Runs the binding `id`'s action (enabled or not) on an action thread and answers its outcome:
// its message, or its error text as the error. An action still running after 6 seconds
// answers "Command sent"; its later outcome is dropped. A stored action this version cannot
// read is not run (actions::runnable_action). Counts no use and emits nothing.
[[nodiscard]] Answer run_binding(platform::AppHandle& app, AppState& state, const std::string& id);

// The warning phrase for a shell command that looks destructive, or null.
[[nodiscard]] Answer command_warning(const std::string& command);

// {"capture_ok","capture_error","hotkey_error","finger_limit","paused","permissions","version"};
// finger_limit is the most fingers a touchpad can tell of, null when not known.
[[nodiscard]] Answer get_status(platform::AppHandle& app, AppState& state);

// The PermissionStatus probed now.
[[nodiscard]] Answer check_permissions(platform::AppHandle& app);

// Requests "accessibility" or "input_monitoring" (exact names) and probes right after. Linux
// has no prompt for either, so the probe is the answer at once: the status when the permission
// is granted, else a sentence saying why not and what to do (for Input Monitoring the capture
// error's own sentence when a touchpad exists that this user may not read, "No touchpad was
// found. Connect one, then check again." when there is none; for Accessibility
// `actions::kKeyboardUnreachable`). Any other name: "Unknown permission \"{which}\".".
[[nodiscard]] Answer request_permission(platform::AppHandle& app, const std::string& which);

// Neither permission has a settings page to open here, so this always answers an error that
// says so and what to do instead: the Accessibility sentence for exactly "accessibility", the
// Input Monitoring one for any other text. Nothing is opened.
[[nodiscard]] Answer open_permission_settings(const std::string& which);

}  // namespace glidemark::app::commands
