#include "capture/capture_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <thread>

#include "capture/testing/capture_loop_fixture.h"
#include "recognizer/json_forms.h"

namespace glidemark::capture {
namespace {

using platform::testing::EmittedEvent;
using testing::CaptureLoopTest;
using testing::finger;
using testing::kTouchpad;
using testing::line;
using testing::milliseconds;
using testing::Names;
using Calls = std::vector<std::string>;

Names repeated(const std::string& name, std::size_t n) { return Names(n, name); }

Names concat(std::initializer_list<Names> parts) {
  Names all;
  for (const Names& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(CaptureLoopTest, AHotkeyArmLetsTheNextFingerBeginADrawing) {
  frame(finger(0.1, 0.1), milliseconds(0));
  frame({}, milliseconds(8));
  EXPECT_TRUE(app_->events().empty());  // no arm, no drawing

  runtime_->arm();
  idle(milliseconds(16));
  frame(finger(0.25, 0.5), milliseconds(24));
  EXPECT_EQ(app_->events(), (std::vector<EmittedEvent>{{"hud:begin", "null"},
                                                       {"hud:point", R"({"x":0.25,"y":0.5})"}}));
  // The overlay is up before the page hears of the drawing.
  const Calls calls = app_->calls();
  const auto shown = std::find(calls.begin(), calls.end(), "hud.show");
  const auto begun = std::find(calls.begin(), calls.end(), "emit hud:begin");
  EXPECT_LT(shown, begun);
  EXPECT_EQ(cursor_->calls(), (Calls{"hide"}));
}

TEST_F(CaptureLoopTest, AFingerRestingAtTheArmIsIgnoredUntilItLifts) {
  frame(finger(0.5, 0.5), milliseconds(0));
  runtime_->arm();
  frame(finger(0.6, 0.5), milliseconds(8));
  frame(finger(0.7, 0.5, 2), milliseconds(16));
  EXPECT_TRUE(names().empty());
  frame({}, milliseconds(24));
  frame(finger(0.3, 0.3, 3), milliseconds(32));
  EXPECT_EQ(names(), (Names{"hud:begin", "hud:point"}));
}

TEST_F(CaptureLoopTest, JitterBelowTheFilterIsDropped) {
  runtime_->arm();
  // 0.001 a frame: every second frame is more than 0.0015 from the last kept point.
  for (int i = 0; i <= 10; ++i) frame(finger(0.2 + 0.001 * i, 0.5), milliseconds(8 * i));
  EXPECT_EQ(names(), concat({{"hud:begin"}, repeated("hud:point", 6)}));
  ASSERT_EQ(loop_.tracker().points().size(), 6u);
  EXPECT_DOUBLE_EQ(loop_.tracker().points()[5].x, 0.2 + 0.001 * 10);
}

TEST_F(CaptureLoopTest, FingersBackWithinTheDelayStartAFurtherStroke) {
  runtime_->arm();
  const milliseconds last = draw(line(5), milliseconds(0));
  frame({}, last + milliseconds(8));
  idle(last + milliseconds(100));
  EXPECT_EQ(names(), concat({{"hud:begin"}, repeated("hud:point", 5)}));  // no lift yet

  // The first point of the new stroke is kept although it is within the jitter distance.
  const recognizer::Point end = line(5).back();
  frame(finger(end.x + 0.001, end.y, 2), last + milliseconds(120));
  frame(finger(end.x + 0.0015, end.y, 2), last + milliseconds(128));  // jitter: dropped
  EXPECT_EQ(names(), concat({{"hud:begin"}, repeated("hud:point", 5), {"hud:lift", "hud:point"}}));
  EXPECT_EQ(loop_.tracker().breaks(), (recognizer::BreakList{5}));
  EXPECT_EQ(loop_.tracker().points().size(), 6u);
}

TEST_F(CaptureLoopTest, ADrawingEndsAfterTheStrokeEndDelay) {
  const struct {
    std::size_t points;
    Names tail;
    std::vector<bool> auto_hides;
    bool visible_after;
  } cases[] = {
      {7, {"hud:cancel"}, {}, false},
      {8, {"hud:result"}, {false}, true},  // the auto-hide takes it down later
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.points << " points");
    app_->clear();
    auto_hides_.clear();
    runtime_->arm();
    const milliseconds last = draw(line(c.points), milliseconds(0));
    frame({}, last + milliseconds(8));
    idle(last + milliseconds(8 + 119));
    EXPECT_TRUE(loop_.tracker().active());
    idle(last + milliseconds(8 + 120));
    EXPECT_FALSE(loop_.tracker().active());
    EXPECT_EQ(names(), concat({{"hud:begin"}, repeated("hud:point", c.points), c.tail}));
    EXPECT_FALSE(runtime_->is_armed());
    EXPECT_EQ(auto_hides_, c.auto_hides);
    EXPECT_EQ(hud_visible(), c.visible_after);
    overlay_->hide_hud();
  }
}

// A touchpad that goes during a drawing (unplugged, or taken by a suspend): the drawing ends
// at once as cancelled, in every state of it, and nothing of it is recognised or learned. The
// same touchpad coming back is a new device: with a finger already down it starts nothing
// without a new arm, and a later drawing on it begins afresh.
TEST_F(CaptureLoopTest, ADrawingWhoseTouchpadGoesIsCancelledAtOnce) {
  const struct {
    const char* name;
    bool lifted;  // the device's last frame had no finger
  } cases[] = {{"fingers down", false}, {"fingers just lifted", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app_->clear();
    runtime_->arm();
    milliseconds last = draw(line(20), milliseconds(0));
    if (c.lifted) frame({}, last + milliseconds(8));
    gone(kTouchpad, last + milliseconds(16));
    EXPECT_EQ(names(), concat({{"hud:begin"}, repeated("hud:point", 20), {"hud:cancel"}}));
    EXPECT_FALSE(loop_.tracker().active());
    EXPECT_FALSE(runtime_->is_armed());
    EXPECT_FALSE(hud_visible());

    // It comes back with a finger down; its first frames, and time, bring nothing.
    constexpr DeviceKey kBack = 2;
    frame(finger(0.9, 0.9, 7), last + milliseconds(24), kBack);
    frame({}, last + milliseconds(32), kBack);
    idle(last + milliseconds(500));
    EXPECT_EQ(names().size(), 22u);
    EXPECT_TRUE(auto_hides_.empty());
    EXPECT_TRUE(started_actions_.empty());

    runtime_->arm();
    frame(finger(0.3, 0.3, 8), last + milliseconds(600), kBack);
    EXPECT_EQ(names().back(), "hud:point");
    EXPECT_EQ(loop_.tracker().points(), (recognizer::PointList{{0.3, 0.3}}));
    gone(kBack, last + milliseconds(608));
  }
}

// A second touchpad connected during a drawing sends its first, empty frame: the drawing on the
// first goes on without a break, and the other's fingers join no drawing of the first's.
TEST_F(CaptureLoopTest, AnotherTouchpadNeitherLiftsNorJoinsTheDrawing) {
  constexpr DeviceKey kOther = 2;
  runtime_->arm();
  const auto points = line(12);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const milliseconds at = milliseconds(8 * static_cast<int>(i));
    frame(finger(points[i].x, points[i].y), at);
    if (i == 4) frame({}, at + milliseconds(1), kOther);  // connected: its seed frame
    if (i == 8) frame(finger(0.9, 0.1, 1), at + milliseconds(1), kOther);
    if (i == 9) frame({}, at + milliseconds(1), kOther);
  }
  idle(milliseconds(8 * 12 + 200));  // fingers still down on the first: no end by time
  EXPECT_TRUE(loop_.tracker().active());
  EXPECT_TRUE(loop_.tracker().breaks().empty());
  EXPECT_EQ(loop_.tracker().points(), points);
  gone(kOther, milliseconds(400));  // the other goes: this drawing is not its own
  EXPECT_TRUE(loop_.tracker().active());
  lift_and_wait(milliseconds(408));
  EXPECT_EQ(names(), concat({{"hud:begin"}, repeated("hud:point", 12), {"hud:result"}}));
}

// The fingers that must lift after an arm are those of every touchpad: another one's empty
// frame does not let a finger that rested on the first begin a drawing.
TEST_F(CaptureLoopTest, AFingerRestingAtTheArmOnOneTouchpadIsNotLiftedByAnother) {
  constexpr DeviceKey kOther = 2;
  frame(finger(0.5, 0.5), milliseconds(0));
  runtime_->arm();
  frame({}, milliseconds(8), kOther);
  frame(finger(0.6, 0.5), milliseconds(16));
  EXPECT_TRUE(names().empty());
  gone(kTouchpad, milliseconds(24));  // the resting finger's touchpad goes: nothing rests now
  frame(finger(0.3, 0.3, 3), milliseconds(32), kOther);
  EXPECT_EQ(names(), (Names{"hud:begin", "hud:point"}));
}

TEST_F(CaptureLoopTest, TheSmallestIdentifierIsFollowedUntilItLifts) {
  runtime_->arm();
  auto two = [](double other_x, double followed_x) {
    return Frame{{.x = other_x, .y = 0.2, .size = 1.0, .id = 5},
                 {.x = followed_x, .y = 0.8, .size = 1.0, .id = 3}};
  };
  frame(two(0.9, 0.1), milliseconds(0));
  frame(two(0.8, 0.2), milliseconds(8));
  frame(finger(0.7, 0.2, 5), milliseconds(16));  // 3 lifted, 5 stays: no break
  EXPECT_EQ(loop_.tracker().points(), (recognizer::PointList{{0.1, 0.8}, {0.2, 0.8}, {0.7, 0.2}}));
  EXPECT_TRUE(loop_.tracker().breaks().empty());
  EXPECT_EQ(names(), concat({{"hud:begin"}, repeated("hud:point", 3)}));
}

TEST_F(CaptureLoopTest, TheFingerTriggerNeedsItsCountOnlyToBegin) {
  CaptureConfig config;
  config.fingers_trigger = true;
  config.finger_count = 3;
  runtime_->set_config(config);
  auto fingers = [](int n, double x) {
    Frame f;
    for (int i = 0; i < n; ++i) f.push_back({.x = x, .y = 0.1 * (i + 1), .size = 1.0, .id = i});
    return f;
  };
  frame(fingers(2, 0.1), milliseconds(0));
  EXPECT_TRUE(names().empty());
  frame(fingers(3, 0.2), milliseconds(8));
  frame(fingers(1, 0.3), milliseconds(16));
  EXPECT_EQ(names(), (Names{"hud:begin", "hud:point", "hud:point"}));
  EXPECT_TRUE(hud_visible());
  EXPECT_FALSE(runtime_->is_armed());
}

TEST_F(CaptureLoopTest, AnUnusedArmLapsesAfterSixSecondsButNotWhileRecording) {
  runtime_->arm();
  overlay_->show_hud();  // as the hotkey does
  const Instant armed = *runtime_->armed_at();
  idle_at(armed + std::chrono::seconds(6));
  EXPECT_TRUE(names().empty());
  idle_at(armed + std::chrono::seconds(6) + std::chrono::nanoseconds(1));
  EXPECT_EQ(names(), (Names{"hud:cancel"}));
  EXPECT_FALSE(runtime_->is_armed());
  EXPECT_FALSE(hud_visible());
  EXPECT_EQ(cursor_->calls(), (Calls{"hide", "show"}));

  app_->clear();
  runtime_->set_recording_mode(true);
  runtime_->arm();
  idle_at(*runtime_->armed_at() + std::chrono::seconds(60));
  EXPECT_TRUE(names().empty());
  EXPECT_TRUE(runtime_->is_armed());
}

TEST_F(CaptureLoopTest, PausingCancelsADrawingAndIgnoresFramesUntilResumed) {
  runtime_->arm();
  const milliseconds last = draw(line(3), milliseconds(0));
  runtime_->set_paused(true);
  frame(finger(0.5, 0.5), last + milliseconds(8));
  frame(finger(0.6, 0.5), last + milliseconds(16));
  frame({}, last + milliseconds(24));
  idle(last + milliseconds(500));
  EXPECT_EQ(names(), concat({{"hud:begin"}, repeated("hud:point", 3), {"hud:cancel"}}));
  EXPECT_FALSE(hud_visible());

  runtime_->set_paused(false);
  frame(finger(0.5, 0.5), last + milliseconds(600));  // not armed: nothing
  runtime_->arm();
  frame({}, last + milliseconds(608));  // the finger from before lifts first
  frame(finger(0.5, 0.5), last + milliseconds(616));
  const Names all = names();
  EXPECT_EQ(all.back(), "hud:point");
  EXPECT_EQ(std::count(all.begin(), all.end(), "hud:begin"), 2);
}

TEST_F(CaptureLoopTest, AnArmTakenAwayDuringADrawingCancelsItOnTheNextPass) {
  runtime_->arm();
  const milliseconds last = draw(line(4), milliseconds(0));
  runtime_->disarm();  // the hotkey's second press
  idle(last + milliseconds(8));
  idle(last + milliseconds(500));
  EXPECT_EQ(names(), concat({{"hud:begin"}, repeated("hud:point", 4), {"hud:cancel"}}));
  EXPECT_FALSE(hud_visible());
  EXPECT_FALSE(loop_.tracker().active());
}

// A pause that takes away an arm nobody drew with also takes the overlay down (and gives the
// cursor back) on the next pass, whichever road paused: both clear the arm the same way.
TEST_F(CaptureLoopTest, PausingWithAPendingArmTakesTheOverlayDown) {
  runtime_->arm();
  overlay_->show_hud();
  idle(milliseconds(0));
  runtime_->set_paused(true);
  idle(milliseconds(16));
  idle(milliseconds(32));
  EXPECT_EQ(names(), (Names{"hud:cancel"}));
  EXPECT_FALSE(hud_visible());
  EXPECT_EQ(cursor_->calls(), (Calls{"hide", "show"}));

  // A recording arm shows no overlay; pausing it cancels nothing, as its lapse would not.
  app_->clear();
  runtime_->set_paused(false);
  runtime_->set_recording_mode(true);
  recording_->store(true);
  runtime_->arm();
  idle(milliseconds(48));
  runtime_->set_paused(true);
  idle(milliseconds(64));
  EXPECT_TRUE(names().empty());
}

// A drawing that ends more than six seconds after its arm has used the arm: its result stays
// up for the auto-hide's moment instead of being cancelled in the same pass, and a short one is
// cancelled once.
TEST_F(CaptureLoopTest, ADrawingEndingAfterTheLapseTimeIsNotCancelledAgain) {
  const struct {
    std::size_t points;
    const char* last_event;
    std::vector<bool> auto_hides;
  } cases[] = {{8, "hud:result", {false}}, {7, "hud:cancel", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.last_event);
    app_->clear();
    auto_hides_.clear();
    runtime_->arm();
    const Instant armed = *runtime_->armed_at();
    Instant now = armed + std::chrono::milliseconds(5900);
    for (const recognizer::Point& p : line(c.points)) {
      frame_at(finger(p.x, p.y), now);
      now += std::chrono::milliseconds(8);
    }
    frame_at({}, now);
    idle_at(now + std::chrono::milliseconds(120));
    const Names all = names();
    EXPECT_EQ(all.back(), c.last_event);
    EXPECT_EQ(std::count(all.begin(), all.end(), "hud:cancel"), c.points < 8 ? 1 : 0);
    EXPECT_EQ(auto_hides_, c.auto_hides);
    EXPECT_FALSE(runtime_->is_armed());
  }
}

TEST_F(CaptureLoopTest, RecordingSendsRecordEventsAndRecognisesNothing) {
  runtime_->set_recording_mode(true);
  recording_->store(true);
  runtime_->arm();

  // Too short: cancelled, and the arm stays for the page's next stroke.
  milliseconds last = draw(line(5), milliseconds(0));
  lift_and_wait(last + milliseconds(8));
  EXPECT_EQ(names(), concat({{"record:begin"}, repeated("record:point", 5), {"record:cancel"}}));
  EXPECT_TRUE(runtime_->is_armed());

  // Two strokes of eight points in all: the drawing goes to the page and uses up the arm.
  app_->clear();
  last = draw(line(4, 0.1, 0.2), milliseconds(1000));
  frame({}, last + milliseconds(8));
  last = draw(line(4, 0.1, 0.6), last + milliseconds(50));
  lift_and_wait(last + milliseconds(8));
  EXPECT_EQ(names(), concat({{"record:begin"},
                             repeated("record:point", 4),
                             {"record:lift"},
                             repeated("record:point", 4),
                             {"record:end"}}));
  recognizer::PointList points = line(4, 0.1, 0.2);
  for (const auto& p : line(4, 0.1, 0.6)) points.push_back(p);
  EXPECT_EQ(app_->events().back().payload_json,
            *recognizer::write_stroke(recognizer::Stroke{points, {4}}));
  EXPECT_FALSE(runtime_->is_armed());
  EXPECT_TRUE(auto_hides_.empty());
  EXPECT_TRUE(cursor_->calls().empty());
  for (const std::string& call : app_->calls()) EXPECT_FALSE(call.starts_with("hud.")) << call;
}

TEST_F(CaptureLoopTest, RecordingIsReadForEveryEvent) {
  runtime_->arm();
  frame(finger(0.1, 0.1), milliseconds(0));
  recording_->store(true);  // the main window starts recording mid-drawing
  frame(finger(0.2, 0.2), milliseconds(8));
  EXPECT_EQ(names(), (Names{"hud:begin", "hud:point", "record:point"}));
}

// The wait for a frame has its 16 ms deadline only while something is due by time; otherwise
// the loop sleeps until a frame or a change of the runtime comes.
TEST_F(CaptureLoopTest, TheWaitForAFrameHasADeadlineOnlyWhileSomethingIsDueByTime) {
  const std::optional<milliseconds> bounded = kFrameWait;
  const std::optional<milliseconds> unbounded;
  // One pass with no frame at `time`, answering how long it would have waited.
  auto waited = [this](milliseconds time) {
    const CaptureLoop::PassStart start = loop_.begin_pass();
    const auto wait = loop_.frame_wait(start);
    loop_.finish_pass(start, nullptr, t0_ + time);
    return wait;
  };
  EXPECT_EQ(waited(milliseconds(0)), unbounded);  // nothing armed, no finger

  runtime_->arm();  // an arm lapses by time
  EXPECT_EQ(waited(milliseconds(8)), bounded);
  milliseconds last = draw(line(8), milliseconds(16));
  frame({}, last + milliseconds(8));
  EXPECT_EQ(waited(last + milliseconds(200)), bounded);  // the pass that ends the drawing
  EXPECT_EQ(names().back(), "hud:result");
  EXPECT_EQ(waited(last + milliseconds(216)), unbounded);

  runtime_->arm();
  overlay_->show_hud();
  EXPECT_EQ(waited(milliseconds(1000)), bounded);
  runtime_->set_paused(true);  // takes the arm: its cancel is due at the next pass
  EXPECT_EQ(waited(milliseconds(1016)), bounded);
  EXPECT_EQ(names().back(), "hud:cancel");
  EXPECT_EQ(waited(milliseconds(1032)), unbounded);
  runtime_->set_paused(false);

  runtime_->set_recording_mode(true);  // the main window records
  EXPECT_EQ(waited(milliseconds(2000)), bounded);
  runtime_->set_recording_mode(false);

  // With the finger trigger a drawing needs no arm: under way and lifted, its end is due.
  CaptureConfig fingers;
  fingers.fingers_trigger = true;
  fingers.finger_count = 2;
  runtime_->set_config(fingers);
  frame(finger(0.5, 0.5), milliseconds(3000));  // one finger: no drawing
  EXPECT_EQ(waited(milliseconds(3008)), unbounded);
  const Frame two{{.x = 0.5, .y = 0.5, .size = 1.0, .id = 1}, {.x = 0.6, .y = 0.5, .size = 1.0, .id = 2}};
  frame(two, milliseconds(3016));
  EXPECT_EQ(waited(milliseconds(3024)), bounded);
  frame({}, milliseconds(3032));
  EXPECT_EQ(waited(milliseconds(3040)), bounded);
  EXPECT_EQ(waited(milliseconds(3200)), bounded);  // the pass that ends it (too short)
  EXPECT_EQ(names().back(), "hud:cancel");
  EXPECT_EQ(waited(milliseconds(3216)), unbounded);
}

// Idle, the thread waits for frames without a deadline; the hotkey's arm wakes it, so that the
// first finger after the arm already begins the drawing.
TEST_F(CaptureLoopTest, AnArmWakesTheThreadBodyWaitingWithoutDeadline) {
  auto channel = make_frame_channel();
  std::optional<FrameSender> sender(std::move(channel.first));
  std::thread thread([this, receiver = std::move(channel.second)]() mutable {
    capture_loop(std::move(receiver), services());
  });
  // Time for the loop to reach its wait; without the wake the frame below would be read with
  // the arm of before.
  std::this_thread::sleep_for(milliseconds(50));
  runtime_->arm();
  EXPECT_TRUE(
      sender->try_send({.device = kTouchpad, .touches = finger(0.25, 0.25), .gone = false}));
  sender.reset();
  thread.join();
  EXPECT_EQ(names(), (Names{"hud:begin", "hud:point"}));
}

}  // namespace
}  // namespace glidemark::capture

