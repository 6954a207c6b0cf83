// The fixture of the capture loop's tests: a CaptureLoop over a recording AppHandle and
// cursor, a real database in a temporary directory, a recording flag the test sets, and
// effects that record the threads the loop would start. Time is the test's: each pass is
// given its instant as an offset from `t0`. Single-threaded.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "capture/capture_loop.h"
#include "platform/testing/recording_app_handle.h"
#include "platform/testing/recording_cursor.h"
#include "platform/testing/recording_desktop_controls.h"
#include "platform/testing/recording_keyboard.h"
#include "store/testing/store_fixture.h"

namespace glidemark::capture::testing {

using std::chrono::milliseconds;
using Names = std::vector<std::string>;

// The device of the fixture's frames, unless a test names another.
inline constexpr DeviceKey kTouchpad = 1;

// A frame with one finger.
[[nodiscard]] Frame finger(double x, double y, std::int32_t id = 1);

// `count` points along a line from (x, y), `step` apart on x: far enough apart for the jitter
// filter to keep them all.
[[nodiscard]] recognizer::PointList line(std::size_t count, double x = 0.1, double y = 0.5,
                                         double step = 0.01);

class CaptureLoopTest : public store::testing::StoreTest {
 protected:
  CaptureLoopTest();

  CaptureServices services();

  // One pass with a frame of `device`, or with none (the wait timed out), at `t0` + `time`.
  void frame(const Frame& f, milliseconds time, DeviceKey device = kTouchpad);
  void idle(milliseconds time);
  void frame_at(const Frame& f, Instant now);
  void idle_at(Instant now);
  // One pass with the notice that `device` went.
  void gone(DeviceKey device, milliseconds time);

  // One frame per point, `step` apart from `start`, with finger `id`; answers the time of
  // the last frame.
  milliseconds draw(const recognizer::PointList& points, milliseconds start,
                    milliseconds step = milliseconds(8), std::int32_t id = 1);
  // An empty frame at `time`, then a pass once the stroke-end delay has passed.
  void lift_and_wait(milliseconds time);

  Names names() const { return app_->event_names(); }
  bool hud_visible() { return app_->recording_window("hud")->visible(); }

  std::shared_ptr<platform::testing::RecordingAppHandle> app_;
  std::shared_ptr<platform::testing::RecordingCursor> cursor_;
  std::shared_ptr<GestureRuntime> runtime_;
  std::shared_ptr<HudOverlay> overlay_;
  std::shared_ptr<store::Database> db_;
  std::shared_ptr<std::atomic<bool>> recording_;
  platform::testing::RecordingKeyboard keyboard_;
  platform::testing::RecordingDesktopControls desktop_;

  std::vector<actions::RunnableAction> started_actions_;
  std::vector<bool> auto_hides_;  // the `matched` of every auto-hide started
  std::vector<bool> auto_hide_actions_;  // whether it was given an action's outcome
  CaptureLoop loop_;
  const Instant t0_;
};

}  // namespace glidemark::capture::testing
