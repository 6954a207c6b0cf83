// The played build of the multitouch framework, loaded as the program loads a framework: its
// device plays the frames of the file named by GLIDEMARK_MULTITOUCH_FRAMES once it is started.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <tuple>
#include <vector>

#include "platform/core_foundation.h"
#include "platform/multitouch/multitouch.h"
#include "platform/testing/frame_player.h"

namespace glidemark::platform::testing {
namespace {

using PlayedContact = std::tuple<std::int32_t, std::int32_t, float, float>;  // id, state, x, y

// Shared with on_frame, which runs on the frame player's thread; the test thread waits on
// `arrived` until enough frames are in `frames`.
std::mutex mutex;
std::condition_variable arrived;
std::vector<std::vector<PlayedContact>> frames;  // guarded by mutex

// Copies the records out before taking the lock, then appends the frame and wakes the test. A
// count of 0 yields an empty frame, as the wait-only line "5" should.
std::int32_t on_frame(MTDeviceRef, const void* contacts, std::int32_t count, double, std::int32_t) {
  std::vector<PlayedContact> frame;
  const auto* records = static_cast<const ContactRecord*>(contacts);
  for (std::int32_t i = 0; i < count; ++i) {
    frame.emplace_back(records[i].identifier, records[i].state, records[i].x, records[i].y);
  }
  std::lock_guard lock(mutex);
  frames.push_back(std::move(frame));
  arrived.notify_all();
  return 0;
}

// Looks up an entry point by name and casts it to its function type; a symbol the library lacks
// yields a null pointer.
template <typename Fn>
Fn entry_point(void* library, const char* name) {
  return reinterpret_cast<Fn>(dlsym(library, name));
}

TEST(PlayedMultitouch, PlaysTheFramesOfItsFileOnTheStartedDeviceAndSkipsLinesThatDoNotRead) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("glidemark-played-" + std::to_string(getpid()) + ".frames");
  // Five lines: a comment, a one-finger frame, "10 7 left" that the player reports and skips, a
  // two-finger frame, and a frame with no finger. That makes three frames expected.
  std::ofstream(file) << "# one finger down, a line that does not read, then no finger\n"
                         "0 7 0.25 0.75\n"
                         "10 7 left\n"
                         "20 7 0.5 0.5 8 0.1 0.9\n"
                         "5\n";
  // Set before the library loads and the device starts, since the player reads the variable once,
  // on its first start.
  ASSERT_EQ(setenv(kPlayedFramesVariable, file.c_str(), 1), 0);

  void* library = dlopen(GLIDEMARK_PLAYED_MULTITOUCH, RTLD_LAZY | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto list = entry_point<MTDeviceCreateListFn>(library, kMTDeviceCreateList)();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(CFArrayGetCount(list), 1);
  auto device = const_cast<void*>(CFArrayGetValueAtIndex(list, 0));
  entry_point<MTRegisterContactFrameCallbackFn>(library, kMTRegisterContactFrameCallback)(device,
                                                                                          on_frame);
  {
    // Nothing plays before the device starts.
    std::unique_lock lock(mutex);
    // Waits 100 ms expecting nothing, showing that registering the callback alone plays no frame.
    EXPECT_FALSE(
        arrived.wait_for(lock, std::chrono::milliseconds(100), [] { return !frames.empty(); }));
  }
  entry_point<MTDeviceStartFn>(library, kMTDeviceStart)(device, 0);

  std::unique_lock lock(mutex);
  // The played waits come to 25 ms (0, 20 and 5, since the refused line's wait never applies); the
  // 20 s bound only guards against a hang.
  ASSERT_TRUE(arrived.wait_for(lock, std::chrono::seconds(20), [] { return frames.size() >= 3; }));
  const std::vector<std::vector<PlayedContact>> expected = {
      {{7, kContactTouching, 0.25f, 0.75f}},
      {{7, kContactTouching, 0.5f, 0.5f}, {8, kContactTouching, 0.1f, 0.9f}},
      {},
  };
  // Comparing the whole vector also shows that the refused line delivered nothing and that the
  // frames kept their order.
  EXPECT_EQ(frames, expected);
  lock.unlock();
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace glidemark::platform::testing
