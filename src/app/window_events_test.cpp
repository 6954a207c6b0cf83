/*
 * Checks that only a close request of "main" is taken over and turned into a hide, even when
 * hiding fails.
 */
#include "app/window_events.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/testing/recording_app_handle.h"

namespace glidemark::app {
namespace {

using platform::WindowEvent;
using platform::testing::RecordingAppHandle;

TEST(WindowEvents, ClosingMainHidesItInsteadClosingTheOverlayIsLeftToTheShell) {
  RecordingAppHandle app;
  ASSERT_TRUE(app.recording_window("main")->show());
  EXPECT_TRUE(on_window_event(app, "main", WindowEvent::close_requested));
  EXPECT_FALSE(app.recording_window("main")->visible());

  app.clear();
  EXPECT_FALSE(on_window_event(app, "hud", WindowEvent::close_requested));
  // Labels are compared exactly, so "Main" is left to the shell.
  EXPECT_FALSE(on_window_event(app, "Main", WindowEvent::close_requested));
  // Events left to the shell make no calls on the handle.
  EXPECT_TRUE(app.calls().empty());
}

TEST(WindowEvents, AFailedHideStillPreventsTheClose) {
  RecordingAppHandle app;
  app.fail_calls("main.hide");
  EXPECT_TRUE(on_window_event(app, "main", WindowEvent::close_requested));
}

}  // namespace
}  // namespace glidemark::app
