#include "app/recording_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/hotkey.h"
#include "app/main_window.h"
#include "app/testing/command_fixture.h"
#include "app/window_events.h"

namespace glidemark::app {
namespace {

using ::testing::ElementsAre;

class RecordingSessionTest : public testing::CommandTest {
 protected:
  RecordingSessionTest() { EXPECT_TRUE(register_hotkey(app_, "Alt+Space")); }

  // Closing the main window as the user does: the window manager asks, the program hides it.
  void close_main() {
    EXPECT_TRUE(on_window_event(*app_, kMainWindow, platform::WindowEvent::close_requested));
  }

  // Recording, recording mode and the arm, as the hotkey and the capture thread see them.
  std::vector<bool> seen() {
    return {state_->recording.get(), state_->runtime->recording_mode(),
            state_->runtime->is_armed()};
  }
};

TEST_F(RecordingSessionTest, AClosedWindowRecordsNothingAndTheShortcutArmsUntilItIsShown) {
  call("start_recording").json();
  ASSERT_THAT(seen(), ElementsAre(true, true, true));

  close_main();
  EXPECT_THAT(seen(), ElementsAre(false, false, false));
  // The shortcut works as with no session: it arms and shows the overlay.
  app_->clear();
  ASSERT_TRUE(app_->press_shortcut(platform::ShortcutState::pressed));
  EXPECT_THAT(app_->event_names(), ElementsAre("hud:armed"));
  EXPECT_TRUE(app_->recording_window("hud")->visible());
  ASSERT_TRUE(app_->press_shortcut(platform::ShortcutState::pressed));
  EXPECT_THAT(seen(), ElementsAre(false, false, false));

  // Shown again (the tray's "Open Glidemark"), the session records with its first stroke armed.
  show_main_window(*app_);
  EXPECT_THAT(seen(), ElementsAre(true, true, true));
  app_->clear();
  ASSERT_TRUE(app_->press_shortcut(platform::ShortcutState::pressed));
  EXPECT_TRUE(app_->event_names().empty());
}

TEST_F(RecordingSessionTest, TheArmASessionHadAtTheClosingIsWhatItGetsBack) {
  call("start_recording").json();
  state_->runtime->disarm();  // a stroke was recorded; the page has not armed the next
  close_main();
  show_main_window(*app_);
  EXPECT_THAT(seen(), ElementsAre(true, true, false));

  // Arming while hidden waits for the showing; so does a session opened while hidden.
  close_main();
  EXPECT_EQ(call("arm_recording").json(), "null");
  EXPECT_THAT(seen(), ElementsAre(false, false, false));
  show_main_window(*app_);
  EXPECT_THAT(seen(), ElementsAre(true, true, true));

  EXPECT_EQ(call("hide_main_window").json(), "null");
  call("start_recording").json();
  EXPECT_THAT(seen(), ElementsAre(false, false, false));
  show_main_window(*app_);
  EXPECT_THAT(seen(), ElementsAre(true, true, true));
}

TEST_F(RecordingSessionTest, ASessionEndedWhileHiddenLeavesTheShortcutsDrawingAlone) {
  const std::string session = call("start_recording").json();
  close_main();
  ASSERT_TRUE(app_->press_shortcut(platform::ShortcutState::pressed));
  app_->clear();
  EXPECT_EQ(call("stop_recording", R"({"session":)" + session + "}").json(), "null");
  EXPECT_TRUE(state_->runtime->is_armed());
  EXPECT_TRUE(app_->recording_window("hud")->visible());
  EXPECT_TRUE(app_->event_names().empty());

  show_main_window(*app_);
  EXPECT_FALSE(state_->recording.get());
  EXPECT_FALSE(state_->runtime->recording_mode());
  EXPECT_EQ(call("arm_recording").error(), "Not recording.");
}

}  // namespace
}  // namespace glidemark::app
