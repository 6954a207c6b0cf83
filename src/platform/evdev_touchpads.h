// Finds the touchpads among the kernel's input event devices and tells whether this process
// may read them: the Linux meaning of the Input Monitoring permission. A touchpad is what the
// multitouch layer reads, by the one test of platform/touchpad_capabilities.h. Here the
// capabilities are read from sysfs, which needs no permission, so that a touchpad this
// process may not open is still found; only the open of the device node needs the right.
//
// Pure file-system reads, no state: any thread may call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glidemark::platform {

struct InputPaths {
  std::string sys_class_input =
      "/sys/class/input";  // holds eventN/device/{capabilities/abs,capabilities/key,properties}
  std::string dev_input = "/dev/input";  // holds the eventN nodes
};

// True when bit `bit` is set in a sysfs bitmap: hexadecimal words of the kernel's long size,
// separated by blanks, most significant first ("660800011000003").
[[nodiscard]] bool bitmap_has(std::string_view bitmap, unsigned bit);

// Whether a device with these sysfs "capabilities/abs" and "properties" texts is a touchpad.
[[nodiscard]] bool is_touchpad(std::string_view abs_bitmap, std::string_view properties_bitmap);

// The device nodes (dev_input + "/eventN") of every touchpad, in name order.
[[nodiscard]] std::vector<std::string> find_touchpad_nodes(const InputPaths& paths);

// The most fingers that any touchpad can tell of: the highest BTN_TOOL_* key of its sysfs
// "capabilities/key" (BTN_TOOL_FINGER 1 to BTN_TOOL_QUINTTAP 5; the kernel gives a touchpad
// the keys up to its slot count, and drivers add the counts they feel beyond their slots).
// Nothing when there is no touchpad, or none has such a key.
[[nodiscard]] std::optional<int> touchpad_finger_limit(const InputPaths& paths);

// kListenAccessGranted when some touchpad node opens for reading, kListenAccessDenied when
// touchpads exist and none opens, kListenAccessUnknown when there is no touchpad.
[[nodiscard]] std::uint32_t touchpad_read_access(const InputPaths& paths);

}  // namespace glidemark::platform
