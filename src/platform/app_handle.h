// The program's view of the web-view shell: events to the pages, the two windows, the tray,
// the shell's plugins (global shortcut, launch at login, opener), its task pool and state
// registry, and the exit request. Actions, capture and the application code reach the shell only
// through this interface, so they can be tested with the recording fake in
// testing/recording_app_handle.h and no display.
//
// Every method may be called from any thread; the shell marshals the work onto its main loop.
#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/global_shortcuts.h"
#include "platform/launch_at_login.h"
#include "platform/state_registry.h"

namespace glidemark::platform {

// A monitor's rectangle in physical pixels.
struct Monitor {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  friend bool operator==(const Monitor&, const Monitor&) = default;
};

// One window of the shell, looked up by its label ("main", "hud"). Failures carry the
// shell's own message; most callers ignore them.
class Window {
 public:
  virtual ~Window() = default;

  virtual std::expected<void, std::string> show() = 0;
  virtual std::expected<void, std::string> hide() = 0;
  virtual std::expected<void, std::string> focus() = 0;
  virtual std::expected<void, std::string> unminimize() = 0;
  // Lets every mouse event pass through the window to what lies below it.
  virtual std::expected<void, std::string> set_ignore_cursor_events(bool ignore) = 0;
  // The monitor the window is on; absent when the shell reports none.
  virtual std::expected<std::optional<Monitor>, std::string> current_monitor() = 0;
  virtual std::expected<void, std::string> set_position(int x, int y) = 0;
  virtual std::expected<void, std::string> set_size(int width, int height) = 0;
};

// One entry of the tray menu: an item with its id and text, or a separator (empty id and text).
struct TrayMenuEntry {
  std::string id;
  std::string text;
  bool separator = false;
};

// The tray icon to build: its id, tooltip, menu, and the handler of the menu's items, which
// receives the chosen item's id on the main thread. The image is the application's default
// window icon.
struct TrayConfig {
  std::string id;
  std::string tooltip;
  std::vector<TrayMenuEntry> menu;
  std::function<void(const std::string& item_id)> on_menu_event;
};

// Window events the program may act on.
enum class WindowEvent { close_requested };

class AppHandle {
 public:
  virtual ~AppHandle() = default;

  // Broadcasts an event to every window. `payload_json` is the payload's compact JSON text;
  // "null" for an event without payload.
  virtual std::expected<void, std::string> emit(const std::string& event,
                                                const std::string& payload_json) = 0;

  // The window with this label, or nullptr when there is none. The window lives as long as
  // the handle.
  virtual Window* window(const std::string& label) = 0;

  // Builds the tray icon and keeps it registered until the process exits. Failure: the
  // shell's message (a menu item, the menu or the icon could not be built).
  virtual std::expected<void, std::string> build_tray(TrayConfig config) = 0;

  // Changes the tooltip of the tray icon.
  virtual std::expected<void, std::string> set_tray_tooltip(const std::string& text) = 0;

  virtual GlobalShortcuts& global_shortcuts() = 0;
  virtual LaunchAtLogin& launch_at_login() = 0;

  // Opens a link or path with the desktop's default handler for it. Failure: the opener's
  // own message.
  virtual std::expected<void, std::string> open_url(const std::string& url) = 0;

  // Runs `task` on one of the task pool's threads for blocking work and returns at once.
  virtual void spawn_blocking(std::function<void()> task) = 0;

  // Runs `task` on the task pool after every task given here before it has finished, and
  // returns at once: tasks given this way run one at a time, in the order given.
  virtual void spawn_in_order(std::function<void()> task) = 0;

  // The shell's state registry.
  virtual StateRegistry& state() = 0;

  // Whether a page of some window listens to `event` now. A page's listeners end when it
  // stops listening, goes to another page (a reload too) or its window goes. Main thread.
  [[nodiscard]] virtual bool is_listened(const std::string& event) = 0;

  // Asks the event loop to exit with `code`. Never fails toward the caller.
  virtual void request_exit(int code) = 0;
};

}  // namespace glidemark::platform
