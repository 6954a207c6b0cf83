// The multitouch framework's interface: its three entry points and the 96-byte contact record
// that its frame callback receives. Our own libraries implement it (libglidemark_multitouch
// reads evdev touchpads; a scripted build replays frames for tests), and the capture side loads
// one of them at run time with dlopen/dlsym by these names, exactly as it would load the host's.
//
// Threads: `MTDeviceCreateList`, `MTRegisterContactFrameCallback` and `MTDeviceStart` are
// called once, from one thread, at start-up. After `MTDeviceStart` the callback runs on a
// thread of the framework's own, one per device, for every frame of that device.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core_foundation.h"

extern "C" {

// One device of the list; opaque to callers.
using MTDeviceRef = void*;

// The frame callback: the device, a pointer to the first of `count` contact records (null when
// there are none), the frame's time in seconds and the frame's number. The answer is ignored.
using MTContactFrameCallback = std::int32_t (*)(MTDeviceRef device, const void* contacts,
                                                std::int32_t count, double timestamp,
                                                std::int32_t frame);

// An array of every multitouch device, or null when there is none. The array and the devices
// live until the process exits.
using MTDeviceCreateListFn = CFArrayRef (*)();
// Sets the frame callback of a device, replacing an earlier one. Answers 0, or -1 for a null
// device.
using MTRegisterContactFrameCallbackFn = std::int32_t (*)(MTDeviceRef device,
                                                          MTContactFrameCallback callback);
// Starts delivering the device's frames (`mode` 0 is the only mode). Answers 0, -1 when the
// device is null or cannot be started; a second start of a device does nothing and answers 0.
using MTDeviceStartFn = std::int32_t (*)(MTDeviceRef device, std::int32_t mode);

// An addition of our own frameworks, which the capture side uses when a build exports it and
// does without otherwise: a watch for devices that appear or go after the list was made.
// `callback(context, device, 1)` hands over a device that is in no list made before (register
// and start it as a listed one); `callback(context, device, 0)` says that a device went: it
// comes after the device's last frame, the device delivers no more frames, and its handle stays
// valid. The callback runs on a thread of the
// framework's. Answers 0 when the watch runs, -1 when there is none (a second watch, or
// nothing to watch).
using MTDeviceWatchCallback = void (*)(void* context, MTDeviceRef device, std::int32_t present);
using MTDeviceWatchFn = std::int32_t (*)(MTDeviceWatchCallback callback, void* context);

}  // extern "C"

namespace glidemark::platform {

inline constexpr const char* kMTDeviceCreateList = "MTDeviceCreateList";
inline constexpr const char* kMTRegisterContactFrameCallback = "MTRegisterContactFrameCallback";
inline constexpr const char* kMTDeviceStart = "MTDeviceStart";
inline constexpr const char* kMTDeviceWatch = "glidemark_watch_devices";

// The contact state of a finger that touches the surface. The capture side keeps records in
// state 3 or 4; our framework reports every touching finger as 4.
inline constexpr std::int32_t kContactTouching = 4;

// One contact as the callback receives it: 96 bytes, of which only these fields carry meaning;
// every other byte is zero.
struct ContactRecord {
  std::uint8_t reserved0[16];
  std::int32_t identifier;  // stays the same while the finger stays down
  std::int32_t state;
  std::uint8_t reserved1[8];
  float x;  // 0 at the left edge, 1 at the right
  float y;  // 0 at the bottom edge, 1 at the top (the framework's direction)
  std::uint8_t reserved2[8];
  float size;
  std::uint8_t reserved3[44];
};

inline constexpr std::size_t kContactRecordSize = 96;
static_assert(sizeof(ContactRecord) == kContactRecordSize);
static_assert(offsetof(ContactRecord, identifier) == 16);
static_assert(offsetof(ContactRecord, state) == 20);
static_assert(offsetof(ContactRecord, x) == 32);
static_assert(offsetof(ContactRecord, y) == 36);
static_assert(offsetof(ContactRecord, size) == 48);

}  // namespace glidemark::platform
