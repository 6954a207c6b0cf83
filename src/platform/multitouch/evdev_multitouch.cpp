// libglidemark_multitouch: the multitouch framework's entry points over the evdev touchpads of
// /dev/input (touchpad_hub.h), with the watch for touchpads that appear and go. Each started
// device gets a reader thread, "glidemark-touchpad", that sleeps until its device sends
// events, decodes them and calls the registered callback once per frame.

#include <vector>

#include "platform/core_foundation.h"
#include "platform/multitouch/device_state.h"
#include "platform/multitouch/multitouch.h"
#include "platform/multitouch/touchpad_hub.h"

#define GLIDEMARK_EXPORT extern "C" __attribute__((visibility("default")))

namespace glidemark::platform {
namespace {

// The process's touchpads. Like the devices and the lists, it lives while the library is
// loaded: until the process exits, or until the loader closes a library that found nothing to
// read, when no thread of it runs. Going, it stops its threads and waits for them.
TouchpadHub& hub() {
  static TouchpadHub instance(
      "/dev/input", open_touchpad,
      [](const Touchpad& touchpad) { return read_evdev_state(touchpad.fd.get(), touchpad.probe); });
  return instance;
}

}  // namespace
}  // namespace glidemark::platform

using glidemark::platform::HubDevice;

GLIDEMARK_EXPORT CFArrayRef MTDeviceCreateList() {
  const auto present = glidemark::platform::hub().list();
  if (present.empty()) return nullptr;
  std::vector<const void*> devices(present.begin(), present.end());
  return CFArrayCreate(nullptr, devices.data(), static_cast<CFIndex>(devices.size()), nullptr);
}

GLIDEMARK_EXPORT std::int32_t MTRegisterContactFrameCallback(MTDeviceRef ref,
                                                             MTContactFrameCallback callback) {
  if (ref == nullptr) return -1;
  static_cast<HubDevice*>(ref)->callback.store(callback);
  return 0;
}

GLIDEMARK_EXPORT std::int32_t MTDeviceStart(MTDeviceRef ref, std::int32_t) {
  if (ref == nullptr) return -1;
  auto* device = static_cast<HubDevice*>(ref);
  return device->hub->start(device);
}

GLIDEMARK_EXPORT std::int32_t glidemark_watch_devices(MTDeviceWatchCallback callback,
                                                      void* context) {
  return glidemark::platform::hub().watch(callback, context);
}
