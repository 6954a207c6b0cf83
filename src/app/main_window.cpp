#include "app/main_window.h"

namespace glidemark::app {

void show_main_window(platform::AppHandle& app) {
  auto* window = app.window(kMainWindow);
  if (!window) return;
  (void)window->show();
  (void)window->unminimize();
  (void)window->focus();
}

void hide_main_window(platform::AppHandle& app) {
  if (auto* window = app.window(kMainWindow)) (void)window->hide();
}

}  // namespace glidemark::app
