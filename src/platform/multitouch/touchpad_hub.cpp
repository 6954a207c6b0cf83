/*
 * Holds the touchpads found in one directory and runs the threads that read them and watch for new
 * ones. Both list and the watch's rescans open nodes through consider, which skips a node already
 * held live, so each node is held once. Entries are only ever added to devices_. A reader whose
 * device goes marks it gone, closes its descriptor and reports through notify. spawn counts every
 * thread, and the destructor writes to the stop pipe and then waits for that count to reach zero.
 * mutex_ guards the devices and the watch settings, while running_mutex_ guards only the count.
 */
#include "platform/multitouch/touchpad_hub.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

#include "platform/multitouch/touchpad_reader.h"
#include "platform/thread_name.h"

namespace glidemark::platform {
namespace {

constexpr const char* kReaderThreadName = "glidemark-touchpad";
constexpr const char* kWatchThreadName = "glidemark-touchpads";

bool is_event_node(const std::filesystem::path& path) {
  return path.filename().string().starts_with("event");
}

std::optional<ino_t> inode_of(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return info.st_ino;
}

// The event nodes of `directory`, in name order.
std::vector<std::filesystem::path> event_nodes(const std::filesystem::path& directory) {
  std::vector<std::filesystem::path> nodes;
  std::error_code error;
  for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end;
       it.increment(error)) {
    if (is_event_node(it->path())) nodes.push_back(it->path());
  }
  std::sort(nodes.begin(), nodes.end());
  return nodes;
}

}  // namespace

TouchpadHub::TouchpadHub(std::filesystem::path directory, Open open, ReadState read_state)
    : directory_(std::move(directory)), open_(std::move(open)), read_state_(std::move(read_state)) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) == 0) {
    stop_read_ = UniqueFd(fds[0]);
    stop_write_ = UniqueFd(fds[1]);
  }
}

// One byte makes the read end readable for every thread polling it; the write is retried when a
// signal interrupts it.
TouchpadHub::~TouchpadHub() {
  const char stop = 1;
  while (::write(stop_write_.get(), &stop, 1) < 0 && errno == EINTR) {
  }
  std::unique_lock lock(running_mutex_);
  running_changed_.wait(lock, [&] { return running_ == 0; });
}

// Answers the newly opened device, or null when stat fails, opening fails or a live device holds
// this path with the same inode. A node replaced under a reused name has a new inode and is opened
// again, and so is a path whose device went. open_ runs under mutex_, so two threads considering
// one path cannot both add it.
HubDevice* TouchpadHub::consider(const std::filesystem::path& path) {
  const auto inode = inode_of(path);
  if (!inode) return nullptr;
  std::lock_guard lock(mutex_);
  for (const auto& device : devices_) {
    if (!device->gone && device->touchpad.path == path && device->inode == *inode) return nullptr;
  }
  auto touchpad = open_(path);
  if (!touchpad) return nullptr;
  auto device = std::make_unique<HubDevice>();
  device->hub = this;
  device->touchpad = std::move(*touchpad);
  device->inode = *inode;
  devices_.push_back(std::move(device));
  return devices_.back().get();
}

// Scans first, so each call also picks up touchpads that appeared since the last. Paths sort as
// strings, so event10 comes before event2.
std::vector<HubDevice*> TouchpadHub::list() {
  for (const auto& path : event_nodes(directory_)) (void)consider(path);
  std::vector<HubDevice*> present;
  std::lock_guard lock(mutex_);
  for (const auto& device : devices_) {
    if (!device->gone) present.push_back(device.get());
  }
  std::sort(present.begin(), present.end(), [](const HubDevice* a, const HubDevice* b) {
    return a->touchpad.path < b->touchpad.path;
  });
  return present;
}

// The count rises before the thread exists, so the destructor cannot see zero while a thread is
// starting. If std::thread throws, the count is undone and false is answered.
bool TouchpadHub::spawn(const char* name, std::function<void()> body) {
  {
    std::lock_guard lock(running_mutex_);
    ++running_;
  }
  try {
    std::thread([this, name, body = std::move(body)] {
      set_current_thread_name(name);
      body();
      // The last touch of the hub: its destructor may go on as soon as this is released.
      std::lock_guard lock(running_mutex_);
      --running_;
      running_changed_.notify_all();
    }).detach();
    return true;
  } catch (const std::system_error&) {
    std::lock_guard lock(running_mutex_);
    --running_;
    running_changed_.notify_all();
    return false;
  }
}

// exchange makes a second start answer 0 without a second thread; after a failed spawn the flag is
// cleared, so a later start can try again.
std::int32_t TouchpadHub::start(HubDevice* device) {
  if (device->gone || device->started.exchange(true)) return 0;
  if (!spawn(kReaderThreadName, [this, device] { run_reader(device); })) {
    device->started.store(false);
    return -1;
  }
  return 0;
}

void TouchpadHub::run_reader(HubDevice* device) {
  const Touchpad& touchpad = device->touchpad;
  // Frames are numbered from 1, separately for each reader.
  std::int32_t frame_number = 0;
  const ReaderEnd end = read_touchpad(
      touchpad.fd.get(), stop_read_.get(), touchpad.probe.axes,
      [&] { return read_state_(touchpad); },
      [&](const std::vector<ContactRecord>& frame, double timestamp) {
        const MTContactFrameCallback callback = device->callback.load();
        if (callback == nullptr) return;
        callback(device, frame.empty() ? nullptr : frame.data(),
                 static_cast<std::int32_t>(frame.size()), timestamp, ++frame_number);
      });
  // Only a device that went is marked and reported; any other end returns quietly.
  if (end != ReaderEnd::kDeviceGone) return;
  {
    // Under mutex_, so consider sees the device as gone and may open its path anew.
    std::lock_guard lock(mutex_);
    device->gone = true;
    device->touchpad.fd.reset();
  }
  notify(device, false);
}

// The callback is copied under mutex_ but called without it, so it may call list or start, which
// take mutex_ themselves.
void TouchpadHub::notify(HubDevice* device, bool present) {
  MTDeviceWatchCallback callback = nullptr;
  void* context = nullptr;
  {
    std::lock_guard lock(mutex_);
    callback = watch_callback_;
    context = watch_context_;
  }
  if (callback != nullptr) callback(context, device, present ? 1 : 0);
}

std::int32_t TouchpadHub::watch(MTDeviceWatchCallback callback, void* context) {
  {
    std::lock_guard lock(mutex_);
    // watching_ is claimed before any setup, so a concurrent second call answers -1; every later
    // failure releases it.
    if (watching_ || callback == nullptr) return -1;
    watching_ = true;
  }
  UniqueFd inotify(inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
  // IN_ATTRIB also brings in a node whose attributes, such as permissions, change after it was
  // created.
  if (!inotify || inotify_add_watch(inotify.get(), directory_.c_str(),
                                    IN_CREATE | IN_ATTRIB | IN_MOVED_TO) < 0) {
    std::lock_guard lock(mutex_);
    watching_ = false;
    return -1;
  }
  {
    std::lock_guard lock(mutex_);
    watch_callback_ = callback;
    watch_context_ = context;
  }
  // The move-only descriptor is held in a shared_ptr because std::function needs a copyable
  // callable; it closes when the thread's function is destroyed.
  if (!spawn(kWatchThreadName, [this, inotify = std::make_shared<UniqueFd>(std::move(inotify))] {
        run_watch(inotify->get());
      })) {
    std::lock_guard lock(mutex_);
    watching_ = false;
    watch_callback_ = nullptr;
    return -1;
  }
  return 0;
}

void TouchpadHub::rescan() {
  for (const auto& path : event_nodes(directory_)) {
    if (HubDevice* device = consider(path)) notify(device, true);
  }
}

void TouchpadHub::run_watch(int inotify_fd) {
  // A touchpad that appeared between the list and the watch: the watch was set up first, so
  // one appearing now is seen either here or by the watch.
  rescan();
  alignas(inotify_event) char buffer[4096];
  while (true) {
    pollfd waits[2] = {{inotify_fd, POLLIN, 0}, {stop_read_.get(), POLLIN, 0}};
    const int ready = ::poll(waits, 2, -1);
    if (ready < 0 && errno == EINTR) continue;
    // A readable stop pipe or a failed poll ends the watch.
    if (ready < 0 || waits[1].revents != 0) return;
    const ssize_t got = ::read(inotify_fd, buffer, sizeof buffer);
    // The descriptor is non-blocking, so an empty read reports EAGAIN and the loop waits again.
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) return;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      // Each record is its header plus len bytes of name, so this steps to the next record.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->mask & IN_Q_OVERFLOW) rescan();  // events were lost: look at every node
      // Nameless events, such as an overflow, carry no node to consider.
      if (event->len == 0) continue;
      const std::filesystem::path path = directory_ / event->name;
      if (!is_event_node(path)) continue;
      if (HubDevice* device = consider(path)) notify(device, true);
    }
  }
}

}  // namespace glidemark::platform
