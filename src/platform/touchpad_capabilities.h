// What makes an evdev device a touchpad, in one place: the property INPUT_PROP_POINTER (it
// moves a pointer, unlike a touch screen) and the multitouch protocol-B axes ABS_MT_SLOT,
// ABS_MT_POSITION_X and ABS_MT_POSITION_Y. The capture layer reads these bits from the open
// device; the Input Monitoring probe reads them from sysfs, which needs no right, so that it
// also finds the touchpads this process may not open. Both ask the same question here.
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

}  // namespace glidemark::platform
