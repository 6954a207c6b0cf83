// An owned connection to an X server; for posting synthetic input, one that offers the XTest
// extension, the one route by which Glidemark posts input on Linux. Each caller opens its own
// connection and uses it on one thread only, so connections need no locking.
#pragma once

#include <X11/Xlib.h>

#include <expected>
#include <memory>
#include <string>

namespace glidemark::platform {

struct DisplayCloser {
  void operator()(Display* display) const;
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// Opens the display `name` ("" for $DISPLAY). Fails with "cannot open X display ...".
[[nodiscard]] std::expected<DisplayPtr, std::string> open_display(const std::string& name);

// Opens the display `name` ("" for $DISPLAY) and checks that it offers XTest. Fails with the
// cause: "cannot open X display ..." or "X display ... has no XTest extension".
[[nodiscard]] std::expected<DisplayPtr, std::string> open_xtest_display(const std::string& name);

}  // namespace glidemark::platform
