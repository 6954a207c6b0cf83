#include "platform/x11_display.h"

#include <X11/extensions/XTest.h>

namespace glidemark::platform {

void DisplayCloser::operator()(Display* display) const { XCloseDisplay(display); }

std::expected<DisplayPtr, std::string> open_xtest_display(const std::string& name) {
  const char* shown = name.empty() ? XDisplayName(nullptr) : name.c_str();
  DisplayPtr display(XOpenDisplay(name.empty() ? nullptr : name.c_str()));
  if (!display) return std::unexpected(std::string("cannot open X display \"") + shown + "\"");
  int event_base = 0;
  int error_base = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(display.get(), &event_base, &error_base, &major, &minor)) {
    return std::unexpected(std::string("X display \"") + shown + "\" has no XTest extension");
  }
  return display;
}

}  // namespace glidemark::platform
