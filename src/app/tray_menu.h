// The tray icon, the program's one permanent presence on the desktop, and its menu:
// "Open Glidemark", "Pause gestures", a separator, "Quit Glidemark". The tooltip tells whether
// gestures run ("Glidemark") or were paused from this menu ("Glidemark — paused").
#pragma once

#include <expected>
#include <memory>
#include <string>

#include "platform/app_handle.h"

namespace glidemark::app {

inline constexpr const char* kTrayId = "tray";
inline constexpr const char* kTooltipRunning = "Glidemark";
inline constexpr const char* kTooltipPaused = "Glidemark \u2014 paused";

// The icon `tray` with the tooltip "Glidemark", its menu, and `on_tray_menu_event` as the
// menu's handler (holding the application weakly, since the shell that keeps the handler is
// what the handle owns).
[[nodiscard]] platform::TrayConfig tray_config(const std::shared_ptr<platform::AppHandle>& app);

// Builds the tray icon of `tray_config`; the shell keeps it until the process exits. Failure:
// the shell's message.
[[nodiscard]] std::expected<void, std::string> build_tray(
    const std::shared_ptr<platform::AppHandle>& app);

// One chosen menu item, by its exact id. "pause" toggles the paused state from what it is now
// (a pause takes the overlay down, gesture_pause.h), emits "status:changed" and sets the tooltip
// to match; "open" shows the main window; "quit" exits with status 0; any other id does
// nothing. Errors of the event and the tooltip are ignored. Runs on the main thread; the application state must be registered.
void on_tray_menu_event(platform::AppHandle& app, const std::string& item_id);

}  // namespace glidemark::app
