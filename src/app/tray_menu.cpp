/*
 * Builds the tray icon and handles its menu. tray_config describes the icon with its running
 * tooltip and four items in a fixed order, and wires the menu handler to on_tray_menu_event.
 * build_tray hands that description to the shell. The handler toggles the pause, shows the main
 * window or exits, according to the item id.
 */
#include "app/tray_menu.h"

#include "app/app_state.h"
#include "app/gesture_pause.h"
#include "app/main_window.h"

namespace glidemark::app {

platform::TrayConfig tray_config(const std::shared_ptr<platform::AppHandle>& app) {
  // Held weakly so the handler does nothing once the handle is gone.
  std::weak_ptr<platform::AppHandle> weak_app = app;
  return {
      .id = kTrayId,
      .tooltip = kTooltipRunning,
      .menu =
          {
              {.id = "open", .text = "Open Glidemark"},
              {.id = "pause", .text = "Pause gestures"},
              {.id = "", .text = "", .separator = true},
              {.id = "quit", .text = "Quit Glidemark"},
          },
      .on_menu_event =
          [weak_app](const std::string& item_id) {
            if (auto locked = weak_app.lock()) on_tray_menu_event(*locked, item_id);
          },
  };
}

std::expected<void, std::string> build_tray(const std::shared_ptr<platform::AppHandle>& app) {
  return app->build_tray(tray_config(app));
}

void on_tray_menu_event(platform::AppHandle& app, const std::string& item_id) {
  if (item_id == "pause") {
    auto state = required_state(app, "the tray menu");
    // The toggle starts from the runtime's actual state, so a pause set by a page is undone by the
    // next click.
    const bool was_paused = state->runtime->is_paused();
    set_gestures_paused(app, *state, !was_paused);
    (void)app.emit("status:changed", "null");
    (void)app.set_tray_tooltip(was_paused ? kTooltipRunning : kTooltipPaused);
  } else if (item_id == "open") {
    show_main_window(app);
  } else if (item_id == "quit") {
    exit_app(app);
  }
}

}  // namespace glidemark::app
