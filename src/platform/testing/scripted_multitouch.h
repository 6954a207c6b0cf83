// The scripted build of the multitouch framework, for tests: libglidemark_multitouch_scripted
// exports the framework's three entry points (platform/multitouch/multitouch.h) over a device
// list that the test sets, and three control entry points with which the test scripts the list,
// plays frames and reads back what the framework was asked to do. A test reaches the control
// entry points with dlopen of the same path (which gives the same loaded library) and dlsym by
// the names below; nothing links against the library.
//
// libglidemark_multitouch_scripted_no_start is the same library without "MTDeviceStart", for
// the loader's missing-entry-point path.
// libglidemark_multitouch_scripted_one_device lists one device from the start, for a program
// started whole that nothing scripts (the end-to-end tests).
// libglidemark_multitouch_played is the one-device build whose device, once started, plays the
// frames that a test writes into the file named by GLIDEMARK_MULTITOUCH_FRAMES (frame_player.h).
// libglidemark_multitouch_scripted_watch also has the device watch of our frameworks and
// `glidemark_script_connect`; libglidemark_multitouch_played_later lists no device and plays
// the frames from the moment the capture side watches, its "connect" line connecting a device,
// "disconnect" taking it away; the frames go to the device connected last.
//
// The library's state is process-wide and guarded by its own lock; frames are delivered
// synchronously on the thread that plays them.
#pragma once

#include <cstdint>

extern "C" {

// Sets the list that the following MTDeviceCreateList calls answer: `count` elements, element i
// a device when `present[i]` is true and null otherwise. A negative `count` makes it answer
// null. Clears the call log. Devices of an earlier list stay valid but receive no more frames.
using GlidemarkScriptDevicesFn = void (*)(std::int32_t count, const bool* present);

// Plays one frame on element `index` of the current list: calls the callback registered for
// that device with `contacts` (96-byte records) and `count`. Answers the callback's answer, or
// -1 when the element is null or out of range, or the device has not been started or has no
// callback.
using GlidemarkScriptFrameFn = std::int32_t (*)(std::int32_t index, const void* contacts,
                                                std::int32_t count);

// The framework calls since the list was last set, in order, each followed by ";":
// "list", "register <index>", "start <index> <mode>", "watch", "connect <index>",
// "disconnect <index>". The text stays valid until the next
// control call.
using GlidemarkScriptLogFn = const char* (*)();

// Connects a new device (`present` 1), appended to the current list and handed to the watch,
// or disconnects the last element of the list (`present` 0), which then turns null and is
// told to the watch as gone. Answers 0, or -1 when nothing watches or nothing is there to
// disconnect. Setting the list ends the watch.
using GlidemarkScriptConnectFn = std::int32_t (*)(std::int32_t present);

}  // extern "C"

namespace glidemark::platform::testing {

inline constexpr const char* kScriptDevices = "glidemark_script_devices";
inline constexpr const char* kScriptFrame = "glidemark_script_frame";
inline constexpr const char* kScriptLog = "glidemark_script_log";
inline constexpr const char* kScriptConnect = "glidemark_script_connect";

}  // namespace glidemark::platform::testing
