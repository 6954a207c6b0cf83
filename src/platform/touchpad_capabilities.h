// What makes an evdev device a touchpad, in one place: the property INPUT_PROP_POINTER (it
// moves a pointer, unlike a touch screen) and the multitouch protocol-B axes ABS_MT_SLOT,
// ABS_MT_POSITION_X and ABS_MT_POSITION_Y. The capture layer reads these bits from the open
// device; the Input Monitoring probe reads them from sysfs, which needs no right, so that it
// also finds the touchpads this process may not open. Both ask the same question here, and
// read a touchpad's finger count from the same keys.
#pragma once

#include <linux/input.h>

namespace glidemark::platform {

// `has_property(bit)` and `has_axis(bit)` answer whether the device sets that property or
// absolute-axis bit.
template <typename HasProperty, typename HasAxis>
[[nodiscard]] bool has_touchpad_capabilities(HasProperty has_property, HasAxis has_axis) {
  return has_property(INPUT_PROP_POINTER) && has_axis(ABS_MT_SLOT) && has_axis(ABS_MT_POSITION_X) &&
         has_axis(ABS_MT_POSITION_Y);
}

// The finger count of a BTN_TOOL_* key (BTN_TOOL_FINGER 1 to BTN_TOOL_QUINTTAP 5); 0 for any
// other key. A touchpad holds the key of the number of fingers on it; the keys it has tell how
// many fingers it can tell of.
[[nodiscard]] constexpr int tool_key_fingers(unsigned code) {
  switch (code) {
    case BTN_TOOL_FINGER:
      return 1;
    case BTN_TOOL_DOUBLETAP:
      return 2;
    case BTN_TOOL_TRIPLETAP:
      return 3;
    case BTN_TOOL_QUADTAP:
      return 4;
    case BTN_TOOL_QUINTTAP:
      return 5;
    default:
      return 0;
  }
}

// The BTN_TOOL_* keys, from one finger to five.
inline constexpr unsigned kToolKeys[] = {BTN_TOOL_FINGER, BTN_TOOL_DOUBLETAP, BTN_TOOL_TRIPLETAP,
                                         BTN_TOOL_QUADTAP, BTN_TOOL_QUINTTAP};

}  // namespace glidemark::platform
