// The drawing tracker: the pure state machine at the heart of the capture loop. Fed one frame
// (or a timeout) at a time with the configuration and arm read at the start of the pass, it
// decides when a drawing begins, follows one finger, cuts the drawing into strokes when the
// fingers lift and come back, ends it when no finger has touched for the stroke-end delay, and
// queues the matching events. No threads, no locks, no I/O; the capture thread owns it.
//
// States: Idle (not active) -> Touching (a counting frame: Begin) -> Lifted (an empty frame)
// -> Touching again (fingers back within the delay: Lift, a break when points exist) or Idle
// (the delay passed: End, or Cancel below 8 points). Touching and Lifted drop to Idle at once
// on a frame while paused, when the hotkey's arm is gone, or when the device it is drawn on
// goes (Cancel). While fingers stay down a drawing never ends by time.
//
// Frames come from every touchpad, each with its device. A drawing belongs to the device whose
// frame began it: frames of other devices neither add to it nor lift it (a touchpad connected
// during a drawing starts with an empty frame). The fingers down at an arm are those of every
// device. A device that went has no fingers down any more; the drawing on it is cancelled, not
// recognised, and one that comes back is a new device, whose frames begin a new drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "capture/capture_config.h"
#include "capture/capture_event.h"
#include "capture/gesture_runtime.h"
#include "capture/touch_frame.h"
#include "recognizer/records.h"

namespace glidemark::capture {

// Fewer points than this make no drawing: it is cancelled instead of ended.
inline constexpr std::size_t kMinDrawingPoints = 8;
// A point within this distance of the previous one on both axes is jitter and is dropped.
inline constexpr double kJitter = 0.0015;
// Room for this many points is reserved once, so a drawing rarely allocates.
inline constexpr std::size_t kReservedPoints = 512;

class DrawingTracker {
 public:
  DrawingTracker();

  // Notes the arm read at the start of a pass. Fingers already on the trackpad when a drawing
  // is armed must all lift before a drawing can begin. Answers whether an arm present at the
  // previous pass is gone now.
  bool observe_arm(bool armed);

  // Handles one frame of `device` received in a pass whose configuration and arm are `config`
  // and `armed`.
  void on_frame(const CaptureConfig& config, bool armed, DeviceKey device, const Frame& frame,
                Instant now, EventQueue& events);

  // The device went: its fingers are up, and a drawing on it ends at once as cancelled.
  void on_device_gone(DeviceKey device, EventQueue& events);

  // Ends the drawing when its fingers have been up for the stroke-end delay: End with the
  // drawing, or Cancel below 8 points. Answers whether a drawing ended.
  bool end_if_lifted(const CaptureConfig& config, Instant now, EventQueue& events);

  // With the hotkey trigger, drops a drawing whose arm was taken away (Cancel).
  void drop_if_unarmed(const CaptureConfig& config, bool armed, EventQueue& events);

  bool active() const { return active_; }
  const recognizer::PointList& points() const { return points_; }
  const recognizer::BreakList& breaks() const { return breaks_; }

 private:
  void reset();
  void add_point(const Frame& frame, EventQueue& events);
  void set_fingers_down(DeviceKey device, std::size_t count);

  recognizer::PointList points_;
  recognizer::BreakList breaks_;
  bool active_ = false;
  std::optional<std::int32_t> tracked_id_;
  std::optional<Instant> lift_at_;
  DeviceKey drawing_device_ = 0;  // the device of the drawing, while one is active
  // The devices whose last frame received while not paused had fingers, with their count.
  std::vector<std::pair<DeviceKey, std::size_t>> fingers_down_;
  bool suppress_ = false;       // fingers down at the arm have not all lifted yet
  bool was_armed_ = false;      // the arm read at the start of the previous pass
};

}  // namespace glidemark::capture
