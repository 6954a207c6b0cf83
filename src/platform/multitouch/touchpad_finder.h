// Telling a touchpad among the evdev devices, and opening it (touchpad_hub.h lists them).
//
// A touchpad is an event device ("event*" in the directory, normally /dev/input) with the
// capabilities of platform/touchpad_capabilities.h (a pointer device with the protocol-B
// multitouch axes). A node that cannot be opened for reading, or that is no input device, is
// simply no touchpad: on a machine without one, or without the right to read one, nothing is
// found and nothing is said. Any thread may call these; they share nothing.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/multitouch/evdev_decoder.h"
#include "platform/unique_fd.h"

namespace glidemark::platform {

// What is read of a touchpad when it is opened.
struct TouchpadProbe {
  TouchpadAxes axes;
  bool tool_type = false;  // the device reports ABS_MT_TOOL_TYPE
};

struct Touchpad {
  std::filesystem::path path;
  UniqueFd fd;  // open for reading, blocking
  TouchpadProbe probe;
};

// What the open event device `fd` is, or nothing when it is not a multitouch touchpad.
[[nodiscard]] std::optional<TouchpadProbe> probe_touchpad(int fd);

// The touchpad at `path`, open for reading; nothing when it cannot be opened or is none.
[[nodiscard]] std::optional<Touchpad> open_touchpad(const std::filesystem::path& path);

}  // namespace glidemark::platform
