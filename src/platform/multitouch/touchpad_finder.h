// Finding the multitouch touchpads among the evdev devices.
//
// A touchpad is an event device ("event*" in the directory, normally /dev/input) with the
// capabilities of platform/touchpad_capabilities.h (a pointer device with the protocol-B
// multitouch axes). Devices that cannot be opened for reading, and files that are not input
// devices, are skipped without a word: on a machine without a touchpad, or without the right to read one, the answer is simply
// empty. Any thread may call these; they share nothing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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

// Every readable touchpad in `directory`, in the order of their file names; empty when the
// directory does not exist or holds none.
[[nodiscard]] std::vector<Touchpad> find_touchpads(const std::filesystem::path& directory);

}  // namespace glidemark::platform
