// The touchpads of one input directory (/dev/input in the program) as the framework's
// devices: the list, a reader thread per started device, and a watch for touchpads that
// appear later (a Bluetooth or USB pad connected, an I2C pad the kernel re-creates on resume)
// and for those that go.
//
// A touchpad appears when an "event*" node is created in the directory or its permissions
// change (udev sets them after the node exists, so a first open may be refused) and the node
// opens as a touchpad; a node that already belongs to a device present (the same file) is not
// opened again. A touchpad goes when its reader's read ends (the kernel removed the device):
// its file is closed and the watch is told, on the reader's thread after the device's last
// frame, so a listener that ends a drawing on that notice has seen all of it. A device lives as
// long as the hub (the capture side may hold it for the whole process); one that went receives no
// more frames.
//
// Thread-safety: every member may be called from any thread. The watch's callback runs on the
// watch thread (devices that appear) and on a reader thread (a device that went), one call at
// a time per thread; frame callbacks run on the device's reader thread.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/multitouch/device_state.h"
#include "platform/multitouch/multitouch.h"
#include "platform/multitouch/touchpad_finder.h"
#include "platform/unique_fd.h"

namespace glidemark::platform {

class TouchpadHub;

// What an MTDeviceRef of the evdev framework points at.
struct HubDevice {
  TouchpadHub* hub = nullptr;
  Touchpad touchpad;
  ino_t inode = 0;
  std::atomic<MTContactFrameCallback> callback{nullptr};
  std::atomic<bool> started{false};
  std::atomic<bool> gone{false};
};

class TouchpadHub {
 public:
  // Opens the node at a path as a touchpad, or nothing.
  using Open = std::function<std::optional<Touchpad>(const std::filesystem::path&)>;
  // Reads an open touchpad's state (the program's: read_evdev_state).
  using ReadState = std::function<std::optional<DeviceSnapshot>(const Touchpad&)>;

  TouchpadHub(std::filesystem::path directory, Open open, ReadState read_state);
  // Stops the watch and every reader and waits for them.
  ~TouchpadHub();
  TouchpadHub(const TouchpadHub&) = delete;
  TouchpadHub& operator=(const TouchpadHub&) = delete;

  // Every touchpad present, in the order of their file names: the devices already open and
  // those that open now.
  [[nodiscard]] std::vector<HubDevice*> list();

  // Starts the device's reader: it seeds from the device's state, then calls the device's
  // frame callback once per frame. Answers 0, or -1 when the thread cannot start; a device
  // started before, or gone, answers 0 and nothing happens.
  std::int32_t start(HubDevice* device);

  // Starts watching the directory: `callback(context, device, 1)` for each touchpad that
  // appears from now on (and one that appeared since the list, so none is missed), and
  // `callback(context, device, 0)` for a started device that went. One watch per hub; a
  // second call answers -1, as does a directory that cannot be watched.
  std::int32_t watch(MTDeviceWatchCallback callback, void* context);

 private:
  // Opens the node at `path` when it is a touchpad not yet present. Answers the new device.
  HubDevice* consider(const std::filesystem::path& path);
  // Considers every node of the directory, telling the watch of each new touchpad.
  void rescan();
  void run_watch(int inotify_fd);
  void run_reader(HubDevice* device);
  void notify(HubDevice* device, bool present);
  // Runs `body` on a detached thread counted in `running_`; false when none starts.
  bool spawn(const char* name, std::function<void()> body);

  // Set once at construction.
  const std::filesystem::path directory_;
  const Open open_;
  const ReadState read_state_;
  UniqueFd stop_read_;  // readable once the hub stops
  UniqueFd stop_write_;

  // Guarded by mutex_.
  std::mutex mutex_;
  std::vector<std::unique_ptr<HubDevice>> devices_;
  MTDeviceWatchCallback watch_callback_ = nullptr;
  void* watch_context_ = nullptr;
  bool watching_ = false;

  // Guarded by running_mutex_: the threads of this hub still running.
  std::mutex running_mutex_;
  std::condition_variable running_changed_;
  int running_ = 0;
};

}  // namespace glidemark::platform
