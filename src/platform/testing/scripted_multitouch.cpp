// libglidemark_multitouch_scripted: see scripted_multitouch.h. Built again with
// GLIDEMARK_SCRIPTED_WITHOUT_START, which leaves "MTDeviceStart" out, with
// GLIDEMARK_SCRIPTED_ONE_DEVICE, whose list holds one device until a test sets another, and
// with GLIDEMARK_SCRIPTED_PLAYER as well, which plays the frames of frame_player.h on the
// first device started. GLIDEMARK_SCRIPTED_WATCH adds the device watch and the control entry
// point that connects and disconnects devices; with GLIDEMARK_SCRIPTED_PLAYER as well, the
// player starts with the watch and its "connect" and "disconnect" lines do that.

#include "platform/testing/scripted_multitouch.h"

#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core_foundation.h"
#include "platform/multitouch/multitouch.h"
#ifdef GLIDEMARK_SCRIPTED_PLAYER
#include "platform/testing/frame_player.h"
#endif

#define GLIDEMARK_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct ScriptedDevice {
  std::int32_t index = 0;
  MTContactFrameCallback callback = nullptr;
  bool started = false;
};

std::mutex mutex;
// Guarded by mutex. Devices are never freed: the capture side keeps them for the process.
std::deque<ScriptedDevice> all_devices;
std::int32_t list_count = 0;
std::vector<ScriptedDevice*> list;  // the current list; null entries stay null
std::string log;
std::string log_snapshot;
#ifdef GLIDEMARK_SCRIPTED_WATCH
MTDeviceWatchCallback watch_callback = nullptr;
void* watch_context = nullptr;
#endif

}  // namespace

GLIDEMARK_EXPORT void glidemark_script_devices(std::int32_t count, const bool* present) {
  std::lock_guard lock(mutex);
#ifdef GLIDEMARK_SCRIPTED_WATCH
  watch_callback = nullptr;
#endif
  list_count = count;
  list.clear();
  for (std::int32_t i = 0; i < count; ++i) {
    if (present[i]) {
      all_devices.push_back({.index = i, .callback = nullptr, .started = false});
      list.push_back(&all_devices.back());
    } else {
      list.push_back(nullptr);
    }
  }
  log.clear();
}

#ifdef GLIDEMARK_SCRIPTED_ONE_DEVICE
namespace {
// The list holds one device from the moment the library is loaded.
const bool one_device_listed = [] {
  const bool present = true;
  glidemark_script_devices(1, &present);
  return true;
}();
}  // namespace
#endif

GLIDEMARK_EXPORT std::int32_t glidemark_script_frame(std::int32_t index, const void* contacts,
                                                     std::int32_t count) {
  MTContactFrameCallback callback = nullptr;
  ScriptedDevice* device = nullptr;
  {
    std::lock_guard lock(mutex);
    if (index < 0 || index >= static_cast<std::int32_t>(list.size())) return -1;
    device = list[static_cast<std::size_t>(index)];
    if (device == nullptr || !device->started || device->callback == nullptr) return -1;
    callback = device->callback;
  }
  return callback(device, contacts, count, 0.0, 0);
}

GLIDEMARK_EXPORT const char* glidemark_script_log() {
  std::lock_guard lock(mutex);
  log_snapshot = log;
  return log_snapshot.c_str();
}

GLIDEMARK_EXPORT CFArrayRef MTDeviceCreateList() {
  std::lock_guard lock(mutex);
  log += "list;";
  if (list_count < 0) return nullptr;
  std::vector<const void*> values(list.begin(), list.end());
  return CFArrayCreate(nullptr, values.data(), static_cast<CFIndex>(values.size()), nullptr);
}

GLIDEMARK_EXPORT std::int32_t MTRegisterContactFrameCallback(MTDeviceRef ref,
                                                             MTContactFrameCallback callback) {
  if (ref == nullptr) return -1;
  std::lock_guard lock(mutex);
  auto* device = static_cast<ScriptedDevice*>(ref);
  device->callback = callback;
  log += "register " + std::to_string(device->index) + ";";
  return 0;
}

#ifndef GLIDEMARK_SCRIPTED_WITHOUT_START
GLIDEMARK_EXPORT std::int32_t MTDeviceStart(MTDeviceRef ref, std::int32_t mode) {
  if (ref == nullptr) return -1;
  std::lock_guard lock(mutex);
  auto* device = static_cast<ScriptedDevice*>(ref);
  device->started = true;
  log += "start " + std::to_string(device->index) + " " + std::to_string(mode) + ";";
#ifdef GLIDEMARK_SCRIPTED_PLAYER
  const std::int32_t index = device->index;
  glidemark::platform::testing::start_frame_player(
      [index](const glidemark::platform::testing::ScriptedFrame& frame) {
        if (glidemark_script_frame(index, frame.contacts.data(),
                                   static_cast<std::int32_t>(frame.contacts.size())) < 0) {
          std::fputs("[glidemark] frame player: the device took no frame\n", stderr);
        }
      });
#endif
  return 0;
}
#endif

#ifdef GLIDEMARK_SCRIPTED_WATCH
GLIDEMARK_EXPORT std::int32_t glidemark_script_connect(std::int32_t present) {
  MTDeviceWatchCallback callback = nullptr;
  void* context = nullptr;
  ScriptedDevice* device = nullptr;
  {
    std::lock_guard lock(mutex);
    if (watch_callback == nullptr) return -1;
    callback = watch_callback;
    context = watch_context;
    if (present != 0) {
      all_devices.push_back(
          {.index = static_cast<std::int32_t>(list.size()), .callback = nullptr, .started = false});
      device = &all_devices.back();
      list.push_back(device);
      log += "connect " + std::to_string(device->index) + ";";
    } else {
      if (list.empty() || list.back() == nullptr) return -1;
      device = list.back();
      // The device goes: no more frames reach it, as for a device the kernel removed.
      list.back() = nullptr;
      log += "disconnect " + std::to_string(device->index) + ";";
    }
  }
  callback(context, device, present != 0 ? 1 : 0);
  return 0;
}

GLIDEMARK_EXPORT std::int32_t glidemark_watch_devices(MTDeviceWatchCallback callback,
                                                      void* context) {
  {
    std::lock_guard lock(mutex);
    if (watch_callback != nullptr || callback == nullptr) return -1;
    watch_callback = callback;
    watch_context = context;
    log += "watch;";
  }
#ifdef GLIDEMARK_SCRIPTED_PLAYER
  glidemark::platform::testing::start_frame_player(
      [](const glidemark::platform::testing::ScriptedFrame& frame) {
        // The frames go to the device connected last: after a "disconnect" and a "connect",
        // to the new device.
        std::int32_t index = 0;
        {
          std::lock_guard lock(mutex);
          index = static_cast<std::int32_t>(list.size()) - 1;
        }
        if (glidemark_script_frame(index, frame.contacts.data(),
                                   static_cast<std::int32_t>(frame.contacts.size())) < 0) {
          std::fputs("[glidemark] frame player: the device took no frame\n", stderr);
        }
      },
      [](bool connected) {
        if (glidemark_script_connect(connected ? 1 : 0) < 0) {
          std::fputs("[glidemark] frame player: no device to disconnect\n", stderr);
        }
      });
#endif
  return 0;
}
#endif
