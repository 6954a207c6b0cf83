// The settings and pause commands. save_settings stores the record, then applies it to the
// running program (capture configuration, launch at login, hotkey) and emits
// "settings:changed" with the saved record; set_paused emits "status:changed". Run by the
// dispatcher's lane; the hotkey is registered on the main thread through the application handle.
#pragma once

#include <memory>

#include "app/app_state.h"
#include "app/commands/answer.h"
#include "recognizer/settings.h"

namespace glidemark::app::commands {

inline constexpr const char* kSettingsChanged = "settings:changed";
inline constexpr const char* kStatusChanged = "status:changed";

// The stored settings (the defaults until the first save).
[[nodiscard]] Answer get_settings(AppState& state);

// Stores `settings` and answers it. In order, each step only when the ones before succeeded:
// switch launch at login when the flag changed (a refusal is the answer, "Couldn't turn on
// opening at login: " and why; nothing stored); store (a store failure is the answer, nothing
// applied); replace the capture configuration, keeping the paused flag; register the hotkey
// when its text changed or the shortcut is not active (a window manager may have freed it since
// the registration failed), keeping why it is not active in the state's hotkey_error and emitting
// "status:changed" when that changed (a failure is the answer: the settings stay stored and
// applied, no "settings:changed"); emit "settings:changed".
[[nodiscard]] Answer save_settings(const std::shared_ptr<platform::AppHandle>& app,
                                   AppState& state, const recognizer::Settings& settings);

// Pauses or resumes gestures (pausing also drops a pending arm and takes the overlay down,
// gesture_pause.h) and emits "status:changed", also when the flag had that value already, and
// sets the tray's tooltip to match, as the tray's own item does.
[[nodiscard]] Answer set_paused(platform::AppHandle& app, AppState& state, bool paused);

}  // namespace glidemark::app::commands
