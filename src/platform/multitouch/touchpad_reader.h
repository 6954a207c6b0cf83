// The reading of one touchpad: the body of its reader thread. It seeds the decoder with the
// device's state (a finger may already be down), then sleeps until events come, decodes them
// and hands over one frame per report, reading the device's state again after the kernel
// dropped events. It ends when the device does (a read fails or ends: the device went away)
// or when `stop_fd` becomes readable.
//
// Runs on the calling thread; the delivery runs there too.
#pragma once

#include <functional>
#include <vector>

#include "platform/multitouch/device_state.h"
#include "platform/multitouch/evdev_decoder.h"

namespace glidemark::platform {

// One frame: its records (empty when no finger is down) and its time in seconds.
using DeliverFrame = std::function<void(const std::vector<ContactRecord>& records,
                                        double timestamp)>;

enum class ReaderEnd {
  kDeviceGone,  // the device's read failed or ended
  kStopped,     // `stop_fd` became readable
};

// Reads `fd` (input_event records) until one of the ends above. `stop_fd` may be -1 (never
// stopped). The frame of the seed is delivered first, with timestamp 0.
ReaderEnd read_touchpad(int fd, int stop_fd, const TouchpadAxes& axes,
                        const ReadDeviceState& read_state, const DeliverFrame& deliver);

}  // namespace glidemark::platform
