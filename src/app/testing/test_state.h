// The application state the tray and hotkey tests start from: a fresh gesture runtime (not
// paused, not armed) and the overlay on a recording cursor, registered in the recording handle.
#pragma once

#include <memory>

#include "app/app_state.h"
#include "platform/testing/recording_app_handle.h"
#include "platform/testing/recording_cursor.h"

namespace glidemark::app::testing {

// Null when `app` has an application state already. The overlay hides and shows `cursor`.
inline std::shared_ptr<AppState> register_test_state(
    const std::shared_ptr<platform::testing::RecordingAppHandle>& app,
    std::shared_ptr<platform::testing::RecordingCursor> cursor =
        std::make_shared<platform::testing::RecordingCursor>()) {
  auto state = std::make_shared<AppState>();
  state->runtime = std::make_shared<capture::GestureRuntime>(capture::CaptureConfig{});
  state->overlay = std::make_shared<capture::HudOverlay>(app, std::move(cursor));
  return app->state().manage(state) ? state : nullptr;
}

}  // namespace glidemark::app::testing
