/*
 * Implements the `DrawingTracker` transitions. `on_frame` first records the device's finger count,
 * then applies suppression, device ownership, lift timing and stroke start or continuation, and
 * any of these steps may return early. `add_point` follows one finger id and drops jitter. Ending
 * by time happens only in `end_if_lifted`, so a lift becomes End or Cancel only when that method
 * is called with a late enough `now`. `observe_arm` and `drop_if_unarmed` handle the hotkey arm.
 */
#include "capture/drawing_tracker.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace glidemark::capture {

DrawingTracker::DrawingTracker() { points_.reserve(kReservedPoints); }

// Suppression starts only on the rising edge of the arm while idle, and only if some device has
// fingers down. A disarm always clears it.
bool DrawingTracker::observe_arm(bool armed) {
  if (!armed) {
    suppress_ = false;
  } else if (!was_armed_ && !active_) {
    suppress_ = !fingers_down_.empty();
  }
  // True only on an armed-to-unarmed edge: passes reading true and then false give true, while
  // false and then false give false.
  const bool lost = was_armed_ && !armed;
  was_armed_ = armed;
  return lost;
}

void DrawingTracker::reset() {
  points_.clear();
  breaks_.clear();
  tracked_id_.reset();
  lift_at_.reset();
  active_ = false;
}

// This is a linear list keyed by device, and a count of 0 removes the entry. An empty list
// therefore means no device has fingers down.
void DrawingTracker::set_fingers_down(DeviceKey device, std::size_t count) {
  const auto it = std::find_if(fingers_down_.begin(), fingers_down_.end(),
                               [device](const auto& entry) { return entry.first == device; });
  if (count == 0) {
    if (it != fingers_down_.end()) fingers_down_.erase(it);
  } else if (it != fingers_down_.end()) {
    it->second = count;
  } else {
    fingers_down_.emplace_back(device, count);
  }
}

void DrawingTracker::on_device_gone(DeviceKey device, EventQueue& events) {
  set_fingers_down(device, 0);
  // Suppression can also end because the last device that had fingers down disappears.
  if (suppress_ && fingers_down_.empty()) suppress_ = false;
  if (!active_ || drawing_device_ != device) return;
  reset();
  events.push_back({CaptureEvent::Cancel{}});
}

void DrawingTracker::on_frame(const CaptureConfig& config, bool armed, DeviceKey device,
                              const Frame& frame, Instant now, EventQueue& events) {
  // While paused, finger counts are not updated, so they keep the last values seen before the
  // pause.
  if (config.paused) {
    if (active_) {
      reset();
      events.push_back({CaptureEvent::Cancel{}});
    }
    return;
  }
  // Counted before the suppression and ownership checks, so every device's fingers hold
  // suppression until they lift.
  set_fingers_down(device, frame.size());
  if (suppress_) {
    if (fingers_down_.empty()) suppress_ = false;
    return;
  }
  // Another device's fingers are no part of this drawing, and its lifts end none of it.
  if (active_ && device != drawing_device_) return;
  if (frame.empty()) {
    // Only the first empty frame sets the lift time, so repeated empty frames do not push the end
    // of the drawing later.
    if (active_ && !lift_at_) lift_at_ = now;
    return;
  }

  // With the finger trigger, a frame must have at least `finger_count` touches to begin a drawing,
  // but once active any non-empty frame counts. With `finger_count` 2, one finger while idle is
  // ignored. With the hotkey trigger, the arm alone decides.
  const bool counts =
      config.fingers_trigger ? frame.size() >= config.finger_count || active_ : armed;
  if (!counts) return;
  if (active_ && lift_at_) {
    // The fingers came back before the drawing ended: a further stroke.
    if (!points_.empty()) {
      // The break is the index of the next point to come. With 5 points, the break is 5, and the
      // new stroke starts at index 5.
      breaks_.push_back(points_.size());
      // Clearing the id makes the new stroke follow the lowest id in its first frame.
      tracked_id_.reset();
      events.push_back({CaptureEvent::Lift{}});
    }
    lift_at_.reset();
  } else {
    lift_at_.reset();
    if (!active_) {
      active_ = true;
      drawing_device_ = device;
      points_.clear();
      breaks_.clear();
      tracked_id_.reset();
      events.push_back({CaptureEvent::Begin{}});
    }
  }
  add_point(frame, events);
}

void DrawingTracker::add_point(const Frame& frame, EventQueue& events) {
  const auto same_id = [this](const TouchPoint& t) { return t.id == tracked_id_; };
  // Keeps following the tracked finger while it is present, and otherwise takes the lowest id.
  // `on_frame` never calls this with an empty frame, so dereferencing the result of `min_element`
  // is valid.
  if (!tracked_id_ || std::none_of(frame.begin(), frame.end(), same_id)) {
    tracked_id_ =
        std::min_element(frame.begin(), frame.end(), [](const TouchPoint& a, const TouchPoint& b) {
          return a.id < b.id;
        })->id;
  }
  // `same_id` reads the `tracked_id_` just set, so this search finds the finger chosen above.
  const TouchPoint& finger = *std::find_if(frame.begin(), frame.end(), same_id);

  // The first point of a new stroke is always kept, even when it lies close to the previous
  // stroke's last point.
  const bool stroke_start = !breaks_.empty() && breaks_.back() == points_.size();
  if (!points_.empty() && !stroke_start) {
    const recognizer::Point& last = points_.back();
    // With the last point at (0.5, 0.5), a finger at (0.501, 0.5014) is dropped, but one at
    // (0.502, 0.5) is kept.
    if (std::abs(finger.x - last.x) <= kJitter && std::abs(finger.y - last.y) <= kJitter) return;
  }
  points_.push_back({finger.x, finger.y});
  events.push_back({CaptureEvent::Point{{finger.x, finger.y}}});
}

bool DrawingTracker::end_if_lifted(const CaptureConfig& config, Instant now, EventQueue& events) {
  // Returns false while fingers are down, because `lift_at_` is empty then.
  if (!active_ || !lift_at_ || now - *lift_at_ < config.stroke_end) return false;
  recognizer::Stroke stroke{std::exchange(points_, {}), std::exchange(breaks_, {})};
  tracked_id_.reset();
  lift_at_.reset();
  active_ = false;
  if (stroke.points.size() < kMinDrawingPoints) {
    events.push_back({CaptureEvent::Cancel{}});
  } else {
    events.push_back({CaptureEvent::End{std::move(stroke)}});
  }
  // A drawing that ended hands its lists on; the next one needs room of its own.
  points_.reserve(kReservedPoints);
  return true;
}

void DrawingTracker::drop_if_unarmed(const CaptureConfig& config, bool armed, EventQueue& events) {
  // Acts only in hotkey mode, and only when the arm is gone during an active drawing.
  if (config.fingers_trigger || armed || !active_) return;
  reset();
  events.push_back({CaptureEvent::Cancel{}});
}

}  // namespace glidemark::capture
