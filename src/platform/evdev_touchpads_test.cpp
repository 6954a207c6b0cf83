/*
 * Checks the sysfs reading of evdev_touchpads.h: single-bit lookups in the kernel's hexadecimal
 * bitmaps, the touchpad test on "abs" and "properties" texts, and the three directory walks. The
 * walks run against a fake sysfs and /dev/input under the temporary directory. Each fixture test
 * starts from empty sys and dev folders. add_device writes one device's capability files and, when
 * asked, an empty node file, so whether a node opens is decided only by whether that file exists.
 */
#include "platform/evdev_touchpads.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/privacy.h"

namespace glidemark::platform {
namespace {

namespace fs = std::filesystem;

// Capability bitmaps as the kernel prints them on a 64-bit machine.
constexpr const char* kTouchpadAbs = "660800011000003";  // x, y, pressure, MT slot and axes
// No absolute axes at all, so no bit lookup on it can succeed.
constexpr const char* kMouseAbs = "0";
constexpr const char* kPointerProps = "5";      // INPUT_PROP_POINTER and _BUTTONPAD
constexpr const char* kTouchscreenProps = "2";  // INPUT_PROP_DIRECT

// Bit n lives in hex digit n / 4, counted from the right of its word. For bit 0 that is the last
// digit, 3, so bits 0 and 1 are set and bit 2 is clear.
TEST(SysfsBitmap, ReadsBitsAcrossWords) {
  EXPECT_TRUE(bitmap_has(kTouchpadAbs, 0x35));
  EXPECT_TRUE(bitmap_has(kTouchpadAbs, 0x36));
  EXPECT_TRUE(bitmap_has(kTouchpadAbs, 0));
  EXPECT_FALSE(bitmap_has(kTouchpadAbs, 2));
  // The last word holds bits 0 to 63; the word before it bits 64 to 127.
  EXPECT_TRUE(bitmap_has("1 0\n", 64));
  EXPECT_FALSE(bitmap_has("1 0\n", 0));
  // A one-word bitmap has no bit 64, so a lookup past the last word is false rather than an error.
  EXPECT_FALSE(bitmap_has("1", 64));
  // Empty and non-hexadecimal texts both read as having no bits set.
  EXPECT_FALSE(bitmap_has("", 0));
  EXPECT_FALSE(bitmap_has("zz", 0));
}

// A touchpad needs the multitouch axes and the pointer property, and must not be direct. Each
// false case below drops exactly one of these.
TEST(SysfsBitmap, TouchpadIsAMultitouchPointer) {
  EXPECT_TRUE(is_touchpad(kTouchpadAbs, kPointerProps));
  // Properties "0": the axes alone do not make a touchpad.
  EXPECT_FALSE(is_touchpad(kTouchpadAbs, "0"));
  // The direct property marks a touchscreen, which has the same axes.
  EXPECT_FALSE(is_touchpad(kTouchpadAbs, kTouchscreenProps));
  EXPECT_FALSE(is_touchpad(kMouseAbs, kPointerProps));
  EXPECT_FALSE(is_touchpad("60000000000000", kPointerProps));  // MT x and y without slots
  EXPECT_FALSE(is_touchpad("40800000000000", kPointerProps));  // slots and MT y only
}

// A fake /sys/class/input and /dev/input in a temporary directory.
class InputTree : public ::testing::Test {
 protected:
  // The folder name carries the process id, and remove_all clears what an earlier run of the same
  // id left behind.
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("glidemark-input-" + std::to_string(getpid()));
    fs::remove_all(root_);
    paths_.sys_class_input = (root_ / "sys").string();
    paths_.dev_input = (root_ / "dev").string();
    fs::create_directories(root_ / "sys");
    fs::create_directories(root_ / "dev");
  }
  void TearDown() override { fs::remove_all(root_); }

  // With node false no file appears in dev, so the device is found but cannot be opened. With keys
  // null there is no capabilities/key file to read.
  void add_device(const std::string& name, const char* abs, const char* props, bool node,
                  const char* keys = nullptr) {
    const fs::path device = root_ / "sys" / name / "device";
    fs::create_directories(device / "capabilities");
    std::ofstream(device / "capabilities" / "abs") << abs << "\n";
    if (keys != nullptr) std::ofstream(device / "capabilities" / "key") << keys << "\n";
    std::ofstream(device / "properties") << props << "\n";
    if (node) std::ofstream(root_ / "dev" / name);
  }

  fs::path root_;
  InputPaths paths_;
};

// The mouse and the touchscreen fail the capability test. mouse0 has touchpad capabilities, yet it
// is not an eventN entry and is left out. The names sort as text, so event11 comes before event7.
TEST_F(InputTree, FindsOnlyTouchpads) {
  add_device("event7", kTouchpadAbs, kPointerProps, true);
  add_device("event2", kMouseAbs, kPointerProps, true);
  add_device("event3", kTouchpadAbs, kTouchscreenProps, true);
  add_device("event11", kTouchpadAbs, kPointerProps, true);
  add_device("mouse0", kTouchpadAbs, kPointerProps, true);
  EXPECT_EQ(find_touchpad_nodes(paths_), (std::vector<std::string>{paths_.dev_input + "/event11",
                                                                   paths_.dev_input + "/event7"}));
}

// Key bitmaps: BTN_LEFT, BTN_TOUCH and the BTN_TOOL_* keys up to the named count.
constexpr const char* kKeysUpToTwo = "2420 10000 0 0 0 0";
constexpr const char* kKeysUpToThree = "6420 10000 0 0 0 0";
constexpr const char* kKeysUpToFive = "e520 10000 0 0 0 0";

// The limit comes only from touchpads that have a key file. event4 tells of five fingers but is a
// touchscreen, so the limit stays 3 until event5 is added.
TEST_F(InputTree, TheFingerLimitIsTheHighestCountAnyTouchpadTellsOf) {
  EXPECT_EQ(touchpad_finger_limit(paths_), std::nullopt);
  add_device("event1", kTouchpadAbs, kPointerProps, false);  // no key capabilities to read
  EXPECT_EQ(touchpad_finger_limit(paths_), std::nullopt);
  add_device("event2", kTouchpadAbs, kPointerProps, false, kKeysUpToTwo);
  EXPECT_EQ(touchpad_finger_limit(paths_), 2);
  add_device("event3", kTouchpadAbs, kPointerProps, false, kKeysUpToThree);
  add_device("event4", kTouchpadAbs, kTouchscreenProps, false, kKeysUpToFive);  // not a touchpad
  EXPECT_EQ(touchpad_finger_limit(paths_), 3);
  add_device("event5", kTouchpadAbs, kPointerProps, false, kKeysUpToFive);
  EXPECT_EQ(touchpad_finger_limit(paths_), 5);
}

// Both a sys folder without touchpads and a sys folder that does not exist give unknown, not
// denied.
TEST_F(InputTree, AccessIsUnknownWithoutATouchpad) {
  add_device("event2", kMouseAbs, kPointerProps, true);
  EXPECT_EQ(touchpad_read_access(paths_), kListenAccessUnknown);
  EXPECT_EQ(touchpad_read_access({(root_ / "missing").string(), paths_.dev_input}),
            kListenAccessUnknown);
}

TEST_F(InputTree, AccessIsDeniedWhenNoTouchpadOpens) {
  // The touchpad is found through sysfs, but its node file is absent, so the open fails.
  add_device("event4", kTouchpadAbs, kPointerProps, false);
  EXPECT_EQ(touchpad_read_access(paths_), kListenAccessDenied);
}

TEST_F(InputTree, AccessIsGrantedWhenOneTouchpadOpens) {
  add_device("event4", kTouchpadAbs, kPointerProps, false);
  // One node that opens is enough, even though event4's does not.
  add_device("event5", kTouchpadAbs, kPointerProps, true);
  EXPECT_EQ(touchpad_read_access(paths_), kListenAccessGranted);
}

}  // namespace
}  // namespace glidemark::platform
