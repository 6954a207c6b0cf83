/*
 * A fake app handle that logs each shell call as a line of text, can fail chosen calls by prefix,
 * and keeps the state tests read back. That state is window visibility, emitted events, the tray
 * handler, the registered shortcut and the launch-at-login flag. Windows, shortcuts and login
 * write through their owner's record, so all calls share one ordered log under one mutex. Each
 * state change is made only after record succeeds, so a call failed on purpose is logged but
 * changes nothing. Tests drive the handle with click_tray_item and press_shortcut, which run the
 * stored handlers outside the lock.
 */
#include "platform/testing/recording_app_handle.h"

#include <string>

namespace glidemark::platform::testing {

RecordingWindow::RecordingWindow(RecordingAppHandle& owner, std::string label)
    : owner_(owner), label_(std::move(label)) {}

// Prefixing the label lets a test fail one window's calls alone, with fail_calls("main.") or just
// fail_calls("main.show").
std::expected<void, std::string> RecordingWindow::record(const std::string& call) {
  return owner_.record(label_ + "." + call);
}

std::expected<void, std::string> RecordingWindow::show() {
  auto result = record("show");
  if (result) {
    // record has already released the mutex, so it is taken again here. Between the two, a reader
    // can see the call logged while the visibility is not yet changed.
    std::lock_guard lock(owner_.mutex_);
    owner_.visible_[label_] = true;
  }
  return result;
}

std::expected<void, std::string> RecordingWindow::hide() {
  auto result = record("hide");
  if (result) {
    std::lock_guard lock(owner_.mutex_);
    owner_.visible_[label_] = false;
  }
  return result;
}

std::expected<void, std::string> RecordingWindow::focus() { return record("focus"); }

std::expected<void, std::string> RecordingWindow::unminimize() { return record("unminimize"); }

std::expected<void, std::string> RecordingWindow::set_ignore_cursor_events(bool ignore) {
  return record(std::string("set_ignore_cursor_events ") + (ignore ? "true" : "false"));
}

std::expected<std::optional<Monitor>, std::string> RecordingWindow::current_monitor() {
  if (auto recorded = record("current_monitor"); !recorded) {
    return std::unexpected(recorded.error());
  }
  return owner_.monitor();
}

std::expected<void, std::string> RecordingWindow::set_position(int x, int y) {
  return record("set_position " + std::to_string(x) + " " + std::to_string(y));
}

std::expected<void, std::string> RecordingWindow::set_size(int width, int height) {
  return record("set_size " + std::to_string(width) + " " + std::to_string(height));
}

// A window never shown or hidden has no entry and counts as hidden.
bool RecordingWindow::visible() const {
  std::lock_guard lock(owner_.mutex_);
  auto it = owner_.visible_.find(label_);
  return it != owner_.visible_.end() && it->second;
}

RecordingAppHandle::RecordingAppHandle() {
  // Only "main" and "hud" exist at first. window() answers null for any other label, and
  // remove_window erases one.
  for (const char* label : {"main", "hud"}) {
    windows_.emplace(label, std::make_unique<RecordingWindow>(*this, label));
  }
}

// The call is logged even when it then fails. A call that starts with any prefix in
// failing_prefixes_ returns an error naming it: after fail_calls("tray."), a tray.build call is
// logged and refused.
std::expected<void, std::string> RecordingAppHandle::record(const std::string& call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(call);
  for (const auto& prefix : failing_prefixes_) {
    if (call.starts_with(prefix)) return std::unexpected("recording handle: " + call + " failed");
  }
  return {};
}

std::expected<void, std::string> RecordingAppHandle::emit(const std::string& event,
                                                          const std::string& payload_json) {
  auto recorded = record("emit " + event);
  if (recorded) {
    std::lock_guard lock(mutex_);
    events_.push_back({event, payload_json});
  }
  return recorded;
}

Window* RecordingAppHandle::window(const std::string& label) {
  std::lock_guard lock(mutex_);
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second.get();
}

std::expected<void, std::string> RecordingAppHandle::set_tray_tooltip(const std::string& text) {
  return record("tray.tooltip " + text);
}

std::expected<void, std::string> RecordingAppHandle::build_tray(TrayConfig config) {
  // tray.build is logged before the menu entries, in menu order. The first failing record ends the
  // build, leaving the earlier entries logged and the previous tray handler in place.
  if (auto built = record("tray.build " + config.id + " " + config.tooltip); !built) {
    return built;
  }
  for (const auto& entry : config.menu) {
    auto recorded = record(entry.separator ? std::string("tray.separator")
                                           : "tray.item " + entry.id + " " + entry.text);
    if (!recorded) return recorded;
  }
  std::lock_guard lock(mutex_);
  tray_handler_ = std::move(config.on_menu_event);
  return {};
}

GlobalShortcuts& RecordingAppHandle::global_shortcuts() { return shortcuts_; }

LaunchAtLogin& RecordingAppHandle::launch_at_login() { return login_; }

std::expected<void, std::string> RecordingAppHandle::open_url(const std::string& url) {
  return record("open " + url);
}

// Runs the task at once on the caller's thread, so its effects are there as soon as the call
// returns and a test has no thread to wait on.
void RecordingAppHandle::spawn_blocking(std::function<void()> task) { task(); }

void RecordingAppHandle::spawn_in_order(std::function<void()> task) { task(); }

StateRegistry& RecordingAppHandle::state() { return state_; }

bool RecordingAppHandle::is_listened(const std::string& event) {
  std::lock_guard lock(mutex_);
  return listened_.contains(event);
}

bool RecordingAppHandle::click_tray_item(const std::string& item_id) {
  // The handler is copied under the lock and run after releasing it. It may call back into this
  // handle, and locking a std::mutex again on the same thread would deadlock.
  std::function<void(const std::string&)> handler;
  {
    std::lock_guard lock(mutex_);
    handler = tray_handler_;
  }
  if (!handler) return false;
  handler(item_id);
  return true;
}

// Same copy-then-call pattern as click_tray_item; false means no shortcut is registered.
bool RecordingAppHandle::press_shortcut(ShortcutState state) {
  ShortcutHandler handler;
  {
    std::lock_guard lock(mutex_);
    handler = shortcut_handler_;
  }
  if (!handler) return false;
  handler(state);
  return true;
}

std::optional<Shortcut> RecordingAppHandle::registered_shortcut() const {
  std::lock_guard lock(mutex_);
  return shortcut_;
}

bool RecordingAppHandle::launch_at_login_enabled() const {
  std::lock_guard lock(mutex_);
  return launch_at_login_;
}

std::expected<void, std::string> RecordingGlobalShortcuts::unregister_all() {
  auto recorded = owner_.record("shortcuts.unregister_all");
  if (recorded) {
    std::lock_guard lock(owner_.mutex_);
    // Both are cleared, so press_shortcut answers false until another shortcut is registered.
    owner_.shortcut_.reset();
    owner_.shortcut_handler_ = nullptr;
  }
  return recorded;
}

std::expected<void, std::string> RecordingGlobalShortcuts::register_shortcut(
    const Shortcut& shortcut, ShortcutHandler handler) {
  // Logs the flags and key code as decimal numbers, in the form "shortcuts.register <flags>
  // <key_code>".
  auto recorded = owner_.record("shortcuts.register " + std::to_string(shortcut.flags) + " " +
                                std::to_string(shortcut.key_code));
  if (recorded) {
    std::lock_guard lock(owner_.mutex_);
    owner_.shortcut_ = shortcut;
    owner_.shortcut_handler_ = std::move(handler);
  }
  return recorded;
}

std::expected<void, std::string> RecordingLaunchAtLogin::enable() {
  auto recorded = owner_.record("login.enable");
  if (recorded) {
    std::lock_guard lock(owner_.mutex_);
    owner_.launch_at_login_ = true;
  }
  return recorded;
}

std::expected<void, std::string> RecordingLaunchAtLogin::disable() {
  auto recorded = owner_.record("login.disable");
  if (recorded) {
    std::lock_guard lock(owner_.mutex_);
    owner_.launch_at_login_ = false;
  }
  return recorded;
}

// Reads the flag through the owner's locked getter; it is not logged and never fails.
std::expected<bool, std::string> RecordingLaunchAtLogin::is_enabled() const {
  return owner_.launch_at_login_enabled();
}

// The result is discarded, so a failed exit shows only in calls().
void RecordingAppHandle::request_exit(int code) { (void)record("exit " + std::to_string(code)); }

void RecordingAppHandle::remove_window(const std::string& label) {
  std::lock_guard lock(mutex_);
  windows_.erase(label);
}

void RecordingAppHandle::listen(const std::string& event, bool listening) {
  std::lock_guard lock(mutex_);
  if (listening) {
    listened_.insert(event);
  } else {
    listened_.erase(event);
  }
}

void RecordingAppHandle::set_monitor(std::optional<Monitor> monitor) {
  std::lock_guard lock(mutex_);
  monitor_ = monitor;
}

// Prefixes form a set: failing one prefix twice and then calling stop_failing once clears it.
void RecordingAppHandle::fail_calls(const std::string& prefix) {
  std::lock_guard lock(mutex_);
  failing_prefixes_.insert(prefix);
}

void RecordingAppHandle::stop_failing(const std::string& prefix) {
  std::lock_guard lock(mutex_);
  failing_prefixes_.erase(prefix);
}

std::optional<Monitor> RecordingAppHandle::monitor() const {
  std::lock_guard lock(mutex_);
  return monitor_;
}

std::vector<EmittedEvent> RecordingAppHandle::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::vector<std::string> RecordingAppHandle::event_names() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  names.reserve(events_.size());
  for (const auto& e : events_) names.push_back(e.event);
  return names;
}

std::vector<std::string> RecordingAppHandle::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

RecordingWindow* RecordingAppHandle::recording_window(const std::string& label) {
  std::lock_guard lock(mutex_);
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second.get();
}

// Clears only the two logs. Windows, visibility, handlers, the shortcut, failing prefixes and the
// monitor stay, so a test can start a fresh log between steps.
void RecordingAppHandle::clear() {
  std::lock_guard lock(mutex_);
  events_.clear();
  calls_.clear();
}

}  // namespace glidemark::platform::testing
