#include "capture/hud_overlay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/recording_app_handle.h"
#include "platform/testing/recording_cursor.h"

namespace glidemark::capture {
namespace {

using platform::testing::RecordingAppHandle;
using platform::testing::RecordingCursor;
using Calls = std::vector<std::string>;

class HudOverlayTest : public ::testing::Test {
 protected:
  std::shared_ptr<RecordingAppHandle> app_ = std::make_shared<RecordingAppHandle>();
  std::shared_ptr<RecordingCursor> cursor_ = std::make_shared<RecordingCursor>();
  HudOverlay overlay_{app_, cursor_};

  bool hud_visible() { return app_->recording_window("hud")->visible(); }
};

TEST_F(HudOverlayTest, ShowCoversTheMonitorAndHidesTheCursorOnce) {
  app_->set_monitor(platform::Monitor{100, 50, 2560, 1440});
  overlay_.show_hud();
  EXPECT_TRUE(hud_visible());
  overlay_.show_hud();
  overlay_.hide_hud();
  EXPECT_FALSE(hud_visible());
  EXPECT_EQ(cursor_->calls(), (Calls{"hide", "show"}));
  const Calls shown = {"hud.set_ignore_cursor_events true", "hud.current_monitor",
                       "hud.set_position 100 50", "hud.set_size 2560 1440", "hud.show"};
  Calls expected = shown;
  expected.insert(expected.end(), shown.begin(), shown.end());
  expected.push_back("hud.hide");
  EXPECT_EQ(app_->calls(), expected);
}

TEST_F(HudOverlayTest, HideWithoutShowLeavesTheCursorAlone) {
  overlay_.hide_hud();
  EXPECT_TRUE(cursor_->calls().empty());
  EXPECT_EQ(app_->calls(), (Calls{"hud.hide"}));
}

TEST_F(HudOverlayTest, WithoutAWindowShowDoesNothingAndHideStillGivesTheCursorBack) {
  overlay_.show_hud();
  app_->remove_window("hud");
  app_->clear();
  overlay_.show_hud();
  EXPECT_TRUE(app_->calls().empty());
  EXPECT_EQ(cursor_->calls(), (Calls{"hide"}));
  overlay_.hide_hud();
  EXPECT_EQ(cursor_->calls(), (Calls{"hide", "show"}));

  HudOverlay windowless{app_, std::make_shared<RecordingCursor>()};
  windowless.show_hud();
  windowless.hide_hud();
  EXPECT_TRUE(app_->calls().empty());
}

TEST_F(HudOverlayTest, WithoutAMonitorTheWindowStaysWhereItIs) {
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "monitor query fails" : "no monitor reported");
    app_->clear();
    if (fails) {
      app_->fail_calls("hud.current_monitor");
    } else {
      app_->set_monitor(std::nullopt);
    }
    overlay_.show_hud();
    EXPECT_EQ(app_->calls(),
              (Calls{"hud.set_ignore_cursor_events true", "hud.current_monitor", "hud.show"}));
    EXPECT_TRUE(hud_visible());
    overlay_.hide_hud();
  }
}

TEST_F(HudOverlayTest, WindowErrorsDoNotStopTheRest) {
  app_->fail_calls("hud.set_");
  overlay_.show_hud();
  EXPECT_TRUE(hud_visible());
  EXPECT_EQ(cursor_->calls(), (Calls{"hide"}));
}

TEST_F(HudOverlayTest, AutoHideWaitsLongerAfterAMiss) {
  for (const bool matched : {true, false}) {
    SCOPED_TRACE(matched ? "matched" : "missed");
    overlay_.show_hud();
    std::vector<std::chrono::milliseconds> waits;
    overlay_.hud_auto_hide(matched, [&](std::chrono::milliseconds wait) {
      EXPECT_TRUE(hud_visible());  // still up while it waits
      waits.push_back(wait);
    });
    EXPECT_EQ(waits, (std::vector{matched ? std::chrono::milliseconds(700)
                                          : std::chrono::milliseconds(1100)}));
    EXPECT_FALSE(hud_visible());
  }
  EXPECT_EQ(cursor_->calls(), (Calls{"hide", "show", "hide", "show"}));
}

// Shows and hides racing on several threads never leave the cursor's calls out of step with
// the flag: they alternate, and the last hide gives the cursor back.
TEST_F(HudOverlayTest, ConcurrentShowsAndHidesStayPaired) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([this, t] {
      for (int i = 0; i < 200; ++i) {
        if ((i + t) % 2 == 0) {
          overlay_.show_hud();
        } else {
          overlay_.hide_hud();
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  overlay_.hide_hud();
  const Calls calls = cursor_->calls();
  ASSERT_FALSE(calls.empty());
  for (std::size_t i = 0; i < calls.size(); ++i) {
    ASSERT_EQ(calls[i], i % 2 == 0 ? "hide" : "show") << "at call " << i;
  }
  EXPECT_EQ(calls.back(), "show");
  EXPECT_FALSE(hud_visible());
}

}  // namespace
}  // namespace glidemark::capture
