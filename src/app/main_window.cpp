/*
 * Shows or hides the main window, then queues the visibility change for the recording session.
 */
#include "app/main_window.h"

#include "app/recording_session.h"

namespace glidemark::app {

void show_main_window(platform::AppHandle& app) {
  auto* window = app.window(kMainWindow);
  if (!window) return;
  (void)window->show();
  (void)window->unminimize();
  (void)window->focus();
  // The session learns of this later, on the command lane, not within this call.
  note_main_window_hidden(app, false);
}

void hide_main_window(platform::AppHandle& app) {
  auto* window = app.window(kMainWindow);
  if (!window) return;
  (void)window->hide();
  note_main_window_hidden(app, true);
}

}  // namespace glidemark::app
