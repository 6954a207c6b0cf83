// `setup`: the start-up of the program, run by the shell once on the main thread after it has
// created the (hidden) windows "main" and "hud" and before any command or callback can run.
// In order: opens the store "glidemark.db" in the application data folder and migrates it,
// loads the settings, builds the gesture runtime (never paused at start), builds and registers
// the application state, starts trackpad capture, registers the hotkey of the settings, builds
// the tray, then shows and focuses "main" unless an argument is exactly "--autostart" (then
// "main" is hidden).
//
// It writes four kinds of line on standard error, and no others:
//   "[glidemark] capture ready: N multitouch device(s)" or
//   "[glidemark] capture unavailable: <why>" (the text is also kept as the state's
//   capture_error), and "[glidemark] hotkey: <text>" or "[glidemark] hotkey failed: <why>"
//   (why the shortcut is not active is also kept, for the user, as the state's hotkey_error).
// Neither capture nor the hotkey stops start-up. A store that cannot be opened or migrated,
// or a tray that cannot be built, fails setup with that error text. When touchpads appear or
// go later, capture writes the same line for its new outcome, sets or clears capture_error to
// match and emits "status:changed", on the framework's thread.
//
// The multitouch framework is the program's own build beside the executable, unless the
// environment variable GLIDEMARK_MULTITOUCH_LIBRARY names another build of it: end-to-end
// tests start the real program with the scripted build this way, since they have no touchpad.
#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "capture/capture_loop.h"
#include "capture/multitouch_loader.h"
#include "capture/start_capture.h"
#include "platform/app_handle.h"
#include "platform/cursor.h"
#include "platform/desktop_controls.h"
#include "platform/keyboard.h"

namespace glidemark::app {

// The environment variable that names the multitouch framework to load instead of ours.
inline constexpr const char* kMultitouchLibraryVariable = "GLIDEMARK_MULTITOUCH_LIBRARY";

// The start-up of the program on this desktop: `setup_with` and `desktop_host()`.
[[nodiscard]] std::expected<void, std::string> setup(
    const std::shared_ptr<platform::AppHandle>& app, const std::vector<std::string>& args);

// What start-up takes from the host system.
struct SetupHost {
  // The folder of the store; absent: the current directory.
  std::optional<std::filesystem::path> data_dir;
  // The pointer the overlay hides while a drawing is armed.
  std::shared_ptr<platform::Cursor> cursor;
  // Where the actions' key chords go. Must outlive every action thread (the process).
  platform::Keyboard& keyboard;
  // Where the built-in desktop controls go. Must outlive every action thread (the process).
  platform::DesktopControls& desktop;
  // Starts capture with the given services, telling the report its outcome ("N multitouch
  // device(s)" or the error) before it returns, and each later change of it.
  std::function<void(capture::CaptureServices, capture::CaptureReport)> start_capture;
  // Writes one diagnostic line (given without its line feed).
  std::function<void(const std::string& line)> diagnostic;
};

// The host of the running program: the data folder of `app_data_directory`, the X11 pointer
// (one that stays visible when the display offers no XFixes 4), the X11 keyboard and the
// desktop's own controls, the process's capture start (which asks the Linux privacy probes
// why no touchpad was found) with the framework described above, and standard error.
[[nodiscard]] SetupHost desktop_host();

// $XDG_DATA_HOME/com.glidemark.app (~/.local/share/com.glidemark.app when XDG_DATA_HOME is
// unset or relative); absent when neither it nor HOME is set.
[[nodiscard]] std::optional<std::filesystem::path> app_data_directory();

// True when one of `args` (the program path included) is exactly "--autostart": same case,
// nothing appended.
[[nodiscard]] bool started_at_login(const std::vector<std::string>& args);

// The start-up steps with the given host.
[[nodiscard]] std::expected<void, std::string> setup_with(
    const std::shared_ptr<platform::AppHandle>& app, const std::vector<std::string>& args,
    const SetupHost& host);

}  // namespace glidemark::app
