// `AppState`: the one application state of the process, built and registered by setup and
// reached by every command handler, the tray and hotkey callbacks and the capture thread. It
// holds the shared handles (the database, the gesture runtime and the overlay control, each
// with its own locks) and five small values, each behind a lock of its own: the recording
// session counter, why capture failed to start, why the hotkey is not active, whether the
// main window records, and its session beside the window's visibility. Nothing replaces it
// once registered; it lives until the process exits.
//
// Thread-safety: every field may be used from any thread; each access takes the one lock of
// its field, so no code holds two of them at once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/locked.h"
#include "capture/capture_loop.h"
#include "capture/gesture_runtime.h"
#include "capture/hud_overlay.h"
#include "platform/app_handle.h"
#include "store/database.h"

namespace glidemark::app {

// The main window's recording session beside the window's visibility: the main window records
// only while a session is open and the window is shown (recording_session.h).
struct RecordingHold {
  bool open = false;           // between start_recording and stop_recording
  bool window_hidden = false;  // closed by the user, or started at login
  bool arm_kept = false;       // the session's arm while hidden, given back at the showing
};

struct AppState {
  std::shared_ptr<store::Database> db;
  std::shared_ptr<capture::GestureRuntime> runtime;
  // The overlay window's control, shared with the capture thread and the hotkey: it owns the
  // process's one `cursor_hidden` flag.
  std::shared_ptr<capture::HudOverlay> overlay;
  // Recording sessions started so far (advanced by start_recording); 0 at start.
  Locked<std::uint64_t> session{0};
  // Why trackpad capture failed to start; absent while capture runs. Written only at start-up.
  Locked<std::optional<std::string>> capture_error;
  // Why the shortcut of the settings is not active, as a sentence for the user; absent while it
  // is registered. Written by every registration of the hotkey (start-up and save_settings).
  Locked<std::optional<std::string>> hotkey_error;
  // True while the main window records: a session is open and the window is shown. The
  // capture thread and the hotkey read it; recording_session.h writes it.
  Locked<bool> recording{false};
  // The session and the window's visibility; changed only on the command lane.
  Locked<RecordingHold> recording_hold;
};

// What the capture thread needs of the state: its handles, and a reading of `recording`.
// The services keep `state` alive.
[[nodiscard]] capture::CaptureServices capture_services(const std::shared_ptr<AppState>& state,
                                                        std::shared_ptr<platform::AppHandle> app,
                                                        actions::ActionHost action_host);

// The registered state. Registration happens in setup, before any callback can run; a caller
// that finds none (a fault of the program) ends the process with a line naming `who`.
[[nodiscard]] std::shared_ptr<AppState> required_state(platform::AppHandle& app, const char* who);

// Asks the event loop to exit with status 0. Never fails toward the caller.
void exit_app(platform::AppHandle& app);

}  // namespace glidemark::app
