// libglidemark_multitouch: the multitouch framework's entry points over the evdev touchpads of
// this machine. Each started device gets a reader thread, "glidemark-touchpad", that sleeps in
// read() on the device, decodes its events and calls the registered callback once per frame.
// A reader ends quietly when its device goes away (read fails); nothing else stops it.

#include <linux/input.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core_foundation.h"
#include "platform/multitouch/evdev_decoder.h"
#include "platform/multitouch/multitouch.h"
#include "platform/multitouch/touchpad_finder.h"
#include "platform/thread_name.h"

#define GLIDEMARK_EXPORT extern "C" __attribute__((visibility("default")))

namespace glidemark::platform {
namespace {

constexpr const char* kInputDirectory = "/dev/input";
constexpr const char* kReaderThreadName = "glidemark-touchpad";

struct Device {
  Touchpad touchpad;
  std::atomic<MTContactFrameCallback> callback{nullptr};
  std::atomic<bool> started{false};
};

// Runs on the device's reader thread.
void read_frames(Device* device) {
  set_current_thread_name(kReaderThreadName);
  EvdevDecoder decoder(device->touchpad.axes);
  std::int32_t frame_number = 0;
  input_event events[64];
  while (true) {
    const ssize_t got = ::read(device->touchpad.fd.get(), events, sizeof events);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
    const std::size_t count = static_cast<std::size_t>(got) / sizeof(input_event);
    for (std::size_t i = 0; i < count; ++i) {
      const input_event& e = events[i];
      if (!decoder.feed({e.type, e.code, e.value})) continue;
      const MTContactFrameCallback callback = device->callback.load();
      if (callback == nullptr) continue;
      const auto& frame = decoder.frame();
      const double timestamp =
          static_cast<double>(e.input_event_sec) + static_cast<double>(e.input_event_usec) / 1e6;
      callback(device, frame.empty() ? nullptr : frame.data(),
               static_cast<std::int32_t>(frame.size()), timestamp, ++frame_number);
    }
  }
}

}  // namespace
}  // namespace glidemark::platform

using glidemark::platform::Device;

GLIDEMARK_EXPORT CFArrayRef MTDeviceCreateList() {
  auto touchpads = glidemark::platform::find_touchpads(glidemark::platform::kInputDirectory);
  if (touchpads.empty()) return nullptr;
  // The devices, like the list, live until the process exits.
  std::vector<const void*> devices;
  for (auto& touchpad : touchpads) {
    auto* device = new Device;
    device->touchpad = std::move(touchpad);
    devices.push_back(device);
  }
  return CFArrayCreate(nullptr, devices.data(), static_cast<CFIndex>(devices.size()), nullptr);
}

GLIDEMARK_EXPORT std::int32_t MTRegisterContactFrameCallback(MTDeviceRef ref,
                                                             MTContactFrameCallback callback) {
  if (ref == nullptr) return -1;
  static_cast<Device*>(ref)->callback.store(callback);
  return 0;
}

GLIDEMARK_EXPORT std::int32_t MTDeviceStart(MTDeviceRef ref, std::int32_t) {
  if (ref == nullptr) return -1;
  auto* device = static_cast<Device*>(ref);
  if (device->started.exchange(true)) return 0;
  try {
    std::thread(glidemark::platform::read_frames, device).detach();
  } catch (const std::system_error&) {
    device->started.store(false);
    return -1;
  }
  return 0;
}
