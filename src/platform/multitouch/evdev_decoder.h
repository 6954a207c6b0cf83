// The decoder of evdev multitouch events (protocol B) into the framework's contact records.
//
// A touchpad's kernel driver reports fingers in slots: ABS_MT_SLOT selects a slot,
// ABS_MT_TRACKING_ID gives the slot a contact (a new id) or ends it (-1), ABS_MT_POSITION_X/Y
// and ABS_MT_TOUCH_MAJOR move and size it, and SYN_REPORT closes a frame. The decoder keeps the
// slots and, at every SYN_REPORT, answers one frame: a record for each slot with a contact, in
// slot order, with the tracking id as its identifier, state 4, x and size scaled by the axis
// ranges to 0..1, and y scaled and turned over (the framework's y grows upwards; evdev's grows
// downwards).
//
// Two events end every contact at once: BTN_TOUCH 0 (the last finger left the surface) and
// SYN_DROPPED (the kernel's buffer overran). After SYN_DROPPED every event up to and including
// the next SYN_REPORT is discarded, as the kernel asks, and that SYN_REPORT answers an empty
// frame; a finger still down comes back with its next touch. Forgetting the fingers is the safe
// side: a finger that is thought down although it lifted would keep a drawing from ever ending.
//
// A pure state machine: no I/O, no locks. One decoder per device, used by one thread.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/multitouch/multitouch.h"

namespace glidemark::platform {

struct AxisRange {
  std::int32_t minimum = 0;
  std::int32_t maximum = 0;
};

// What the decoder needs to know of a touchpad, read once when the device is opened.
struct TouchpadAxes {
  AxisRange x;
  AxisRange y;
  std::optional<AxisRange> touch_major;  // absent: sizes are 0
  std::int32_t slot_count = 0;           // ABS_MT_SLOT's maximum plus one
  std::int32_t current_slot = 0;         // ABS_MT_SLOT's value when the device was opened
};

// One evdev event without its time stamp.
struct InputEvent {
  std::uint16_t type = 0;
  std::uint16_t code = 0;
  std::int32_t value = 0;
};

class EvdevDecoder {
 public:
  // A touchpad reports a handful of slots; more than this are never used.
  static constexpr std::int32_t kMaxSlots = 64;

  explicit EvdevDecoder(const TouchpadAxes& axes);

  // Feeds one event. True when the event closed a frame; `frame()` then holds its records
  // until the next call.
  bool feed(const InputEvent& event);

  const std::vector<ContactRecord>& frame() const { return frame_; }

 private:
  struct Slot {
    std::int32_t tracking_id = -1;  // -1: no contact
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t touch_major = 0;
  };

  void handle_abs(std::uint16_t code, std::int32_t value);
  void end_all_contacts();
  void build_frame();
  Slot* current();

  const TouchpadAxes axes_;
  std::vector<Slot> slots_;
  std::int32_t current_slot_;
  bool dropping_ = false;
  std::vector<ContactRecord> frame_;
};

}  // namespace glidemark::platform
