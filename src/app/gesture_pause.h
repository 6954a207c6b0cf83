// Taking the overlay down from outside the capture loop, and pausing, which always does so. The
// capture loop takes down the overlays of its own drawings; these are the cases it cannot see
// or that no capture loop watches: a pause (from the tray item or set_paused) while the
// shortcut's overlay is up, a recording session that ended after it took over the shortcut's
// arm, and the shortcut's overlay without a readable trackpad.
//
// Any thread: the tray and hotkey callbacks call them on the main thread, the command handlers
// on the task pool's lane (dispatcher.h).
#pragma once

#include "app/app_state.h"
#include "platform/app_handle.h"

namespace glidemark::app {

// Emits "hud:cancel" (the overlay page resets) and hides the overlay, which shows the cursor
// again when the overlay hid it. Harmless when nothing is shown.
void dismiss_overlay(platform::AppHandle& app, AppState& state);

// Sets the paused flag (pausing clears a pending arm) and, when pausing, dismisses the overlay,
// whether or not capture runs.
void set_gestures_paused(platform::AppHandle& app, AppState& state, bool paused);

}  // namespace glidemark::app
