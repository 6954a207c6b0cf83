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

}  // namespace glidemark::capture
