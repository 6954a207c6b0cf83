// The native side of the overlay window "hud": while a gesture is drawn the overlay covers the
// current monitor, lets every mouse event pass through, and the mouse cursor is hidden.
// `show_hud` brings it up, `hide_hud` takes it down and gives the cursor back, and
// `hud_auto_hide` does the latter a moment after a recognition result. The page itself is not
// told of the hiding; it follows the events of the capture loop and the hotkey, and of the
// auto-hide after a match, which keeps the result up while the matched gesture's action is
// checked (at most kActionOutcomeBound) and tells the page what came of it: "hud:action-done"
// when it was done, "hud:action-failed" with the reason when it failed (left up long enough to
// read), or "hud:action-started" when no outcome came within the bound (it was started; whether
// it worked is not known yet). Until one of these the page shows the action as running.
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

#include "actions/action_outcome.h"
#include "platform/app_handle.h"
#include "platform/cursor.h"

namespace glidemark::capture {

inline constexpr const char* kHudWindow = "hud";
inline constexpr std::chrono::milliseconds kHideAfterMatch{700};
inline constexpr std::chrono::milliseconds kHideAfterMiss{1100};
// The longest the result waits for its action's outcome. An action's own check takes a quarter
// second for a shell command and up to a few seconds for an opener (one that looks for an
// application and finds none can take two to say so); an outcome later than this is told as
// started, not as done.
inline constexpr std::chrono::milliseconds kActionOutcomeBound{3000};
// How long each outcome stays up, from the moment it is shown: done as long as a match, a
// failed action's reason long enough to be read, a started one as long as a miss.
inline constexpr std::chrono::milliseconds kHideAfterDoneAction = kHideAfterMatch;
inline constexpr std::chrono::milliseconds kHideAfterFailedAction{4000};
inline constexpr std::chrono::milliseconds kHideAfterStartedAction = kHideAfterMiss;
inline constexpr const char* kHudActionDone = "hud:action-done";
inline constexpr const char* kHudActionFailed = "hud:action-failed";
inline constexpr const char* kHudActionStarted = "hud:action-started";

// Waits at most the given time for the matched action's outcome: answers it as soon as it
// arrives within that time, and nothing when none came (still running, or the action went
// without one).
using ActionOutcomeWait =
    std::function<std::optional<actions::ActionOutcome>(std::chrono::milliseconds)>;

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

  // After a match whose action was started: waits for its outcome with `outcome_within`, at
  // most kActionOutcomeBound, then emits "hud:action-done" (no payload), "hud:action-failed"
  // (the reason as a JSON string) or, with no outcome, "hud:action-started" (no payload), waits
  // with `sleep` for as long as that outcome stays up, and hides the overlay. When the overlay
  // was shown or hidden by anyone else meanwhile (a new arm or drawing owns it, or it was
  // cancelled), it stops there: it neither tells the page nor hides the overlay.
  void hud_auto_hide_after_action(const ActionOutcomeWait& outcome_within,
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
  // Guarded by mutex_: how often the overlay has been shown or hidden.
  std::uint64_t changes_ = 0;

  std::uint64_t changes();
};

}  // namespace glidemark::capture
