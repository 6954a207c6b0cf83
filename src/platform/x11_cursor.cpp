#include "platform/x11_cursor.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <mutex>

#include "platform/x11_display.h"

namespace glidemark::platform {
namespace {

class X11Cursor final : public Cursor {
 public:
  explicit X11Cursor(DisplayPtr display)
      : display_(std::move(display)), root_(DefaultRootWindow(display_.get())) {}

  void hide() override {
    std::lock_guard lock(mutex_);
    XFixesHideCursor(display_.get(), root_);
    XFlush(display_.get());
  }

  void show() override {
    std::lock_guard lock(mutex_);
    XFixesShowCursor(display_.get(), root_);
    XFlush(display_.get());
  }

 private:
  std::mutex mutex_;
  // Guarded by mutex_.
  DisplayPtr display_;
  // Set once at construction.
  const ::Window root_;
};

}  // namespace

std::expected<std::unique_ptr<Cursor>, std::string> open_x11_cursor() {
  const std::string shown = XDisplayName(nullptr);
  DisplayPtr display(XOpenDisplay(nullptr));
  if (!display) return std::unexpected("cannot open X display \"" + shown + "\"");
  int event_base = 0;
  int error_base = 0;
  int major = 0;
  int minor = 0;
  // Hiding the cursor came with XFixes 4; an older server would answer the request with an
  // error, and Xlib's default handler ends the process.
  if (!XFixesQueryExtension(display.get(), &event_base, &error_base) ||
      !XFixesQueryVersion(display.get(), &major, &minor) || major < 4) {
    return std::unexpected("X display \"" + shown + "\" has no XFixes 4 extension");
  }
  return std::make_unique<X11Cursor>(std::move(display));
}

}  // namespace glidemark::platform
