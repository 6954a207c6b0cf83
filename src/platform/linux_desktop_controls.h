// The desktop controls on a Linux desktop:
// - locking: the logind session lock (`loginctl lock-session`), else `xdg-screensaver lock`;
// - showing the desktop: the EWMH _NET_SHOWING_DESKTOP request to the root window, toggled
//   from its current value (x11_showing_desktop.h);
// - a region screenshot: the desktop portal's interactive Screenshot on the session bus, else
//   the desktop's own region-capture program, left running while the user picks;
// - the overviews: the desktop's own way, chosen from XDG_CURRENT_DESKTOP (desktop_choice.h):
//   GNOME Shell's OverviewActive property, KWin's shortcuts through kglobalaccel, or a default
//   shortcut posted on the keyboard.
// Programs are started without a shell. A failure answers its sentence for the user and writes
// its cause to standard error, as one "[glidemark] " line.
//
// The session-bus connection is made on first use and kept (the portal ends a request whose
// caller leaves the bus); it is the object's own, so it never ends the process. Thread-safe.
#pragma once

#include <chrono>
#include <mutex>
#include <string>

#include "platform/dbus_call.h"
#include "platform/desktop_controls.h"
#include "platform/keyboard.h"

namespace glidemark::platform {

struct DesktopSession {
  std::string display_name;     // as XOpenDisplay takes it; "" for $DISPLAY
  std::string current_desktop;  // an XDG_CURRENT_DESKTOP value ("ubuntu:GNOME")
  std::string bus_address;      // the session bus's D-Bus address; "" for this session's
  // How long a program (loginctl, xdg-screensaver) or a bus call may take to answer. Two of
  // them in a row (the lock and its fallback) stay within the 6 seconds that a run from the
  // main window waits for its outcome.
  std::chrono::milliseconds limit{2500};
};

// This process's session: $DISPLAY, $XDG_CURRENT_DESKTOP and its session bus.
[[nodiscard]] DesktopSession this_session();

class LinuxDesktopControls final : public DesktopControls {
 public:
  // `keyboard` posts a desktop's default shortcuts; it must outlive this object.
  explicit LinuxDesktopControls(Keyboard& keyboard, DesktopSession session = this_session());

  std::expected<void, std::string> perform(DesktopControl control) override;

 private:
  std::expected<void, std::string> lock_screen();
  std::expected<void, std::string> show_desktop();
  std::expected<void, std::string> screenshot_region();
  std::expected<void, std::string> show_overview(DesktopControl control);
  std::expected<void, std::string> portal_screenshot();
  // The kept session-bus connection, made (again, when it was lost) on demand.
  std::expected<BusPtr, std::string> bus();
  std::expected<void, std::string> call(const BusMethod& method, GVariant* parameters,
                                        const GVariantType* reply_type,
                                        VariantPtr* reply = nullptr);

  // Set once at construction
  Keyboard& keyboard_;
  const DesktopSession session_;

  std::mutex mutex_;
  // Guarded by mutex_
  BusPtr bus_;
  unsigned requests_ = 0;  // numbers the portal requests' handle tokens
};

}  // namespace glidemark::platform
