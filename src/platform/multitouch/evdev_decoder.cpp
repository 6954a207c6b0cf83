/*
 * Turns evdev protocol B events into frames of contact records. feed updates the slot table and
 * the tool-key bits, and each SYN_REPORT rebuilds the frame from every slot. After SYN_DROPPED,
 * events are discarded up to the next SYN_REPORT, which asks for the device state; resync copies
 * that state over the slots and rebuilds the frame. build_frame emits the tracked fingers, or one
 * box-centre record on a semi-MT pad, and add_untracked pads the frame up to the BTN_TOOL_* count
 * with stable synthetic identifiers.
 */
#include "platform/multitouch/evdev_decoder.h"

#include <linux/input.h>

#include <algorithm>
#include <limits>

#include "platform/touchpad_capabilities.h"

namespace glidemark::platform {
namespace {

// `raw` on its axis as 0..1; a degenerate axis gives 0.
float scaled(std::int32_t raw, AxisRange range) {
  // This also guards the division; e.g. raw 256 on 0..1024 gives 0.25, and raw 1100 clamps to 1.
  if (range.maximum <= range.minimum) return 0.0f;
  const double t = (static_cast<double>(raw) - range.minimum) /
                   (static_cast<double>(range.maximum) - range.minimum);
  return static_cast<float>(std::clamp(t, 0.0, 1.0));
}

void widen_range(AxisRange& range, std::int32_t value) {
  range.minimum = std::min(range.minimum, value);
  range.maximum = std::max(range.maximum, value);
}

// Computed wide: a device may report any value, the extremes included.
std::int32_t midpoint(AxisRange range) {
  // e.g. INT32_MAX and INT32_MAX - 2 would overflow a 32-bit sum; in 64 bits their mean is
  // INT32_MAX - 1.
  return static_cast<std::int32_t>(
      (static_cast<std::int64_t>(range.minimum) + static_cast<std::int64_t>(range.maximum)) / 2);
}

bool is_finger(const SlotState& slot) {
  // Any tool type other than palm or pen counts, so unknown types are treated as fingers.
  return slot.tracking_id >= 0 && slot.tool_type != MT_TOOL_PALM && slot.tool_type != MT_TOOL_PEN;
}

}  // namespace

AxisRange with_overrun_room(AxisRange range) {
  if (range.maximum <= range.minimum) return range;
  // Computed wide and kept within the 32-bit values a device can report.
  const std::int64_t room =
      (static_cast<std::int64_t>(range.maximum) - static_cast<std::int64_t>(range.minimum)) / 16;
  const auto limit = [](std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  };
  // Clamping keeps INT32_MIN..INT32_MAX as it is instead of letting it wrap.
  return {limit(range.minimum - room), limit(range.maximum + room)};
}

EvdevDecoder::EvdevDecoder(const TouchpadAxes& axes)
    : axes_(axes),
      slots_(static_cast<std::size_t>(std::clamp(axes.slot_count, 0, kMaxSlots))),
      current_slot_(axes.current_slot) {
  // Room for every slot plus up to five untracked records, which bounds any frame build_frame
  // makes.
  frame_.reserve(slots_.size() + 5);
}

SlotState* EvdevDecoder::current() {
  // An ABS_MT_SLOT outside the table selects no slot, so the events that follow are ignored until
  // a valid slot is selected.
  if (current_slot_ < 0 || current_slot_ >= static_cast<std::int32_t>(slots_.size())) {
    return nullptr;
  }
  return &slots_[static_cast<std::size_t>(current_slot_)];
}

EvdevDecoder::Fed EvdevDecoder::feed(const InputEvent& event) {
  // Marks the start of a drop; no frame is answered until resync.
  if (event.type == EV_SYN && event.code == SYN_DROPPED) {
    dropping_ = true;
    return Fed::kNothing;
  }
  if (event.type == EV_SYN && event.code == SYN_REPORT) {
    if (dropping_) {
      dropping_ = false;
      return Fed::kNeedsState;
    }
    build_frame();
    return Fed::kFrame;
  }
  if (dropping_) return Fed::kNothing;
  if (event.type == EV_KEY) {
    handle_tool_key(event.code, event.value);
  } else if (event.type == EV_ABS) {
    handle_abs(event.code, event.value);
  }
  return Fed::kNothing;
}

void EvdevDecoder::resync(const std::optional<DeviceSnapshot>& state) {
  if (!state) {
    end_all_contacts();
    tool_keys_ = 0;
  } else {
    current_slot_ = state->current_slot;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      slots_[i] = i < state->slots.size() ? state->slots[i] : SlotState{};
      // Negative ids from the device are normalised to -1, the same way handle_abs does.
      if (slots_[i].tracking_id < 0) slots_[i].tracking_id = -1;
    }
    // The count is stored as bit n for n fingers; e.g. 3 sets bit 3 (value 8). Counts above 5
    // become 5, and 0 sets no bit.
    const std::int32_t fingers = std::clamp(state->tool_fingers, 0, 5);
    tool_keys_ = fingers > 0 ? 1U << fingers : 0;
  }
  dropping_ = false;
  build_frame();
}

void EvdevDecoder::handle_tool_key(std::uint16_t code, std::int32_t value) {
  const std::int32_t fingers = tool_key_fingers(code);
  // A code whose finger count is 0 changes no bit.
  if (fingers == 0) return;
  if (value != 0) {
    tool_keys_ |= 1U << fingers;
  } else {
    tool_keys_ &= ~(1U << fingers);
  }
}

void EvdevDecoder::handle_abs(std::uint16_t code, std::int32_t value) {
  if (code == ABS_MT_SLOT) {
    // Stored unchecked; current() rejects an out-of-range slot when it is used.
    current_slot_ = value;
    return;
  }
  SlotState* slot = current();
  if (slot == nullptr) return;
  switch (code) {
    case ABS_MT_TRACKING_ID:
      // Any negative id ends the contact, but the coordinates stay, so a new id sent without
      // positions reuses them.
      slot->tracking_id = value < 0 ? -1 : value;
      break;
    case ABS_MT_POSITION_X:
      slot->x = value;
      break;
    case ABS_MT_POSITION_Y:
      slot->y = value;
      break;
    case ABS_MT_TOUCH_MAJOR:
      slot->touch_major = value;
      break;
    case ABS_MT_TOOL_TYPE:
      slot->tool_type = value;
      break;
    default:
      break;
  }
}

void EvdevDecoder::end_all_contacts() {
  for (SlotState& slot : slots_) slot.tracking_id = -1;
}

void EvdevDecoder::build_frame() {
  frame_.clear();
  auto record_at = [&](std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t major) {
    ContactRecord record{};
    record.identifier = id;
    record.state = kContactTouching;
    record.x = scaled(x, axes_.x);
    // Turned over because evdev's y grows downward: raw 256 on 0..1024 gives 1 - 0.25 = 0.75.
    record.y = 1.0f - scaled(y, axes_.y);
    record.size = axes_.touch_major ? scaled(major, *axes_.touch_major) : 0.0f;
    frame_.push_back(record);
  };

  std::int32_t tracked = 0;  // slots with a contact, palms included: the count counts them too
  if (axes_.semi_mt) {
    const SlotState* first = nullptr;
    AxisRange box_x, box_y;
    // The box spans every finger slot's position, while the record takes its id and touch major
    // from the first finger slot.
    for (const SlotState& slot : slots_) {
      if (!is_finger(slot)) continue;
      if (first == nullptr) {
        first = &slot;
        box_x = {slot.x, slot.x};
        box_y = {slot.y, slot.y};
      }
      widen_range(box_x, slot.x);
      widen_range(box_y, slot.y);
    }
    if (first != nullptr) {
      record_at(first->tracking_id, midpoint(box_x), midpoint(box_y), first->touch_major);
      // Counts as one tracked finger, so with TRIPLETAP two untracked records are added.
      tracked = 1;
    }
  } else {
    for (const SlotState& slot : slots_) {
      if (slot.tracking_id < 0) continue;
      ++tracked;
      // A palm or pen still counts as tracked: three slots, one of them a palm, with TRIPLETAP add
      // no untracked record.
      if (is_finger(slot)) record_at(slot.tracking_id, slot.x, slot.y, slot.touch_major);
    }
  }
  add_untracked(tracked);
}

void EvdevDecoder::add_untracked(std::int32_t tracked) {
  std::int32_t fingers = 0;
  // The highest held key wins, because during a count change the new key goes down before the old
  // one goes up.
  for (std::int32_t n = 5; n > 0; --n) {
    if (tool_keys_ & (1U << n)) {
      fingers = n;
      break;
    }
  }
  // Untracked fingers stand where a tracked finger stands; with none there is no place.
  const std::size_t wanted =
      frame_.empty() || fingers <= tracked ? 0 : static_cast<std::size_t>(fingers - tracked);
  // Shrinking drops the newest identifiers, so the untracked fingers that stay keep theirs.
  if (untracked_ids_.size() > wanted) untracked_ids_.resize(wanted);
  while (untracked_ids_.size() < wanted) {
    untracked_ids_.push_back(next_untracked_id_);
    // A finger that lifts and lands again gets the next identifier, never its old one; past
    // INT32_MAX, numbering restarts at kUntrackedIdBase.
    next_untracked_id_ = next_untracked_id_ == std::numeric_limits<std::int32_t>::max()
                             ? kUntrackedIdBase
                             : next_untracked_id_ + 1;
  }
  // Copied before the push_backs, which may reallocate frame_; every untracked record takes the
  // first record's position and size.
  const ContactRecord anchor = frame_.empty() ? ContactRecord{} : frame_.front();
  for (const std::int32_t id : untracked_ids_) {
    ContactRecord record = anchor;
    record.identifier = id;
    frame_.push_back(record);
  }
}

}  // namespace glidemark::platform
