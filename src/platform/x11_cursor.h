// The Cursor of an X11 desktop: XFixes hides and shows the pointer on the root window of the
// default screen. X undoes a client's hide when its connection closes, so the cursor keeps its
// own connection for as long as it lives. Thread-safe: one lock serialises the connection.
#pragma once

#include <expected>
#include <memory>
#include <string>

#include "platform/cursor.h"

namespace glidemark::platform {

// A cursor on the display named by $DISPLAY. Fails with the cause: "cannot open X display ..."
// or "X display ... has no XFixes 4 extension".
[[nodiscard]] std::expected<std::unique_ptr<Cursor>, std::string> open_x11_cursor();

}  // namespace glidemark::platform
