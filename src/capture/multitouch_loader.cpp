#include "capture/multitouch_loader.h"

#include <bit>
#include <utility>

namespace glidemark::capture {
namespace {

template <typename Fn>
Result<Fn> resolve(void* library, const char* name) {
  (void)dlerror();
  void* address = dlsym(library, name);
  if (address == nullptr) {
    if (const char* error = dlerror()) return std::unexpected(std::string(error));
    return std::unexpected(std::string(name) + " resolved to a null address");
  }
  return std::bit_cast<Fn>(address);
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

Result<std::size_t> start_multitouch(const std::string& path, MTContactFrameCallback callback) {
  auto library = load_multitouch_library(path);
  if (!library) return std::unexpected("MultitouchSupport unavailable: " + library.error());
  auto create_list = resolve_mt_device_create_list(library->get());
  if (!create_list) return std::unexpected(std::move(create_list.error()));
  auto register_callback = resolve_mt_register_contact_frame_callback(library->get());
  if (!register_callback) return std::unexpected(std::move(register_callback.error()));
  auto start_device = resolve_mt_device_start(library->get());
  if (!start_device) return std::unexpected(std::move(start_device.error()));

  CFArrayRef devices = (*create_list)();
  if (devices == nullptr) return std::unexpected(std::string(kNoMultitouchDevices));
  std::size_t started = 0;
  for (CFIndex i = 0; i < CFArrayGetCount(devices); ++i) {
    auto device = const_cast<void*>(CFArrayGetValueAtIndex(devices, i));
    if (device == nullptr) continue;
    (void)(*register_callback)(device, callback);
    (void)(*start_device)(device, 0);
    ++started;
  }
  if (started == 0) return std::unexpected(std::string(kNoMultitouchDevices));
  // The framework now calls into this process: it stays loaded for good.
  (void)library->release();
  return started;
}

}  // namespace glidemark::capture
