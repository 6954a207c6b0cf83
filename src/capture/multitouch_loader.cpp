/*
 * Opens the multitouch framework by path, resolves its entry points with dlsym, then registers the
 * frame callback on each listed device and starts it. When the framework has a device watch and a
 * change callback is given, a heap-allocated DeviceWatch is handed to the framework so that
 * devices arriving later are started the same way and each arrival or departure is reported with
 * the new count. The DeviceWatch's set of present devices is the only shared state; its mutex
 * guards it across the start and the framework's threads. Once the framework may call back into
 * the process, the library handle is released instead of closed.
 */
#include "capture/multitouch_loader.h"

#include <bit>
#include <mutex>
#include <set>
#include <utility>

namespace glidemark::capture {
namespace {

template <typename Fn>
Result<Fn> resolve(void* library, const char* name) {
  (void)dlerror();
  void* address = dlsym(library, name);
  if (address == nullptr) {
    // Both outcomes fail, but dlerror's text tells a missing name apart from one whose address is
    // null.
    if (const char* error = dlerror()) return std::unexpected(std::string(error));
    return std::unexpected(std::string(name) + " resolved to a null address");
  }
  return std::bit_cast<Fn>(address);
}

// What the framework's device watch reaches: the entry points that start a device, and the
// devices present. Lives until the process exits, as the framework may call it any time.
struct DeviceWatch {
  // Set once before the watch starts.
  MTRegisterContactFrameCallbackFn register_callback = nullptr;
  MTDeviceStartFn start_device = nullptr;
  MTContactFrameCallback callback = nullptr;
  DeviceChanged changed;

  // Guarded by mutex.
  std::mutex mutex;
  std::set<MTDeviceRef> present;
};

// Runs on a thread of the framework's.
void on_device_change(void* context, MTDeviceRef device, std::int32_t present) {
  auto* watch = static_cast<DeviceWatch*>(context);
  std::lock_guard lock(watch->mutex);
  if (present != 0) {
    // Ignoring a device already in the set keeps a listed device from being registered, started or
    // reported a second time.
    if (device == nullptr || !watch->present.insert(device).second) return;
    (void)watch->register_callback(device, watch->callback);
    (void)watch->start_device(device, 0);
  } else if (watch->present.erase(device) == 0) {
    // Losing a device that was never recorded reports nothing.
    return;
  }
  // Called while holding the lock, so counts reach the callee in the order of the changes.
  watch->changed({.device = device, .present = present != 0, .count = watch->present.size()});
}

}  // namespace

const char* multitouch_library_path() { return GLIDEMARK_MULTITOUCH_LIBRARY; }

Result<LibraryHandle> load_multitouch_library(const std::string& path) {
  LibraryHandle library(dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL));
  if (!library) {
    const char* error = dlerror();
    return std::unexpected(std::string(
        error != nullptr ? error : "dlopen failed, but system did not report the error"));
  }
  return library;
}

Result<MTDeviceCreateListFn> resolve_mt_device_create_list(void* library) {
  return resolve<MTDeviceCreateListFn>(library, platform::kMTDeviceCreateList);
}

Result<MTRegisterContactFrameCallbackFn> resolve_mt_register_contact_frame_callback(void* library) {
  return resolve<MTRegisterContactFrameCallbackFn>(library,
                                                   platform::kMTRegisterContactFrameCallback);
}

Result<MTDeviceStartFn> resolve_mt_device_start(void* library) {
  return resolve<MTDeviceStartFn>(library, platform::kMTDeviceStart);
}

MTDeviceWatchFn resolve_mt_device_watch(void* library) {
  // A missing watch is not a failure; its error text is dropped.
  auto watch = resolve<MTDeviceWatchFn>(library, platform::kMTDeviceWatch);
  return watch ? *watch : nullptr;
}

Result<std::size_t> start_multitouch(const std::string& path, MTContactFrameCallback callback,
                                     DeviceChanged changed) {
  auto library = load_multitouch_library(path);
  if (!library) return std::unexpected("MultitouchSupport unavailable: " + library.error());
  auto create_list = resolve_mt_device_create_list(library->get());
  if (!create_list) return std::unexpected(std::move(create_list.error()));
  auto register_callback = resolve_mt_register_contact_frame_callback(library->get());
  if (!register_callback) return std::unexpected(std::move(register_callback.error()));
  auto start_device = resolve_mt_device_start(library->get());
  if (!start_device) return std::unexpected(std::move(start_device.error()));

  // The watch is looked up only when a caller listens for changes.
  const MTDeviceWatchFn watch_devices = changed ? resolve_mt_device_watch(library->get()) : nullptr;
  auto* watch = watch_devices != nullptr ? new DeviceWatch : nullptr;
  if (watch != nullptr) {
    watch->register_callback = *register_callback;
    watch->start_device = *start_device;
    watch->callback = callback;
    watch->changed = std::move(changed);
  }

  CFArrayRef devices = (*create_list)();
  std::size_t started = 0;
  for (CFIndex i = 0; devices != nullptr && i < CFArrayGetCount(devices); ++i) {
    auto device = const_cast<void*>(CFArrayGetValueAtIndex(devices, i));
    if (device == nullptr) continue;
    (void)(*register_callback)(device, callback);
    (void)(*start_device)(device, 0);
    if (watch != nullptr) {
      std::lock_guard lock(watch->mutex);
      // Listed devices enter the set before the watch starts, so the watch's own report of them is
      // dropped as a duplicate.
      watch->present.insert(device);
    }
    ++started;
  }
  // The watch is deliberately never freed once accepted, because the framework may call
  // on_device_change with it at any time.
  if (watch != nullptr && watch_devices(on_device_change, watch) == 0) {
    // The framework may hand over devices from now on: it stays loaded, and so does the watch.
    (void)library->release();
  } else {
    delete watch;
  }
  // If the watch was rejected, returning here closes the library through the still-owned handle;
  // with a live watch it was already released.
  if (devices == nullptr || started == 0) {
    return std::unexpected(std::string(kNoMultitouchDevices));
  }
  // The framework now calls into this process: it stays loaded for good.
  (void)library->release();
  return started;
}

}  // namespace glidemark::capture
