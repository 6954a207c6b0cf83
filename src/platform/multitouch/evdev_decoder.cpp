#include "platform/multitouch/evdev_decoder.h"

#include <linux/input.h>

#include <algorithm>

namespace glidemark::platform {
namespace {

// `raw` on its axis as 0..1; a degenerate axis gives 0.
float scaled(std::int32_t raw, AxisRange range) {
  if (range.maximum <= range.minimum) return 0.0f;
  const double t = (static_cast<double>(raw) - range.minimum) /
                   (static_cast<double>(range.maximum) - range.minimum);
  return static_cast<float>(std::clamp(t, 0.0, 1.0));
}

}  // namespace

EvdevDecoder::EvdevDecoder(const TouchpadAxes& axes)
    : axes_(axes),
      slots_(static_cast<std::size_t>(std::clamp(axes.slot_count, 0, kMaxSlots))),
      current_slot_(axes.current_slot) {
  frame_.reserve(slots_.size());
}

EvdevDecoder::Slot* EvdevDecoder::current() {
  if (current_slot_ < 0 || current_slot_ >= static_cast<std::int32_t>(slots_.size())) {
    return nullptr;
  }
  return &slots_[static_cast<std::size_t>(current_slot_)];
}

bool EvdevDecoder::feed(const InputEvent& event) {
  if (event.type == EV_SYN && event.code == SYN_DROPPED) {
    end_all_contacts();
    dropping_ = true;
    return false;
  }
  if (event.type == EV_SYN && event.code == SYN_REPORT) {
    dropping_ = false;
    build_frame();
    return true;
  }
  if (dropping_) return false;
  if (event.type == EV_KEY && event.code == BTN_TOUCH && event.value == 0) {
    end_all_contacts();
  } else if (event.type == EV_ABS) {
    handle_abs(event.code, event.value);
  }
  return false;
}

void EvdevDecoder::handle_abs(std::uint16_t code, std::int32_t value) {
  if (code == ABS_MT_SLOT) {
    current_slot_ = value;
    return;
  }
  Slot* slot = current();
  if (slot == nullptr) return;
  switch (code) {
    case ABS_MT_TRACKING_ID:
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
    default:
      break;
  }
}

void EvdevDecoder::end_all_contacts() {
  for (Slot& slot : slots_) slot.tracking_id = -1;
}

void EvdevDecoder::build_frame() {
  frame_.clear();
  for (const Slot& slot : slots_) {
    if (slot.tracking_id < 0) continue;
    ContactRecord record{};
    record.identifier = slot.tracking_id;
    record.state = kContactTouching;
    record.x = scaled(slot.x, axes_.x);
    record.y = 1.0f - scaled(slot.y, axes_.y);
    record.size = axes_.touch_major ? scaled(slot.touch_major, *axes_.touch_major) : 0.0f;
    frame_.push_back(record);
  }
}

}  // namespace glidemark::platform
