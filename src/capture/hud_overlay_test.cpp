#include "capture/hud_overlay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/forwarding_app_handle.h"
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

// After a match: the result stays up while the action is checked, and the page is told what
// came of it. Time is driven: the outcome arrives `at` after the result, and the overlay's wait
// answers it only when that is within the time it waits.
TEST_F(HudOverlayTest, TheResultWaitsForItsActionsOutcomeUpToTheBound) {
  using std::chrono::milliseconds;
  using platform::testing::EmittedEvent;
  const actions::ActionOutcome done = "Opened https://example.com";
  const actions::ActionOutcome failed = std::unexpected("Couldn't open it: no handler.");
  const EmittedEvent told_done{"hud:action-done", "null"};
  const EmittedEvent told_failed{"hud:action-failed", R"("Couldn't open it: no handler.")"};
  const EmittedEvent told_started{"hud:action-started", "null"};
  struct Case {
    const char* name;
    std::optional<actions::ActionOutcome> outcome;  // none: the action never answers
    milliseconds at;
    std::vector<EmittedEvent> events;
    milliseconds up;  // how long the overlay stays up after the result
  };
  const Case cases[] = {
      {"done at once", done, milliseconds(2), {told_done}, milliseconds(702)},
      {"failed at once", failed, milliseconds(2), {told_failed}, milliseconds(4002)},
      {"failed after 1.5 s", failed, milliseconds(1500), {told_failed}, milliseconds(5500)},
      {"done after 1.5 s", done, milliseconds(1500), {told_done}, milliseconds(2200)},
      {"failed just within the bound", failed, milliseconds(3000), {told_failed}, milliseconds(7000)},
      {"failed after the bound", failed, milliseconds(3001), {told_started}, milliseconds(4100)},
      {"done after the bound", done, milliseconds(4500), {told_started}, milliseconds(4100)},
      {"no outcome", std::nullopt, milliseconds(0), {told_started}, milliseconds(4100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app_->clear();
    overlay_.show_hud();
    milliseconds now{0};
    std::optional<milliseconds> hidden_at;
    overlay_.hud_auto_hide_after_action(
        [&](milliseconds wait) -> std::optional<actions::ActionOutcome> {
          EXPECT_TRUE(app_->events().empty());  // nothing is told before the outcome
          if (c.outcome && c.at <= wait) {
            now += c.at;
            return c.outcome;
          }
          now += wait;
          return std::nullopt;
        },
        [&](milliseconds wait) {
          EXPECT_TRUE(hud_visible());  // the outcome stays up while it is read
          now += wait;
        });
    if (!hud_visible()) hidden_at = now;
    EXPECT_EQ(app_->events(), c.events);
    EXPECT_EQ(hidden_at, c.up);
  }
}

// Whoever shows or hides the overlay while a result waits for its action owns it from then on:
// the outcome is not told to a page that shows another drawing or none, and the overlay is
// left as they left it.
TEST_F(HudOverlayTest, AnOverlayShownOrHiddenMeanwhileIsLeftToWhoeverDidIt) {
  using std::chrono::milliseconds;
  const actions::ActionOutcome failed = std::unexpected("The command failed.");
  struct Case {
    const char* name;
    bool while_waiting;  // during the wait for the outcome, else while the outcome is up
    bool shown;          // shown again (a new arm), else hidden (cancelled)
    std::vector<platform::testing::EmittedEvent> events;
    bool visible;
  };
  const Case cases[] = {
      {"armed again before the outcome", true, true, {}, true},
      {"cancelled before the outcome", true, false, {}, false},
      {"armed again while the reason is up", false, true,
       {{"hud:action-failed", R"("The command failed.")"}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app_->clear();
    overlay_.show_hud();
    auto meanwhile = [&] { c.shown ? overlay_.show_hud() : overlay_.hide_hud(); };
    int sleeps = 0;
    overlay_.hud_auto_hide_after_action(
        [&](milliseconds) -> std::optional<actions::ActionOutcome> {
          if (c.while_waiting) meanwhile();
          return failed;
        },
        [&](milliseconds) {
          ++sleeps;
          if (!c.while_waiting) meanwhile();
        });
    EXPECT_EQ(app_->events(), c.events);
    EXPECT_EQ(sleeps, c.while_waiting ? 0 : 1);
    EXPECT_EQ(hud_visible(), c.visible);
    overlay_.hide_hud();
  }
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

// A shell that answers the overlay's calls as the real one does from another thread: on its
// main loop, so a call waits while the main thread is busy. Call number `busy_at` (the window
// look-up counts) waits for `main_thread_work` to run to its end on a thread of its own.
class MainLoopShell final : public platform::testing::ForwardingAppHandle, public platform::Window {
 public:
  int busy_at = -1;
  std::function<void()> main_thread_work;

  std::expected<void, std::string> emit(const std::string&, const std::string&) override {
    return {};
  }
  platform::Window* window(const std::string& label) override {
    (void)call();
    return label == kHudWindow ? this : nullptr;
  }
  std::expected<void, std::string> show() override { return call(); }
  std::expected<void, std::string> hide() override { return call(); }
  std::expected<void, std::string> focus() override { return call(); }
  std::expected<void, std::string> unminimize() override { return call(); }
  std::expected<void, std::string> set_ignore_cursor_events(bool) override { return call(); }
  std::expected<std::optional<platform::Monitor>, std::string> current_monitor() override {
    (void)call();
    return std::optional<platform::Monitor>{platform::Monitor{0, 0, 1920, 1080}};
  }
  std::expected<void, std::string> set_position(int, int) override { return call(); }
  std::expected<void, std::string> set_size(int, int) override { return call(); }

 private:
  std::expected<void, std::string> call() {
    if (calls_++ == busy_at) main_thread_work();
    return {};
  }

  std::atomic<int> calls_ = 0;
};

// The capture thread shows the overlay while the main thread takes it down (the hotkey's
// second press): no call of the one into the shell may wait for the other. Each of the six
// shell calls of `show_hud` is tried as the moment the main thread's `hide_hud` runs.
TEST(HudOverlayWithAMainLoop, AShellCallNeverWaitsForAHideOnTheMainThread) {
  for (int busy_at = 0; busy_at < 6; ++busy_at) {
    SCOPED_TRACE(::testing::Message() << "shell call " << busy_at << " of show_hud");
    auto shell = std::make_shared<MainLoopShell>();
    auto cursor = std::make_shared<RecordingCursor>();
    HudOverlay overlay{shell, cursor};
    std::optional<std::thread> main_thread;
    bool main_thread_finished = false;
    shell->busy_at = busy_at;
    shell->main_thread_work = [&] {
      std::promise<void> hidden;
      std::future<void> finished = hidden.get_future();
      main_thread.emplace([&overlay, hidden = std::move(hidden)]() mutable {
        overlay.hide_hud();
        hidden.set_value();
      });
      // A generous bound that only a deadlock reaches.
      main_thread_finished =
          finished.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    };
    overlay.show_hud();
    ASSERT_TRUE(main_thread.has_value());
    main_thread->join();
    EXPECT_TRUE(main_thread_finished);
    // However they interleave, the cursor is shown only after it was hidden.
    const Calls calls = cursor->calls();
    for (std::size_t i = 0; i < calls.size(); ++i) {
      EXPECT_EQ(calls[i], i % 2 == 0 ? "hide" : "show") << "at call " << i;
    }
  }
}

}  // namespace
}  // namespace glidemark::capture
