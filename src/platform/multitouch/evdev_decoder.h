// The decoder of evdev multitouch events (protocol B) into the framework's contact records.
//
// A touchpad's kernel driver reports fingers in slots: ABS_MT_SLOT selects a slot,
// ABS_MT_TRACKING_ID gives the slot a contact (a new id) or ends it (-1), ABS_MT_POSITION_X/Y
// and ABS_MT_TOUCH_MAJOR move and size it, ABS_MT_TOOL_TYPE says what touches, and SYN_REPORT
// closes a frame. The decoder keeps the slots and, at every SYN_REPORT, answers one frame: a
// record for each slot with a finger, in slot order, with the tracking id as its identifier,
// state 4, x and size scaled by the axis ranges to 0..1, and y scaled and turned over (the
// framework's y grows upwards; evdev's grows downwards).
//
// What a frame leaves out or adds:
// - A palm or a pen (ABS_MT_TOOL_TYPE MT_TOOL_PALM or MT_TOOL_PEN) is no finger: its slot
//   gives no record, so a resting palm does not raise the finger count.
// - Many pads track fewer fingers than they feel: BTN_TOOL_DOUBLETAP, TRIPLETAP, QUADTAP and
//   QUINTTAP tell how many fingers touch (2 to 5). When they say more than the slots hold,
//   each untracked finger gets a record at the position of the first tracked finger, with an
//   identifier of its own that stays while the count holds. These identifiers lie above any
//   tracking id the kernel gives (kUntrackedIdBase), so a reader that follows the smallest
//   identifier follows a finger that is really tracked.
// - A semi-multitouch pad (INPUT_PROP_SEMI_MT) reports the corners of the box around the
//   fingers, not the fingers: it gives one record, at the box's centre, with the identifier of
//   its first slot, plus the untracked fingers that the count says.
// - Positions are scaled by the axes' ranges, which the finder gives with room past each
//   advertised end (`with_overrun_room`): real pads report positions past what they advertise,
//   and their motion there is kept. The scale never changes, so a finger never jumps; a
//   position past the room stays at the edge, and every output lies within 0..1.
//
// A contact ends only when its slot's tracking id goes to -1. BTN_TOUCH is not read: some
// drivers set it from the pressure (a light press turns it off while the finger stays down and
// keeps its slot and id, which protocol B never sends again), and a device without slots gives
// no contacts at all. SYN_DROPPED (the
// kernel's buffer overran) discards every event up to and including the next SYN_REPORT, as
// the kernel asks; that SYN_REPORT answers kNeedsState: the caller reads the device's state
// and hands it to `resync`, which keeps the fingers still down with their identities, ends
// those gone and gives the frame. The same `resync` seeds the slots when a device is opened
// with fingers already down.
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

// The range positions of an advertised `range` are scaled by: widened by a sixteenth of its
// length past each end, room for the overrun of real pads (a few hundredths of the range). A
// degenerate range stays as it is.
[[nodiscard]] AxisRange with_overrun_room(AxisRange range);

// What the decoder needs to know of a touchpad, read once when the device is opened.
struct TouchpadAxes {
  AxisRange x;  // the ranges positions are scaled by
  AxisRange y;
  std::optional<AxisRange> touch_major;  // absent: sizes are 0
  std::int32_t slot_count = 0;           // ABS_MT_SLOT's maximum plus one
  std::int32_t current_slot = 0;         // ABS_MT_SLOT's value when the device was opened
  bool semi_mt = false;                  // INPUT_PROP_SEMI_MT: the slots are a box's corners
};

// One evdev event without its time stamp.
struct InputEvent {
  std::uint16_t type = 0;
  std::uint16_t code = 0;
  std::int32_t value = 0;
};

// One slot as the device holds it.
struct SlotState {
  std::int32_t tracking_id = -1;  // -1: no contact
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t touch_major = 0;
  std::int32_t tool_type = 0;  // MT_TOOL_FINGER
};

// The device's state as its ioctls tell it (EVIOCGABS(ABS_MT_SLOT), EVIOCGMTSLOTS, EVIOCGKEY).
struct DeviceSnapshot {
  std::int32_t current_slot = 0;
  std::vector<SlotState> slots;  // slot i at index i; missing slots have no contact
  std::int32_t tool_fingers = 0;  // the BTN_TOOL_* count held: 0 none, 1 to 5
};

class EvdevDecoder {
 public:
  // A touchpad reports a handful of slots; more than this are never used.
  static constexpr std::int32_t kMaxSlots = 64;
  // The first identifier of an untracked finger; the kernel's tracking ids stay below it.
  static constexpr std::int32_t kUntrackedIdBase = 0x40000000;

  enum class Fed {
    kNothing,     // the event closed no frame
    kFrame,       // `frame()` holds a new frame until the next call
    kNeedsState,  // a drop has just ended: call `resync` with the device's state
  };

  explicit EvdevDecoder(const TouchpadAxes& axes);

  // Feeds one event.
  Fed feed(const InputEvent& event);

  // Takes the device's slots, current slot and finger count from `state` and builds the frame
  // that `frame()` then holds. Without a state (the device could not be read) every contact
  // ends, the safe side: a finger thought down although it lifted would keep a drawing from
  // ever ending.
  void resync(const std::optional<DeviceSnapshot>& state);

  const std::vector<ContactRecord>& frame() const { return frame_; }

 private:
  void handle_abs(std::uint16_t code, std::int32_t value);
  void handle_tool_key(std::uint16_t code, std::int32_t value);
  void end_all_contacts();
  void build_frame();
  void add_untracked(std::int32_t tracked);
  SlotState* current();

  const TouchpadAxes axes_;
  std::vector<SlotState> slots_;
  std::int32_t current_slot_;
  std::uint32_t tool_keys_ = 0;  // bit n: the BTN_TOOL_* key for n fingers is held
  bool dropping_ = false;
  std::vector<std::int32_t> untracked_ids_;
  std::int32_t next_untracked_id_ = kUntrackedIdBase;
  std::vector<ContactRecord> frame_;
};

}  // namespace glidemark::platform
