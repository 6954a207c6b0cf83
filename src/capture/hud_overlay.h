// The native side of the overlay window "hud": while a gesture is drawn the overlay covers the
// current monitor, lets every mouse event pass through, and the mouse cursor is hidden.
// `show_hud` brings it up, `hide_hud` takes it down and gives the cursor back, and
// `hud_auto_hide` does the latter a moment after a recognition result. The page itself is not
// told of the hiding; it follows the events of the capture loop and the hotkey, and of the
// auto-hide: when a matched gesture's action fails while its result is still up, the page
// hears "hud:action-failed" with the reason, and the overlay stays up long enough to read it.
//
// One `HudOverlay` serves the process: its `cursor_hidden` flag keeps hiding and showing of the
// cursor paired, so the cursor is hidden at most once however often the overlay is shown, and
// shown again only by the hide that finds it hidden.
//
// Thread-safety: the capture thread, the main thread (hotkey) and the auto-hide threads call
// it at once. The flag and the cursor call that goes with it change under one lock, so the
// cursor's state always matches the flag: an overlay shown and hidden at the same moment can
// never leave the cursor hidden with nobody to show it again. The window calls go to the shell
// outside that lock, since the shell may answer them on the main thread, which may itself be
// waiting to show or hide the overlay. Every window error is ignored.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/app_handle.h"
#include "platform/cursor.h"

namespace glidemark::capture {

inline constexpr const char* kHudWindow = "hud";
inline constexpr std::chrono::milliseconds kHideAfterMatch{700};
inline constexpr std::chrono::milliseconds kHideAfterMiss{1100};
// How long a failed action's reason stays up, from the moment it is shown.
inline constexpr std::chrono::milliseconds kHideAfterFailedAction{4000};
inline constexpr const char* kHudActionFailed = "hud:action-failed";

// Waits at most the given time for the matched action's failure: answers its reason as soon as
// the action fails within that time, and nothing, after the whole time, when it succeeded, is
// still running or there is no action.
using ActionFailureWait =
    std::function<std::optional<std::string>(std::chrono::milliseconds)>;

class HudOverlay {
 public:
  HudOverlay(std::shared_ptr<platform::AppHandle> app, std::shared_ptr<platform::Cursor> cursor);

  HudOverlay(const HudOverlay&) = delete;
  HudOverlay& operator=(const HudOverlay&) = delete;

  // Without a "hud" window, does nothing at all (the cursor stays). Otherwise: lets mouse
  // events pass through the window, hides the cursor unless it is hidden already, moves and
  // sizes the window to the whole of its current monitor (left where it is when no monitor
  // is reported), and shows it.
  void show_hud();

  // Shows the cursor again when it is hidden (with or without a window), then hides the
  // "hud" window when there is one.
  void hide_hud();

  // Waits 0.7 s after a match or 1.1 s after a miss with `sleep`, then `hide_hud`. The body of
  // the auto-hide thread started after every recognition; the wait cannot be cut short.
  void hud_auto_hide(bool matched, const std::function<void(std::chrono::milliseconds)>& sleep);

  // The same after a match whose action was started: the 0.7 s are spent in `failure_within`.
  // When the action fails within them and the overlay has not been shown again since this
  // began (a new arm or drawing owns it then), emits "hud:action-failed" with the reason as a
  // JSON string, waits 4 s more with `sleep` and hides the overlay unless it was shown again
  // meanwhile (whoever showed it hides it).
  void hud_auto_hide_after_action(const ActionFailureWait& failure_within,
                                  const std::function<void(std::chrono::milliseconds)>& sleep);

 private:
  // Set once at construction. The overlay lives in the application state, which the shell's
  // state registry holds: a strong reference back to the shell would keep both alive for ever.
  // Once the shell is gone the overlay has no window to show or hide.
  const std::weak_ptr<platform::AppHandle> app_;
  const std::shared_ptr<platform::Cursor> cursor_;

  std::mutex mutex_;
  // Guarded by mutex_: true while this overlay has hidden the cursor.
  bool cursor_hidden_ = false;
  // Guarded by mutex_: how often the overlay has been shown.
  std::uint64_t shows_ = 0;

  std::uint64_t shows();
};

}  // namespace glidemark::capture
