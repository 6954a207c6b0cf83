/*
 * Assembles the running program from its host. desktop_host gathers the X11 pointer and keyboard,
 * the desktop controls, the capture starter and standard error. setup_with uses them to open the
 * store, build and register the state, start capture, register the hotkey and tray, and choose the
 * main window's visibility. The capture report holds only weak references, so a touchpad change
 * after the state or app is gone does nothing. Store and tray errors end setup; capture and hotkey
 * failures are only reported.
 */
#include "app/setup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/app_state.h"
#include "app/commands/settings.h"
#include "app/hotkey.h"
#include "app/main_window.h"
#include "app/tray_menu.h"
#include "capture/capture_config.h"
#include "capture/gesture_runtime.h"
#include "capture/hud_overlay.h"
#include "capture/start_capture.h"
#include "platform/linux_desktop_controls.h"
#include "platform/linux_privacy.h"
#include "platform/x11_cursor.h"
#include "platform/x11_keyboard.h"
#include "platform/xdg_dirs.h"
#include "store/settings_store.h"

namespace glidemark::app {
namespace {

constexpr const char* kAppIdentifier = "com.glidemark.app";
constexpr const char* kAutostartArgument = "--autostart";

// Without XFixes 4 the pointer cannot be hidden; the overlay then simply leaves it visible.
class VisibleCursor final : public platform::Cursor {
 public:
  void hide() override {}
  void show() override {}
};

std::shared_ptr<platform::Cursor> desktop_cursor() {
  auto cursor = platform::open_x11_cursor();
  // Without an X11 cursor, fall back to one whose hide and show do nothing, so the overlay still
  // has a pointer to call.
  if (!cursor) return std::make_shared<VisibleCursor>();
  return std::shared_ptr<platform::Cursor>(std::move(*cursor));
}

std::string multitouch_library() {
  const char* named = std::getenv(kMultitouchLibraryVariable);
  // An unset or empty variable both fall back to the bundled library; only a non-empty value
  // overrides it.
  return named != nullptr && named[0] != '\0' ? named : capture::multitouch_library_path();
}

void log_capture_start(const std::shared_ptr<AppState>& state, const SetupHost& host,
                       const std::shared_ptr<platform::AppHandle>& app) {
  // The report outlives setup (touchpads come and go later) but not the state or the app.
  auto report = [weak_state = std::weak_ptr<AppState>(state),
                 weak_app = std::weak_ptr<platform::AppHandle>(app),
                 diagnostic = host.diagnostic](const capture::Result<std::string>& outcome,
                                               bool at_start) {
    // With the state gone the outcome is neither written nor kept, and no event is emitted.
    const auto shared_state = weak_state.lock();
    if (!shared_state) return;
    if (outcome) {
      diagnostic("[glidemark] capture ready: " + *outcome);
      shared_state->capture_error.set(std::nullopt);
    } else {
      diagnostic("[glidemark] capture unavailable: " + outcome.error());
      shared_state->capture_error.set(outcome.error());
    }
    // The first report arrives during setup, before any page listens, so only later changes emit
    // status:changed.
    if (at_start) return;
    if (const auto shared_app = weak_app.lock()) {
      (void)shared_app->emit(commands::kStatusChanged, "null");
    }
  };
  host.start_capture(
      capture_services(state, app,
                       actions::ActionHost{.keyboard = host.keyboard, .desktop = host.desktop}),
      std::move(report));
}

void log_hotkey_registration(const std::shared_ptr<platform::AppHandle>& app, AppState& state,
                             const std::string& hotkey, const SetupHost& host) {
  // The result of apply_hotkey decides which line is written; a failure is logged and setup goes
  // on.
  auto registered = apply_hotkey(app, state, hotkey);
  host.diagnostic(registered ? "[glidemark] hotkey: " + hotkey
                             : "[glidemark] hotkey failed: " + registered.error());
}

}  // namespace

std::optional<std::filesystem::path> app_data_directory() {
  auto data_home = platform::xdg_data_home();
  // An empty data home yields no folder, and the store then opens in the current directory.
  if (data_home.empty()) return std::nullopt;
  return data_home / kAppIdentifier;
}

bool started_at_login(const std::vector<std::string>& args) {
  // Whole-element match, so an argument with a suffix or different case does not count.
  return std::ranges::find(args, kAutostartArgument) != args.end();
}

SetupHost desktop_host() {
  // The keyboard serves every action thread, which may outlive any scope: it lives as long as
  // the process.
  static platform::X11Keyboard keyboard;
  // Static too, and built on the static keyboard, so both outlive every action thread.
  static platform::LinuxDesktopControls desktop(keyboard);
  return {
      .data_dir = app_data_directory(),
      .cursor = desktop_cursor(),
      .keyboard = keyboard,
      .desktop = desktop,
      .start_capture =
          [library = multitouch_library()](capture::CaptureServices services,
                                           capture::CaptureReport report) {
            // The result of start_capture is dropped; its outcome reaches the report instead.
            platform::LinuxPrivacy privacy;
            (void)capture::start_capture(std::move(services), privacy, library, std::move(report));
          },
      .diagnostic =
          [](const std::string& line) {
            // A line that cannot be written is lost; start-up goes on.
            std::fprintf(stderr, "%s\n", line.c_str());
          },
  };
}

std::expected<void, std::string> setup_with(const std::shared_ptr<platform::AppHandle>& app,
                                            const std::vector<std::string>& args,
                                            const SetupHost& host) {
  // A tray-only program needs no activation policy on Linux: there is no dock icon to avoid.
  auto db = store::open_database(host.data_dir);
  // Fails before the state is built or registered, so nothing has started yet.
  if (!db) return std::unexpected(std::move(db.error()));
  const auto settings = store::load_settings(**db);

  auto state = std::make_shared<AppState>();
  state->db = std::move(*db);
  state->runtime =
      std::make_shared<capture::GestureRuntime>(capture::capture_config_from_settings(settings));
  state->overlay = std::make_shared<capture::HudOverlay>(app, host.cursor);
  // A second registration is refused; setup then stops before capture or the hotkey start.
  if (!app->state().manage(state)) {
    return std::unexpected(std::string("the application state was registered before setup"));
  }

  log_capture_start(state, host, app);
  log_hotkey_registration(app, *state, settings.hotkey, host);
  // A tray failure ends setup with capture already started and the hotkey registered.
  if (auto tray = build_tray(app); !tray) return std::unexpected(std::move(tray.error()));

  // At login the window is hidden through hide_main_window, which also tells the recording
  // session; otherwise it is only shown and focused.
  if (started_at_login(args)) {
    hide_main_window(*app);
  } else if (auto* main = app->window(kMainWindow)) {
    (void)main->show();
    (void)main->focus();
  }
  return {};
}

std::expected<void, std::string> setup(const std::shared_ptr<platform::AppHandle>& app,
                                       const std::vector<std::string>& args) {
  return setup_with(app, args, desktop_host());
}

}  // namespace glidemark::app
