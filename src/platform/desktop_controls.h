// The desktop's own controls that built-in actions reach: locking the session, showing the
// desktop, an interactive screenshot of a region, and the window overviews. Each is carried out
// through the desktop's standard mechanism for it, not by pressing some other system's keys.
//
// The Linux implementation is linux_desktop_controls.h; tests use
// testing/recording_desktop_controls.h. Implementations are thread-safe: several action threads
// may call at once. A call blocks for as long as the desktop takes to accept the request (a few
// seconds at most), not for what the user then does (picking the region, say).
#pragma once

#include <expected>
#include <string>

namespace glidemark::platform {

enum class DesktopControl {
  kLockScreen,        // lock the session
  kShowDesktop,       // toggle showing the desktop (every window moved aside, or back)
  kScreenshotRegion,  // let the user pick a region and capture it
  kShowAllWindows,    // the overview of every window
  kShowAppWindows,    // the overview of the front application's windows
};

class DesktopControls {
 public:
  virtual ~DesktopControls() = default;

  // Success: the desktop accepted the request. Failure: a complete sentence for the user,
  // either that this desktop offers no way to do it ("Showing all windows isn't available on
  // this desktop.") or that the way it offers failed ("Couldn't lock the screen.").
  [[nodiscard]] virtual std::expected<void, std::string> perform(DesktopControl control) = 0;
};

}  // namespace glidemark::platform
