#include "app/commands/settings.h"

#include <utility>

#include "app/gesture_pause.h"
#include "app/hotkey.h"
#include "app/tray_menu.h"
#include "capture/capture_config.h"
#include "store/app_state.h"
#include "store/settings_store.h"

namespace glidemark::app::commands {

Answer get_settings(AppState& state) {
  return reply_text(recognizer::write_settings(store::load_settings(*state.db)));
}

Answer save_settings(const std::shared_ptr<platform::AppHandle>& app, AppState& state,
                     const recognizer::Settings& settings) {
  const recognizer::Settings previous = store::load_settings(*state.db);
  auto text = recognizer::write_settings(settings);
  if (!text) return reply_error(std::move(text.error()));

  // The entry comes first: a switch the desktop refused is not stored as on.
  if (settings.launch_at_login != previous.launch_at_login) {
    platform::LaunchAtLogin& login = app->launch_at_login();
    if (auto switched = settings.launch_at_login ? login.enable() : login.disable(); !switched) {
      return reply_error((settings.launch_at_login ? "Couldn't turn on opening at login: "
                                                   : "Couldn't turn off opening at login: ") +
                         switched.error() + ".");
    }
  }

  if (auto stored = store::put_app_state(*state.db, store::kSettingsKey, *text); !stored) {
    return reply_error(std::move(stored.error()));
  }

  capture::CaptureConfig config = capture::capture_config_from_settings(settings);
  config.paused = state.runtime->is_paused();
  state.runtime->set_config(config);

  // A shortcut that is not active (its registration failed, or its text did not parse) is
  // tried again even with the same text: the window manager may have let it go since.
  if (settings.hotkey != previous.hotkey || state.hotkey_error.get()) {
    if (auto registered = apply_hotkey(app, state, settings.hotkey); !registered) {
      return reply_error(std::move(registered.error()));
    }
  }

  emit_event(*app, kSettingsChanged, *text);
  return std::move(*text);
}

Answer set_paused(platform::AppHandle& app, AppState& state, bool paused) {
  set_gestures_paused(app, state, paused);
  emit_event(app, kStatusChanged);
  show_pause_in_tray(app, paused);
  return reply_null();
}

}  // namespace glidemark::app::commands
