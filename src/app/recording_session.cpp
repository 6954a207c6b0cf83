/*
 * Keeps the session's open flag, the window's visibility and the kept arm in one RecordingHold,
 * and applies them to the recording flag and the gesture runtime. Each function reads the hold,
 * acts on the runtime, then writes it back, which holds together only because they run one at a
 * time.
 */
#include "app/recording_session.h"

#include <memory>

namespace glidemark::app {
namespace {

void start_recording_now(AppState& state, bool arm) {
  state.recording.set(true);
  state.runtime->set_recording_mode(true);
  if (arm) state.runtime->arm();
}

void stop_recording_now(AppState& state) {
  state.runtime->disarm();
  state.runtime->set_recording_mode(false);
  state.recording.set(false);
}

}  // namespace

std::uint64_t open_recording_session(AppState& state) {
  // The update answers the number after the increment, so each open gets a fresh one.
  const std::uint64_t session = state.session.update([](std::uint64_t n) { return n + 1; });
  const RecordingHold hold = state.recording_hold.update([](RecordingHold h) {
    h.open = true;
    // A hidden window keeps the first stroke's arm for the showing; a shown one arms now and keeps
    // nothing.
    h.arm_kept = h.window_hidden;
    return h;
  });
  if (!hold.window_hidden) start_recording_now(state, true);
  return session;
}

void arm_recording_session(AppState& state) {
  const RecordingHold hold = state.recording_hold.get();
  if (!hold.open) return;
  if (hold.window_hidden) {
    state.recording_hold.update([](RecordingHold h) {
      h.arm_kept = true;
      return h;
    });
  } else {
    state.runtime->arm();
  }
}

bool close_recording_session(AppState& state) {
  RecordingHold hold = state.recording_hold.get();
  const bool hidden = hold.window_hidden;
  hold.open = false;
  hold.arm_kept = false;
  if (!hidden) stop_recording_now(state);
  state.recording_hold.set(hold);
  return !hidden;
}

void set_main_window_hidden(AppState& state, bool hidden) {
  const RecordingHold before = state.recording_hold.get();
  // A repeated note of the same visibility changes nothing, so start and stop never run twice in a
  // row.
  if (before.window_hidden == hidden) return;
  RecordingHold after = before;
  after.window_hidden = hidden;
  if (before.open && hidden) {
    // Taken before the disarm below, so showing restores exactly the arm the session had at
    // hiding.
    after.arm_kept = state.runtime->is_armed();
    stop_recording_now(state);
  } else if (before.open) {
    start_recording_now(state, before.arm_kept);
    after.arm_kept = false;
  }
  state.recording_hold.set(after);
}

void note_main_window_hidden(platform::AppHandle& app, bool hidden) {
  auto state = app.state().try_get<AppState>();
  if (!state) return;
  app.spawn_in_order([state, hidden] { set_main_window_hidden(*state, hidden); });
}

}  // namespace glidemark::app
