#include "platform/x11_cursor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/testing/xvfb_server.h"

namespace glidemark::platform {
namespace {

// Points $DISPLAY at `name` for the life of the object.
class DisplayVariable {
 public:
  explicit DisplayVariable(const std::string& name) {
    if (const char* old = std::getenv("DISPLAY")) old_ = old;
    setenv("DISPLAY", name.c_str(), 1);
  }
  ~DisplayVariable() {
    if (old_) {
      setenv("DISPLAY", old_->c_str(), 1);
    } else {
      unsetenv("DISPLAY");
    }
  }

 private:
  std::optional<std::string> old_;
};

TEST(X11Cursor, NamesTheDisplayItCannotOpen) {
  const DisplayVariable display(":9876");
  const auto cursor = open_x11_cursor();
  ASSERT_FALSE(cursor.has_value());
  EXPECT_EQ(cursor.error(), "cannot open X display \":9876\"");
}

// Xlib's default error handler ends the process, so a request the server refused would end
// this test too.
TEST(X11Cursor, HidesAndShowsOnARealServer) {
  auto server = testing::XvfbServer::start();
  if (!server) GTEST_SKIP() << "Xvfb could not be started: " << server.error();
  const DisplayVariable display((*server)->display_name());
  auto cursor = open_x11_cursor();
  ASSERT_TRUE(cursor.has_value()) << cursor.error();
  (*cursor)->hide();
  (*cursor)->show();
  (*cursor)->hide();
  cursor->reset();  // closing the connection gives the cursor back
}

}  // namespace
}  // namespace glidemark::platform
