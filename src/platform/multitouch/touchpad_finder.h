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

struct Touchpad {
  std::filesystem::path path;
  UniqueFd fd;  // open for reading, blocking
  TouchpadAxes axes;
};

// The axes of the open event device `fd`, or nothing when it is not a multitouch touchpad.
[[nodiscard]] std::optional<TouchpadAxes> probe_touchpad(int fd);

// Every readable touchpad in `directory`, in the order of their file names; empty when the
// directory does not exist or holds none.
[[nodiscard]] std::vector<Touchpad> find_touchpads(const std::filesystem::path& directory);

}  // namespace glidemark::platform
