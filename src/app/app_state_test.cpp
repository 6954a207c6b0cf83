/*
 * Checks a fresh state's zero values, the session counter's update, that the capture services
 * share the state's handles and read the recording flag live, and that exit_app asks for status 0.
 */
#include "app/app_state.h"

#include <gtest/gtest.h>

#include "platform/testing/recording_app_handle.h"
#include "platform/testing/recording_cursor.h"
#include "platform/testing/recording_desktop_controls.h"
#include "platform/testing/recording_keyboard.h"

namespace glidemark::app {
namespace {

using platform::testing::RecordingAppHandle;

TEST(AppState, StartsWithNoSessionNoRecordingAndNoCaptureError) {
  const AppState state;
  EXPECT_EQ(state.session.get(), 0u);
  EXPECT_FALSE(state.recording.get());
  EXPECT_EQ(state.capture_error.get(), std::nullopt);
}

TEST(AppState, SessionsAdvanceInOneHold) {
  AppState state;
  const auto next = [&state] {
    // update returns the value it stores: from 0, the first call gives 1 and the second gives 2.
    return state.session.update([](std::uint64_t n) { return n + 1; });
  };
  EXPECT_EQ(next(), 1u);
  EXPECT_EQ(next(), 2u);
  EXPECT_EQ(state.session.get(), 2u);
}

TEST(AppState, TheCaptureServicesReadTheRecordingFlagAsItIsNow) {
  auto app = std::make_shared<RecordingAppHandle>();
  auto state = std::make_shared<AppState>();
  state->runtime = std::make_shared<capture::GestureRuntime>(capture::CaptureConfig{});
  state->overlay = std::make_shared<capture::HudOverlay>(
      app, std::make_shared<platform::testing::RecordingCursor>());
  platform::testing::RecordingKeyboard keyboard;
  platform::testing::RecordingDesktopControls desktop;
  const capture::CaptureServices services =
      capture_services(state, app, actions::ActionHost{.keyboard = keyboard, .desktop = desktop});
  EXPECT_EQ(services.runtime, state->runtime);
  EXPECT_EQ(services.overlay, state->overlay);
  EXPECT_FALSE(services.recording());
  state->recording.set(true);
  EXPECT_TRUE(services.recording());
}

TEST(ExitApp, AsksTheEventLoopToExitWithStatusZero) {
  RecordingAppHandle app;
  exit_app(app);
  // The fake handle logs each request as text, so one "exit 0" entry means exactly one request,
  // with status 0.
  EXPECT_EQ(app.calls(), (std::vector<std::string>{"exit 0"}));
}

}  // namespace
}  // namespace glidemark::app
