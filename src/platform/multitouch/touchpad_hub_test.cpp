// The hub over a temporary directory that stands in for /dev/input: nodes are plain files, a
// pipe per node stands in for the device (its read end is what the hub reads; closing the
// write end is the kernel removing the device), and the opener tells which nodes are
// touchpads. The watch runs on its real inotify thread.
#include "platform/multitouch/touchpad_hub.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/input.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace glidemark::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kWait = 10s;

// What the watch and the frame callbacks reported, in order: "+event3", "-event3", or a
// frame "event3:<ids>".
class Reports {
 public:
  void add(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
    changed_.notify_all();
  }
  // Waits until `count` lines came; answers them all.
  std::vector<std::string> wait_for(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, kWait, [&] { return lines_.size() >= count; });
    return lines_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> lines_;
};

Reports* reports_of_frames = nullptr;

std::int32_t on_frame(MTDeviceRef device, const void* contacts, std::int32_t count, double,
                      std::int32_t) {
  std::string line = static_cast<HubDevice*>(device)->touchpad.path.filename().string() + ":";
  const auto* records = static_cast<const ContactRecord*>(contacts);
  for (std::int32_t i = 0; i < count; ++i) line += std::to_string(records[i].identifier) + ",";
  reports_of_frames->add(line);
  return 0;
}

void on_device(void* context, MTDeviceRef device, std::int32_t present) {
  auto* hub_device = static_cast<HubDevice*>(device);
  static_cast<Reports*>(context)->add((present != 0 ? "+" : "-") +
                                      hub_device->touchpad.path.filename().string());
  if (present != 0) {
    hub_device->callback.store(on_frame);
    (void)hub_device->hub->start(hub_device);
  }
}

class TouchpadHubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "glidemark-hub-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    reports_of_frames = &reports_;
  }
  void TearDown() override {
    hub_.reset();  // stops the watch and the readers still running
    reports_of_frames = nullptr;
    fs::remove_all(dir_);
  }

  // A touchpad node: the file, and the device behind it until `unplug`.
  void plug(const std::string& name) {
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    {
      std::lock_guard lock(mutex_);
      devices_[name] = {UniqueFd(fds[0]), UniqueFd(fds[1])};
    }
    std::ofstream(dir_ / name) << "touchpad";
  }
  // The kernel removes the device: its node goes, and its reads end.
  void unplug(const std::string& name) {
    fs::remove(dir_ / name);
    std::lock_guard lock(mutex_);
    devices_.erase(name);
  }
  void touch(const std::string& name, std::int32_t id) {
    std::lock_guard lock(mutex_);
    const int fd = devices_.at(name).second.get();
    for (const input_event e : {input_event{{}, EV_ABS, ABS_MT_TRACKING_ID, id},
                                input_event{{}, EV_SYN, SYN_REPORT, 0}}) {
      ASSERT_EQ(::write(fd, &e, sizeof e), static_cast<ssize_t>(sizeof e));
    }
  }

  TouchpadHub& hub() {
    if (!hub_) {
      hub_ = std::make_unique<TouchpadHub>(
          dir_,
          [this](const fs::path& path) -> std::optional<Touchpad> {
            std::lock_guard lock(mutex_);
            auto it = devices_.find(path.filename().string());
            if (it == devices_.end() || !readable_) return std::nullopt;
            TouchpadProbe probe;
            probe.axes.slot_count = 1;
            probe.axes.x = {0, 100};
            probe.axes.y = {0, 100};
            return Touchpad{path, UniqueFd(fcntl(it->second.first.get(), F_DUPFD_CLOEXEC, 0)),
                            probe};
          },
          [](const Touchpad&) { return std::optional<DeviceSnapshot>(DeviceSnapshot{}); });
    }
    return *hub_;
  }

  fs::path dir_;
  Reports reports_;
  std::mutex mutex_;
  std::map<std::string, std::pair<UniqueFd, UniqueFd>> devices_;  // guarded by mutex_
  bool readable_ = true;                                          // guarded by mutex_
  std::unique_ptr<TouchpadHub> hub_;
};

TEST_F(TouchpadHubTest, AMissingDirectoryHasNoneAndCannotBeWatched) {
  TouchpadHub absent(dir_ / "absent", open_touchpad,
                     [](const Touchpad&) { return std::optional<DeviceSnapshot>(); });
  EXPECT_TRUE(absent.list().empty());
  EXPECT_EQ(absent.watch(on_device, &reports_), -1);
}

TEST_F(TouchpadHubTest, ListsTheTouchpadsPresentOnceEach) {
  plug("event2");
  plug("event0");
  std::ofstream(dir_ / "event1") << "not a touchpad";
  std::ofstream(dir_ / "mouse0") << "not an event node";
  const auto first = hub().list();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0]->touchpad.path, dir_ / "event0");
  EXPECT_EQ(first[1]->touchpad.path, dir_ / "event2");
  EXPECT_EQ(hub().list(), first);  // the same devices, not opened again
}

TEST_F(TouchpadHubTest, TouchpadsThatAppearAreStartedAndThoseThatGoAreReported) {
  plug("event0");
  auto listed = hub().list();
  ASSERT_EQ(listed.size(), 1u);
  listed[0]->callback.store(on_frame);
  ASSERT_EQ(hub().start(listed[0]), 0);
  ASSERT_EQ(hub().watch(on_device, &reports_), 0);
  EXPECT_EQ(hub().watch(on_device, &reports_), -1);  // one watch per hub
  EXPECT_EQ(reports_.wait_for(1), std::vector<std::string>{"event0:"});  // the seed's frame

  plug("event4");  // connected while the program runs
  EXPECT_EQ(reports_.wait_for(3), (std::vector<std::string>{"event0:", "+event4", "event4:"}));
  touch("event4", 9);
  EXPECT_EQ(reports_.wait_for(4).back(), "event4:9,");

  unplug("event4");
  EXPECT_EQ(reports_.wait_for(5).back(), "-event4");
  EXPECT_EQ(hub().list(), listed);  // the one that went is listed no more

  // The kernel re-creates it (a resume): a new node under the same name is a new device.
  plug("event4");
  const auto lines = reports_.wait_for(7);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end()),
            (std::vector<std::string>{"+event4", "event4:"}));
  EXPECT_EQ(hub().list().size(), 2u);
}

// A touchpad that goes in the middle of a drawing: the finger is still down in its last frame.
// The watch hears that it went after that frame, on the same thread, so a listener that ends
// the drawing on that notice has seen every frame of it; nothing of the device follows.
TEST_F(TouchpadHubTest, ATouchpadThatGoesMidDrawingIsReportedAfterItsLastFrame) {
  ASSERT_EQ(hub().watch(on_device, &reports_), 0);
  plug("event5");
  EXPECT_EQ(reports_.wait_for(2), (std::vector<std::string>{"+event5", "event5:"}));
  touch("event5", 3);
  EXPECT_EQ(reports_.wait_for(3).back(), "event5:3,");
  unplug("event5");
  EXPECT_EQ(reports_.wait_for(4).back(), "-event5");
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(reports_.wait_for(4).size(), 4u);
  EXPECT_TRUE(hub().list().empty());
}

TEST_F(TouchpadHubTest, ANodeThatCannotBeOpenedYetIsTakenWhenItsPermissionsChange) {
  ASSERT_EQ(hub().watch(on_device, &reports_), 0);
  {
    std::lock_guard lock(mutex_);
    readable_ = false;  // udev has not given the node its group yet
  }
  plug("event7");
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(reports_.wait_for(0), std::vector<std::string>{});
  {
    std::lock_guard lock(mutex_);
    readable_ = true;
  }
  ASSERT_EQ(chmod((dir_ / "event7").c_str(), 0640), 0);
  EXPECT_EQ(reports_.wait_for(2), (std::vector<std::string>{"+event7", "event7:"}));
}

}  // namespace
}  // namespace glidemark::platform
