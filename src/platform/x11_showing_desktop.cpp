#include "platform/x11_showing_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/x11_display.h"

namespace glidemark::platform {
namespace {

struct XFreeDeleter {
  void operator()(unsigned char* data) const { XFree(data); }
};

// The 32-bit items of a root window property of type `type` (on the client side each is a
// long), or none when it is absent or of another type.
std::vector<unsigned long> root_property(Display* display, Atom property, Atom type) {
  Atom actual_type = 0;
  int actual_format = 0;
  unsigned long count = 0;
  unsigned long bytes_after = 0;
  unsigned char* raw = nullptr;
  // The length is counted in 32-bit units: room for every atom a window manager lists.
  const int status =
      XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1 << 16, False, type,
                         &actual_type, &actual_format, &count, &bytes_after, &raw);
  std::unique_ptr<unsigned char, XFreeDeleter> data(raw);
  if (status != Success || actual_type != type || actual_format != 32 || data == nullptr) return {};
  const auto* items = reinterpret_cast<const unsigned long*>(data.get());
  return {items, items + count};
}

}  // namespace

std::expected<void, std::string> toggle_showing_desktop(const std::string& display_name) {
  auto display = open_display(display_name);
  if (!display) return std::unexpected(display.error());
  Display* d = display->get();
  const Atom supported = XInternAtom(d, "_NET_SUPPORTED", False);
  const Atom showing = XInternAtom(d, "_NET_SHOWING_DESKTOP", False);

  const auto supported_atoms = root_property(d, supported, XA_ATOM);
  if (std::ranges::find(supported_atoms, showing) == supported_atoms.end()) {
    return std::unexpected(std::string("the window manager does not support _NET_SHOWING_DESKTOP"));
  }
  const auto current = root_property(d, showing, XA_CARDINAL);
  const bool shown = !current.empty() && current.front() != 0;

  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = DefaultRootWindow(d);
  event.xclient.message_type = showing;
  event.xclient.format = 32;
  event.xclient.data.l[0] = shown ? 0 : 1;
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
  XSync(d, False);
  return {};
}

}  // namespace glidemark::platform
