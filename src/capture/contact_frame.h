// `on_contact_frame`: the callback that the multitouch framework calls for every frame of every
// started device, on the framework's own threads. It turns the frame's 96-byte contact records
// into a `Frame` and offers it, with the device it came from, to the frame channel without
// waiting; a full or closed channel, or a cell not set yet, drops the frame. Nothing else is
// touched, so any number of devices may call it at once. `deliver_device_gone` queues the
// notice that a device went, which is never dropped.
#pragma once

#include <cstdint>

#include "capture/frame_sender.h"
#include "capture/touch_frame.h"
#include "platform/multitouch/multitouch.h"

namespace glidemark::capture {

// The frame of one callback: a `TouchPoint` for each record in state 3 or 4, in record order,
// with y turned downwards (one minus the record's y). A negative count counts as 0, and a null
// `contacts` gives an empty frame. Reads the records by their byte offsets, so they need no
// particular alignment.
[[nodiscard]] Frame frame_from_contacts(const void* contacts, std::int32_t count);

// The key of a framework device.
[[nodiscard]] DeviceKey device_key(MTDeviceRef device);

// Offers the frame of these records from `device` to the sender in `cell`; nothing when the
// cell is empty.
void deliver_contacts(const FrameSenderCell& cell, MTDeviceRef device, const void* contacts,
                      std::int32_t count);

// Queues the notice that `device` went with the sender in `cell`; nothing when the cell is
// empty. Called after the device's last frame, on the thread that delivered it or later.
void deliver_device_gone(const FrameSenderCell& cell, MTDeviceRef device);

// The framework's frame callback over the process's `frame_sender`. Always answers 0.
std::int32_t on_contact_frame(MTDeviceRef device, const void* contacts, std::int32_t count,
                              double timestamp, std::int32_t frame);

}  // namespace glidemark::capture
