#include "platform/multitouch/touchpad_finder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace glidemark::platform {
namespace {

namespace fs = std::filesystem;

class TouchpadFinder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "glidemark-input-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

TEST_F(TouchpadFinder, SkipsWhatIsNotAnInputDevice) {
  std::ofstream(dir_ / "event0") << "not a device";
  ASSERT_EQ(mkfifo((dir_ / "event1").c_str(), 0600), 0);  // opening must not block on it
  fs::create_symlink("/dev/null", dir_ / "event2");       // a device, but not an input one
  fs::create_symlink(dir_ / "gone", dir_ / "event3");     // cannot be opened at all
  for (const char* name : {"event0", "event1", "event2", "event3", "absent"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(open_touchpad(dir_ / name).has_value());
  }
}

}  // namespace
}  // namespace glidemark::platform
