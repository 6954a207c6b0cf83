/*
 * Drives the overlay window and the cursor. Shows and hides pair the cursor under one mutex and
 * bump a change counter. The action path takes that counter before it waits and compares it after
 * each wait, so a show or hide from another thread in between makes it stop, leaving the events
 * and the window to whoever acted.
 */
#include "capture/hud_overlay.h"

#include <utility>

#include "recognizer/json_text.h"

namespace glidemark::capture {

HudOverlay::HudOverlay(std::shared_ptr<platform::AppHandle> app,
                       std::shared_ptr<platform::Cursor> cursor)
    : app_(std::move(app)), cursor_(std::move(cursor)) {}

// The lock covers the flag and the cursor call only: the shell answers window calls from other
// threads on its main loop, where the hotkey may be waiting to hide the overlay.
void HudOverlay::show_hud() {
  const auto app = app_.lock();
  platform::Window* window = app ? app->window(kHudWindow) : nullptr;
  if (window == nullptr) return;
  (void)window->set_ignore_cursor_events(true);
  {
    std::lock_guard lock(mutex_);
    // exchange returns the old flag, so only the show that flips it from false hides the cursor; a
    // second show finds true and skips.
    if (!std::exchange(cursor_hidden_, true)) cursor_->hide();
    ++changes_;
  }
  // current_monitor yields an expected of an optional: both must hold for the window to be moved
  // and sized.
  if (const auto monitor = window->current_monitor(); monitor && *monitor) {
    const platform::Monitor& m = **monitor;
    (void)window->set_position(m.x, m.y);
    (void)window->set_size(m.width, m.height);
  }
  (void)window->show();
}

void HudOverlay::hide_hud() {
  {
    std::lock_guard lock(mutex_);
    if (std::exchange(cursor_hidden_, false)) cursor_->show();
    ++changes_;
  }
  if (const auto app = app_.lock()) {
    if (platform::Window* window = app->window(kHudWindow)) (void)window->hide();
  }
}

void HudOverlay::hud_auto_hide(bool matched,
                               const std::function<void(std::chrono::milliseconds)>& sleep) {
  sleep(matched ? kHideAfterMatch : kHideAfterMiss);
  hide_hud();
}

std::uint64_t HudOverlay::changes() {
  std::lock_guard lock(mutex_);
  return changes_;
}

void HudOverlay::hud_auto_hide_after_action(
    const ActionOutcomeWait& outcome_within,
    const std::function<void(std::chrono::milliseconds)>& sleep) {
  const std::uint64_t shown = changes();
  const std::optional<actions::ActionOutcome> outcome = outcome_within(kActionOutcomeBound);
  // A show or hide during the wait bumped changes_, so the overlay now belongs to that caller.
  if (changes() != shown) return;
  std::string event = kHudActionStarted;
  std::string payload = "null";
  std::chrono::milliseconds stays = kHideAfterStartedAction;
  // An outcome whose expected holds a value is done; one holding an error is failed, and its text
  // goes out as a JSON string.
  if (outcome && *outcome) {
    event = kHudActionDone;
    stays = kHideAfterDoneAction;
  } else if (outcome) {
    event = kHudActionFailed;
    payload = recognizer::json_string(outcome->error());
    stays = kHideAfterFailedAction;
  }
  if (const auto app = app_.lock()) (void)app->emit(event, payload);
  sleep(stays);
  if (changes() != shown) return;
  hide_hud();
}

}  // namespace glidemark::capture
