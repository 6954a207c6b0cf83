// The window manager's "showing the desktop" mode on X11 (EWMH _NET_SHOWING_DESKTOP): every
// window moved aside to show the desktop, or back. Opens a connection of its own per call, so
// any thread may call.
#pragma once

#include <expected>
#include <string>

namespace glidemark::platform {

// Asks the window manager of `display_name` ("" for $DISPLAY) to turn the mode the other way
// from what the root window's _NET_SHOWING_DESKTOP says now (absent counts as off), with the
// client message the EWMH defines. Fails with the cause when the display cannot be opened or
// its window manager does not list _NET_SHOWING_DESKTOP among what it supports
// (_NET_SUPPORTED).
[[nodiscard]] std::expected<void, std::string> toggle_showing_desktop(
    const std::string& display_name);

}  // namespace glidemark::platform
