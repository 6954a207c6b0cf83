/*
 * Opens X connections owned by a DisplayPtr, which closes them with XCloseDisplay.
 * open_xtest_display opens through open_display and then checks for XTest, and each failure
 * message names the display that was tried.
 */
#include "platform/x11_display.h"

#include <X11/extensions/XTest.h>

namespace glidemark::platform {

void DisplayCloser::operator()(Display* display) const { XCloseDisplay(display); }

namespace {

// An empty name means Xlib's default, so the message shows the name XDisplayName resolves it to.
const char* shown_name(const std::string& name) {
  return name.empty() ? XDisplayName(nullptr) : name.c_str();
}

}  // namespace

std::expected<DisplayPtr, std::string> open_display(const std::string& name) {
  DisplayPtr display(XOpenDisplay(name.empty() ? nullptr : name.c_str()));
  if (!display) {
    return std::unexpected(std::string("cannot open X display \"") + shown_name(name) + "\"");
  }
  return display;
}

std::expected<DisplayPtr, std::string> open_xtest_display(const std::string& name) {
  auto display = open_display(name);
  if (!display) return display;
  int event_base = 0;
  int error_base = 0;
  int major = 0;
  int minor = 0;
  // Failing here returns the error, and the DisplayPtr closes the connection as it goes.
  if (!XTestQueryExtension(display->get(), &event_base, &error_base, &major, &minor)) {
    return std::unexpected(std::string("X display \"") + shown_name(name) +
                           "\" has no XTest extension");
  }
  return display;
}

}  // namespace glidemark::platform
