/*
 * Implements the run, status and permission commands. Each one builds an Answer from the
 * application handle's command host, the app state's database and runtime, and the permissions
 * probe. run_binding looks up a stored binding by id, converts it to a runnable action, starts it
 * on an action thread and waits for its outcome against the host's clock. request_permission makes
 * the platform request and then probes at once; if the permission is not granted,
 * not_granted_reason turns the probed state into the error sentence. open_permission_settings
 * opens nothing and always answers an error.
 */
#include "app/commands/run_status.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "actions/action_threads.h"
#include "actions/command_warning.h"
#include "actions/key_chords.h"
#include "app/command_host.h"
#include "app/commands/bindings.h"
#include "app/commands/links_windows.h"
#include "capture/start_capture.h"
#include "permissions/permission_requests.h"
#include "permissions/permission_status.h"
#include "store/bindings.h"

namespace glidemark::app::commands {
namespace {

// Neither permission has a settings page to open here: the touchpad's device is readable by the
// user's groups, and keys go through the X display's XTest extension.
constexpr const char* kNoInputMonitoringSettings =
    "There are no settings to open for this. The touchpad can be read once your user is in the "
    "\"input\" group: add it, then log out and back in.";
constexpr const char* kNoAccessibilitySettings =
    "There are no settings to open for this. Keys are sent through the display's XTest "
    "extension, which needs an X11 session.";
// Used when the input-monitoring probe is neither granted nor denied.
constexpr const char* kNoTouchpad = "No touchpad was found. Connect one, then check again.";

// Why a permission is not granted after a request, with what to do; none when it is granted.
std::optional<std::string> not_granted_reason(const std::string& which,
                                              const permissions::PermissionStatus& status) {
  using permissions::PermissionState;
  // Only the exact text "accessibility" takes this branch; every other text is judged as input
  // monitoring. request_permission rejects other names before calling this.
  if (which == "accessibility") {
    if (status.accessibility == PermissionState::kGranted) return std::nullopt;
    return actions::kKeyboardUnreachable;
  }
  // kDenied reuses the capture's own sentence about an unreadable touchpad. kUnknown leaves the
  // switch and falls through to the no-touchpad sentence.
  switch (status.input_monitoring) {
    case PermissionState::kGranted:
      return std::nullopt;
    case PermissionState::kDenied:
      return capture::kTouchpadUnreadable;
    case PermissionState::kUnknown:
      break;
  }
  // Reached for kUnknown and for any state value the switch does not list.
  return kNoTouchpad;
}

Answer reply_permission_status(const permissions::PermissionStatus& status) {
  return permissions::write_permission_status(status);
}

}  // namespace

// The binding's enabled flag is never checked, so a disabled binding runs too. Nothing here
// records a use.
Answer run_binding(platform::AppHandle& app, AppState& state, const std::string& id) {
  recognizer::Action action;
  {
    auto bindings = store::load_bindings(*state.db);
    if (!bindings) return reply_error(std::move(bindings.error()));
    // Matches through the Binding::id projection; an unknown id answers kGestureGone.
    const auto binding = std::ranges::find(*bindings, id, &recognizer::Binding::id);
    if (binding == bindings->end()) return reply_error(kGestureGone);
    // Refuses actions that cannot run, for example a keybind of only modifiers or a stored action
    // type this version cannot read. Such an action is never started.
    auto runnable = actions::runnable_action(*binding);
    if (!runnable) return reply_error(std::move(runnable.error()));
    action = std::move(*runnable);
  }
  // Holding the shared_ptr for the whole call keeps the keyboard and desktop that ActionHost
  // refers to alive while the wait lasts.
  const std::shared_ptr<CommandHost> host = command_host(app);
  auto outcome = actions::wait_action_outcome(
      actions::start_binding_action(
          std::move(action),
          actions::ActionHost{.keyboard = *host->keyboard, .desktop = *host->desktop}),
      host->now());
  // An empty optional means the wait ended before the action finished, so the answer is
  // kCommandSent. Any later outcome has no one to receive it.
  if (!outcome) return reply_value(kCommandSent);
  // The action finished but failed; its error text becomes the error answer.
  if (!*outcome) return reply_error(std::move(outcome->error()));
  return reply_value(std::move(**outcome));
}

// No warning gives JSON null, e.g. "ls" answers null.
Answer command_warning(const std::string& command) {
  const auto warning = actions::command_warning(command);
  return reply_value(warning ? recognizer::Json(*warning) : recognizer::Json(nullptr));
}

// Reads each piece of state once, then builds the object. capture_ok is derived from capture_error
// being absent. Absent optionals become JSON null.
Answer get_status(platform::AppHandle& app, AppState& state) {
  const auto capture_error = state.capture_error.get();
  const auto hotkey_error = state.hotkey_error.get();
  const bool paused = state.runtime->is_paused();
  const auto host = command_host(app);
  const auto permissions = permissions::probe_permissions(*host->privacy);
  const auto finger_limit = host->finger_limit();
  recognizer::Json status = {
      {"capture_ok", !capture_error.has_value()},
      {"capture_error", capture_error ? recognizer::Json(*capture_error) : recognizer::Json()},
      {"hotkey_error", hotkey_error ? recognizer::Json(*hotkey_error) : recognizer::Json()},
      {"finger_limit", finger_limit ? recognizer::Json(*finger_limit) : recognizer::Json()},
      {"paused", paused},
      {"permissions", permissions::permission_status_value(permissions)},
      {"version", kVersion},
  };
  return reply_value(status);
}

// Probes now, with no request made first.
Answer check_permissions(platform::AppHandle& app) {
  return reply_permission_status(permissions::probe_permissions(*command_host(app)->privacy));
}

// Names are case-sensitive: "Accessibility" is rejected before any request is made.
Answer request_permission(platform::AppHandle& app, const std::string& which) {
  platform::Privacy& privacy = *command_host(app)->privacy;
  if (which == "accessibility") {
    permissions::request_accessibility(privacy);
  } else if (which == "input_monitoring") {
    permissions::request_input_monitoring(privacy);
  } else {
    return reply_error("Unknown permission \"" + which + "\".");
  }
  // Probed right after the request, because Linux shows no prompt to wait for.
  const permissions::PermissionStatus status = permissions::probe_permissions(privacy);
  // A not-granted permission turns the whole answer into the reason sentence.
  if (auto reason = not_granted_reason(which, status)) return reply_error(std::move(*reason));
  return reply_permission_status(status);
}

// Only exact "accessibility" picks the XTest sentence. "accessibility " with a trailing space, or
// an empty string, gets the input-monitoring sentence.
Answer open_permission_settings(const std::string& which) {
  return reply_error(which == "accessibility" ? kNoAccessibilitySettings
                                              : kNoInputMonitoringSettings);
}

}  // namespace glidemark::app::commands
