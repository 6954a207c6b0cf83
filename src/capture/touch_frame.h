// Contact frames: what passes from the multitouch callback to the capture thread. Plain values.
#pragma once

#include <cstdint>
#include <vector>

namespace glidemark::capture {

// One finger on the trackpad.
struct TouchPoint {
  double x = 0.0;       // 0 at the left edge, 1 at the right
  double y = 0.0;       // 0 at the top edge, 1 at the bottom, as on screen
  double size = 0.0;    // the contact's size; nothing downstream reads it
  std::int32_t id = 0;  // stays the same while the finger stays down

  friend bool operator==(const TouchPoint&, const TouchPoint&) = default;
};

// The fingers of one moment; empty when no finger is down.
using Frame = std::vector<TouchPoint>;

// Which touchpad a frame came from: the framework's handle of the device, as a number. Only
// compared; a device that comes back after it went is a new device with a new handle.
using DeviceKey = std::uintptr_t;

// What travels from the devices to the capture thread: a frame of one device, or the notice
// that the device went (`gone`, with no touches), after which no frame of it comes.
struct DeviceFrame {
  DeviceKey device = 0;
  Frame touches;
  bool gone = false;
};

}  // namespace glidemark::capture
