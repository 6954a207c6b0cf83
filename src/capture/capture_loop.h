// The capture loop: the body of the capture thread "glidemark-capture", from start-up to the
// end of the process. It takes the frames of the multitouch callback, lets the drawing tracker
// cut them into drawings, and dispatches what each pass decided: "hud:" events for the overlay
// page or, while the main window records, "record:" events; at the end of a drawing outside
// recording it recognises the drawing against the stored gestures, starts the match's action,
// reports "hud:result" (the MatchResult with the "threshold" of the gesture it names, null when
// none) and starts the overlay's auto-hide (which keeps the result up while the action is
// checked and tells the overlay what came of it), and only then counts the use of the
// match and may learn the drawing as a variant (those writes wait for the disk; the next
// drawing, recognised in a later pass, sees them), and announces them with "bindings:changed".
//
// One pass, in order: read the configuration and the arm; note the arm; wait for a frame (up
// to 16 ms while anything depends on time, else until a frame comes or the gesture runtime
// changes); handle it (a frame, or the notice that a device went, which cancels a drawing on
// it); end a drawing whose fingers have been up for the stroke-end delay; lapse an
// arm that no drawing used within 6 s (not while recording, and not in a pass that just ended a
// drawing, which has used its arm); cancel an arm that a pause took away; drop a drawing whose
// hotkey arm is gone; dispatch the queued events.
//
// `CaptureLoop` is that pass without the waiting: tests call `pass` with a frame (or none, a
// timeout) and the time, and watch the events through a recording AppHandle. `capture_loop`
// drives it from the frame channel. Only the capture thread touches a `CaptureLoop`. It takes
// the runtime's locks, the recording flag's lock and the database's lock one at a time, and
// holds none while it emits, shows or hides the overlay, or starts a thread.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "actions/action_host.h"
#include "actions/action_threads.h"
#include "actions/outcome_channel.h"
#include "capture/capture_event.h"
#include "capture/drawing_tracker.h"
#include "capture/frame_channel.h"
#include "capture/gesture_runtime.h"
#include "capture/hud_overlay.h"
#include "platform/app_handle.h"
#include "recognizer/prepared_binding.h"
#include "recognizer/records.h"
#include "store/database.h"

namespace glidemark::capture {

// The longest wait for a frame while anything depends on time: drawing ends and arm lapses
// are checked at least this often.
inline constexpr std::chrono::milliseconds kFrameWait{16};
// An arm that no drawing used for longer than this lapses.
inline constexpr std::chrono::seconds kArmLapse{6};

// The shared pieces of the application the loop works with.
struct CaptureServices {
  std::shared_ptr<platform::AppHandle> app;
  std::shared_ptr<GestureRuntime> runtime;
  std::shared_ptr<store::Database> db;
  std::shared_ptr<HudOverlay> overlay;
  // Whether the main window records: reads the application state's flag under its lock.
  std::function<bool()> recording;
  // What a matched gesture's action reaches.
  actions::ActionHost action_host;
};

// The threads the loop starts and never waits for.
struct CaptureEffects {
  // Runs a matched binding's action (actions::runnable_action) on a "glidemark-action" thread;
  // answers where its outcome arrives.
  std::function<actions::ActionReceiver(const actions::RunnableAction&)> start_action;
  // On a thread of its own: `hud_auto_hide` with the result's `matched`, or, with the outcome
  // of the action a match started, `hud_auto_hide_after_action`.
  std::function<void(bool matched, std::optional<actions::ActionReceiver> action)> start_auto_hide;
};

// The effects of the program: real threads, and the auto-hide waiting on the clock.
[[nodiscard]] CaptureEffects thread_effects(const CaptureServices& services);

class CaptureLoop {
 public:
  CaptureLoop(CaptureServices services, CaptureEffects effects);

  // What a pass read before it waited for a frame.
  struct PassStart {
    CaptureConfig config;
    bool armed = false;
    bool arm_lost = false;  // armed at the previous pass, not now
  };

  // The first steps of a pass: the configuration and the arm, read once for the whole pass.
  PassStart begin_pass();
  // How long the pass begun with `start` may wait for a frame: kFrameWait while a drawing is
  // under way (its end is due by time), an arm is set outside recording (it lapses by time) or
  // a pause has just taken it away (its cancel is due); otherwise, also while the main window
  // records and waits for its stroke, no deadline (none: wait until a frame comes or the
  // gesture runtime changes, which wakes the wait).
  [[nodiscard]] std::optional<std::chrono::milliseconds> frame_wait(const PassStart& start) const;
  // The rest of the pass, with what the channel brought (null: nothing came in time) at `now`:
  // a device's frame, or the notice that a device went.
  void finish_pass(const PassStart& start, const DeviceFrame* frame, Instant now);
  // A whole pass.
  void pass(const DeviceFrame* frame, Instant now) { finish_pass(begin_pass(), frame, now); }

  const DrawingTracker& tracker() const { return tracker_; }

 private:
  void dispatch(const CaptureEvent& event);
  void recognize(const recognizer::Stroke& drawing);
  void count_and_learn(const recognizer::PreparedBinding& prepared, double score,
                       const recognizer::PointList& drawn);
  void emit(const std::string& event, const std::string& payload_json);

  // Set once at construction.
  const CaptureServices services_;
  const CaptureEffects effects_;

  DrawingTracker tracker_;
  EventQueue events_;
};

// The capture thread's body: passes until the channel reports every sending end gone (which
// never happens while `frame_sender` holds its sender). It makes itself the change listener of
// the gesture runtime, so that a change ends a wait without deadline.
void capture_loop(FrameReceiver receiver, CaptureServices services);

}  // namespace glidemark::capture
