// The main window's recording session (the gesture editor's draw step, Studio, the onboarding
// practice) together with the window's visibility: a window the user closed records nothing.
// While a session is open and the window is shown, `recording` is true, the gesture runtime is
// in recording mode and each stroke is armed for the page. Hiding the window ends that (the
// session's arm is kept aside), so the shortcut arms the overlay again and the capture thread
// waits without a timer; showing it brings the recording and the kept arm back.
//
// The fields are set in the order recording, recording mode, arm, and cleared in the order
// arm, recording mode, recording, so the capture thread never sees a recording arm while
// `recording` is still false. Every function here but `note_main_window_hidden` runs on the
// command lane (the dispatcher's tasks in order, or setup before any command), one at a time,
// so the session and the visibility never change under each other.
#pragma once

#include <cstdint>

#include "app/app_state.h"
#include "platform/app_handle.h"

namespace glidemark::app {

// Opens a new session with its first stroke armed (armed once the window is shown, when it is
// hidden) and answers its number.
std::uint64_t open_recording_session(AppState& state);

// Arms a further stroke of the open session (kept for the window's showing while it is
// hidden). Changes nothing when no session is open.
void arm_recording_session(AppState& state);

// Ends the session. With the window shown it disarms (also an arm of the hotkey) and answers
// true; with the window hidden the runtime's arm is the shortcut's, left alone: false.
bool close_recording_session(AppState& state);

// The main window was hidden (`hidden` true) or shown.
void set_main_window_hidden(AppState& state, bool hidden);

// Queues `set_main_window_hidden` on the command lane, when the application state is
// registered. Any thread.
void note_main_window_hidden(platform::AppHandle& app, bool hidden);

}  // namespace glidemark::app
