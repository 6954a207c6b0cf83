/*
 * Test fixture for the capture loop. Each pass is driven through `loop_.pass`, given either a
 * frame or nothing, at an instant the test picks. `loop_` is declared after every member that
 * `services()` and the effects read, so it is constructed last among them. Only `t0_` follows it.
 * The two effects record what the loop asks for instead of starting anything.
 */
#include "capture/testing/capture_loop_fixture.h"

namespace glidemark::capture::testing {

Frame finger(double x, double y, std::int32_t id) {
  return {TouchPoint{.x = x, .y = y, .size = 1.0, .id = id}};
}

// The x values are `x + step * i`. With the defaults and a count of 3, the points are (0.1, 0.5),
// (0.11, 0.5) and (0.12, 0.5).
recognizer::PointList line(std::size_t count, double x, double y, double step) {
  recognizer::PointList points;
  for (std::size_t i = 0; i < count; ++i) points.push_back({x + step * static_cast<double>(i), y});
  return points;
}

// Members are built in declaration order, not in the order written here. `loop_` therefore sees
// the other members already built, and `t0_` is read only after the loop exists.
CaptureLoopTest::CaptureLoopTest()
    : app_(std::make_shared<platform::testing::RecordingAppHandle>()),
      cursor_(std::make_shared<platform::testing::RecordingCursor>()),
      runtime_(std::make_shared<GestureRuntime>(CaptureConfig{})),
      overlay_(std::make_shared<HudOverlay>(app_, cursor_)),
      db_(open()),
      recording_(std::make_shared<std::atomic<bool>>(false)),
      loop_(
          services(),
          CaptureEffects{
              .start_action =
                  [this](const actions::RunnableAction& action) {
                    // The loop gets back the second element of a new channel's pair, so no thread
                    // runs the action.
                    started_actions_.push_back(action);
                    return actions::make_action_channel().second;
                  },
              .start_auto_hide =
                  [this](bool matched, std::optional<actions::ActionReceiver> action) {
                    auto_hides_.push_back(matched);
                    auto_hide_actions_.push_back(action.has_value());
                  },
          }),
      t0_(MonotonicClock::now()) {}

CaptureServices CaptureLoopTest::services() {
  return {
      .app = app_,
      .runtime = runtime_,
      .db = db_,
      .overlay = overlay_,
      .recording = [flag = recording_] { return flag->load(); },
      .action_host = actions::ActionHost{.keyboard = keyboard_, .desktop = desktop_},
  };
}

void CaptureLoopTest::frame(const Frame& f, milliseconds time, DeviceKey device) {
  const DeviceFrame received{.device = device, .touches = f, .gone = false};
  loop_.pass(&received, t0_ + time);
}

// A null frame stands for a wait that timed out with no input.
void CaptureLoopTest::idle(milliseconds time) { loop_.pass(nullptr, t0_ + time); }

// Takes an absolute instant rather than an offset from `t0_`, for tests that need one.
void CaptureLoopTest::frame_at(const Frame& f, Instant now) {
  const DeviceFrame received{.device = kTouchpad, .touches = f, .gone = false};
  loop_.pass(&received, now);
}

void CaptureLoopTest::gone(DeviceKey device, milliseconds time) {
  const DeviceFrame received{.device = device, .touches = {}, .gone = true};
  loop_.pass(&received, t0_ + time);
}

void CaptureLoopTest::idle_at(Instant now) { loop_.pass(nullptr, now); }

milliseconds CaptureLoopTest::draw(const recognizer::PointList& points, milliseconds start,
                                   milliseconds step, std::int32_t id) {
  // With no points, no frame is sent and `start` is returned.
  milliseconds time = start;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // For example, three points with `start` 100 ms and `step` 8 ms produce frames at 100, 108 and
    // 116 ms, and 116 is returned.
    time = start + step * static_cast<int>(i);
    frame(finger(points[i].x, points[i].y, id), time);
  }
  return time;
}

void CaptureLoopTest::lift_and_wait(milliseconds time) {
  // An empty frame means every finger is up.
  frame({}, time);
  // The delay is cast to whole milliseconds. With `time` 200 ms and a `stroke_end` of 150 ms, the
  // idle pass comes at 350 ms.
  idle(time + std::chrono::duration_cast<milliseconds>(runtime_->effective_config().stroke_end));
}

}  // namespace glidemark::capture::testing
