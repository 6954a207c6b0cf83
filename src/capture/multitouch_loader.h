// Loading the multitouch framework at run time and starting its devices.
//
// The framework is a shared library found by path: the program's own build
// (libglidemark_multitouch, next to the executable, its path fixed at build time) or, in tests,
// a scripted build. It is opened with dlopen (RTLD_LAZY | RTLD_LOCAL) and its three entry
// points are found with dlsym, as the host's framework would be. Called once, at start-up, on
// the main thread; the functions share no state.
#pragma once

#include <dlfcn.h>

#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "platform/multitouch/multitouch.h"

namespace glidemark::capture {

template <typename T>
using Result = std::expected<T, std::string>;

struct LibraryCloser {
  void operator()(void* library) const noexcept { dlclose(library); }
};
// An open library, closed when the handle goes away unless it is released.
using LibraryHandle = std::unique_ptr<void, LibraryCloser>;

// The failure of a framework that lists no device.
inline constexpr const char* kNoMultitouchDevices = "no multitouch devices found";

// The path of the framework the program loads.
[[nodiscard]] const char* multitouch_library_path();

// Opens the library at `path`. Fails with dlerror's text, or with "dlopen failed, but system
// did not report the error" when it gives none.
[[nodiscard]] Result<LibraryHandle> load_multitouch_library(const std::string& path);

// The entry points, each found by its name. Any pending dlerror is cleared first. Fails with
// dlerror's text, or, when dlsym finds a null address without an error, with
// "<name> resolved to a null address".
[[nodiscard]] Result<MTDeviceCreateListFn> resolve_mt_device_create_list(void* library);
[[nodiscard]] Result<MTRegisterContactFrameCallbackFn> resolve_mt_register_contact_frame_callback(
    void* library);
[[nodiscard]] Result<MTDeviceStartFn> resolve_mt_device_start(void* library);
// Our frameworks' device watch (platform/multitouch/multitouch.h); null when the library has
// none, as other builds of the framework do not.
[[nodiscard]] MTDeviceWatchFn resolve_mt_device_watch(void* library);

// A device that appeared or went after the start, and the number of devices present then.
struct DeviceChange {
  MTDeviceRef device = nullptr;
  bool present = false;  // false: the device went and delivers no more frames
  std::size_t count = 0;
};

// Told of each device that appears or goes after the start, on a thread of the framework's.
// The calls come one at a time, in the order of the changes, while the watch's own lock is
// held (so a count never overtakes a later one): the callee takes only locks of its own and
// never calls into the framework. A device that went is told after its last frame.
using DeviceChanged = std::function<void(const DeviceChange& change)>;

// Loads the framework at `path`, registers `callback` on every device of its list and starts
// each device (registration and start of one device before the next is taken), and answers
// the number of devices started. On success the library, the list and the devices stay
// alive until the process exits. Failures, with the library closed again when it was opened:
// "MultitouchSupport unavailable: " followed by the loader's text; the resolver's text
// unchanged; "no multitouch devices found" when the list is null or holds no device.
// Device callbacks may start arriving, on the framework's threads, as soon as the first
// device is started.
//
// When the framework has a device watch and `changed` is given, a device that appears later
// is registered and started as a listed one and `changed` is told of it and the new count, as
// it is when a device goes; the library then stays loaded also after "no multitouch devices found",
// so a touchpad connected later is still read. Without a watch nothing changes after the
// start.
[[nodiscard]] Result<std::size_t> start_multitouch(const std::string& path,
                                                   MTContactFrameCallback callback,
                                                   DeviceChanged changed = {});

}  // namespace glidemark::capture
