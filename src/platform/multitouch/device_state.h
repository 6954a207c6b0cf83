// Reading a touchpad's current state from the device: the selected slot, every slot's contact
// and the BTN_TOOL_* finger count. The reader takes it when it starts (fingers may already be
// down) and after the kernel dropped events, since in protocol B the kernel does not repeat the
// tracking id of a finger that stays down.
//
// `ReadDeviceState` is the seam: the reader of a device calls it on its own thread; tests hand
// in a fake that answers the states they script.
#pragma once

#include <functional>
#include <optional>

#include "platform/multitouch/evdev_decoder.h"
#include "platform/multitouch/touchpad_finder.h"

namespace glidemark::platform {

// The device's state now, or nothing when it cannot be read (the device went away).
using ReadDeviceState = std::function<std::optional<DeviceSnapshot>()>;

// The state of the open touchpad `fd` through its ioctls: EVIOCGABS(ABS_MT_SLOT) for the
// selected slot, EVIOCGMTSLOTS for each slot's tracking id, position, touch major (when the
// device has it) and tool type (when the device has it), EVIOCGKEY for the BTN_TOOL_* keys.
// Nothing when any of these fails.
[[nodiscard]] std::optional<DeviceSnapshot> read_evdev_state(int fd, const TouchpadProbe& probe);

}  // namespace glidemark::platform
