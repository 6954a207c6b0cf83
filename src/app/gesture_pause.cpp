/*
 * Dismissing emits hud:cancel for the overlay page and then hides the overlay; pausing sets the
 * runtime flag first and dismisses only when the new value is paused.
 */
#include "app/gesture_pause.h"

namespace glidemark::app {

void dismiss_overlay(platform::AppHandle& app, AppState& state) {
  (void)app.emit("hud:cancel", "null");
  state.overlay->hide_hud();
}

void set_gestures_paused(platform::AppHandle& app, AppState& state, bool paused) {
  state.runtime->set_paused(paused);
  if (paused) dismiss_overlay(app, state);
}

}  // namespace glidemark::app
