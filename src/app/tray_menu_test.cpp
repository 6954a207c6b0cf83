/*
 * Tray tests against a recording handle. The application state comes from register_test_state on a
 * cursor the tests keep, and the tray is built in SetUp. Clicks then go through the handler the
 * build installed. The checks read the handle's call log, the runtime's pause and arm state, and
 * the cursor's calls.
 */
#include "app/tray_menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/app_state.h"
#include "app/testing/test_state.h"
#include "platform/testing/recording_app_handle.h"

namespace glidemark::app {
namespace {

using platform::testing::RecordingAppHandle;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TrayMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The overlay shares `cursor_`, so the tests can read what the overlay does to the cursor.
    state_ = testing::register_test_state(app_, cursor_);
    ASSERT_NE(state_, nullptr);
    // Building the tray installs the handler that click_tray_item calls.
    ASSERT_TRUE(build_tray(app_));
  }

  std::shared_ptr<RecordingAppHandle> app_ = std::make_shared<RecordingAppHandle>();
  std::shared_ptr<platform::testing::RecordingCursor> cursor_ =
      std::make_shared<platform::testing::RecordingCursor>();
  std::shared_ptr<AppState> state_;
};

TEST_F(TrayMenuTest, BuildsTheIconWithItsMenuInOrder) {
  EXPECT_THAT(app_->calls(),
              ElementsAre("tray.build tray Glidemark", "tray.item open Open Glidemark",
                          "tray.item pause Pause gestures", "tray.separator",
                          "tray.item quit Quit Glidemark"));
}

TEST_F(TrayMenuTest, PauseTwicePausesThenResumesAndTheTooltipFollows) {
  // Clearing drops the build calls, so only the click's own calls are compared.
  app_->clear();
  ASSERT_TRUE(app_->click_tray_item("pause"));
  EXPECT_TRUE(state_->runtime->is_paused());
  // A pause takes the overlay down, shown or not.
  EXPECT_THAT(app_->calls(),
              ElementsAre("emit hud:cancel", "hud.hide", "emit status:changed",
                          "tray.tooltip Glidemark \xE2\x80\x94 paused"));
  EXPECT_EQ(app_->events().back().payload_json, "null");

  app_->clear();
  ASSERT_TRUE(app_->click_tray_item("pause"));
  EXPECT_FALSE(state_->runtime->is_paused());
  EXPECT_THAT(app_->calls(), ElementsAre("emit status:changed", "tray.tooltip Glidemark"));
}

TEST_F(TrayMenuTest, PauseTogglesFromTheActualStateAfterThePagePaused) {
  // A pause set directly on the runtime, as a page would set it; the click resumes from it.
  state_->runtime->set_paused(true);
  app_->clear();
  ASSERT_TRUE(app_->click_tray_item("pause"));
  EXPECT_FALSE(state_->runtime->is_paused());
  EXPECT_THAT(app_->calls(), ElementsAre("emit status:changed", "tray.tooltip Glidemark"));
}

TEST_F(TrayMenuTest, PausingClearsAPendingArmAndTakesItsOverlayDown) {
  state_->runtime->arm();
  state_->overlay->show_hud();
  ASSERT_TRUE(app_->click_tray_item("pause"));
  EXPECT_FALSE(state_->runtime->is_armed());
  EXPECT_FALSE(app_->recording_window("hud")->visible());
  // Showing the HUD hid the cursor, and the pause that took the HUD down showed it again.
  EXPECT_THAT(cursor_->calls(), ElementsAre("hide", "show"));
}

TEST_F(TrayMenuTest, AFailedEventOrTooltipDoesNotUndoThePause) {
  // Both the event and the tooltip fail, yet the pause holds, because their errors are ignored.
  app_->fail_calls("emit");
  app_->fail_calls("tray.tooltip");
  ASSERT_TRUE(app_->click_tray_item("pause"));
  EXPECT_TRUE(state_->runtime->is_paused());
}

TEST_F(TrayMenuTest, OpenShowsRestoresAndFocusesMainQuitExitsWithZero) {
  app_->clear();
  ASSERT_TRUE(app_->click_tray_item("open"));
  // "open" shows, un-minimizes and focuses main, in that order.
  EXPECT_THAT(app_->calls(), ElementsAre("main.show", "main.unminimize", "main.focus"));
  EXPECT_TRUE(app_->recording_window("main")->visible());

  app_->clear();
  ASSERT_TRUE(app_->click_tray_item("quit"));
  EXPECT_THAT(app_->calls(), ElementsAre("exit 0"));
}

TEST_F(TrayMenuTest, OtherIdsDoNothing) {
  app_->clear();
  // Ids are compared exactly: case, a trailing space and the separator's name all miss.
  for (const char* id : {"", "Pause", "pause ", "Quit", "separator"}) {
    ASSERT_TRUE(app_->click_tray_item(id));
  }
  EXPECT_THAT(app_->calls(), IsEmpty());
  EXPECT_FALSE(state_->runtime->is_paused());
}

TEST(TrayMenu, AFailedBuildIsTheShellsMessage) {
  auto app = std::make_shared<RecordingAppHandle>();
  // Failing a single item call fails the whole build, and that call's message becomes build_tray's
  // error.
  app->fail_calls("tray.item pause");
  auto built = build_tray(app);
  ASSERT_FALSE(built);
  EXPECT_EQ(built.error(), "recording handle: tray.item pause Pause gestures failed");
}

}  // namespace
}  // namespace glidemark::app
