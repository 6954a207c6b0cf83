// A recording AppHandle for tests: keeps every emitted event and every window, tray, shortcut,
// launch-at-login and opener call, in order, and can be told which windows exist, what monitor
// they report and which calls fail. Tests play the user with `click_tray_item` and
// `press_shortcut`. Blocking tasks run at once on the calling thread, so a command that hands
// work to the pool has answered when it returns. Thread-safe, since capture, action and
// auto-hide threads emit concurrently.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/app_handle.h"

namespace glidemark::platform::testing {

struct EmittedEvent {
  std::string event;
  std::string payload_json;

  friend bool operator==(const EmittedEvent&, const EmittedEvent&) = default;
};

class RecordingAppHandle;

class RecordingWindow final : public Window {
 public:
  RecordingWindow(RecordingAppHandle& owner, std::string label);

  std::expected<void, std::string> show() override;
  std::expected<void, std::string> hide() override;
  std::expected<void, std::string> focus() override;
  std::expected<void, std::string> unminimize() override;
  std::expected<void, std::string> set_ignore_cursor_events(bool ignore) override;
  std::expected<std::optional<Monitor>, std::string> current_monitor() override;
  std::expected<void, std::string> set_position(int x, int y) override;
  std::expected<void, std::string> set_size(int width, int height) override;

  bool visible() const;

 private:
  std::expected<void, std::string> record(const std::string& call);

  RecordingAppHandle& owner_;
  const std::string label_;
};

class RecordingGlobalShortcuts final : public GlobalShortcuts {
 public:
  explicit RecordingGlobalShortcuts(RecordingAppHandle& owner) : owner_(owner) {}

  // Recorded as "shortcuts.unregister_all" and "shortcuts.register <flags> <key code>".
  std::expected<void, std::string> unregister_all() override;
  std::expected<void, std::string> register_shortcut(const Shortcut& shortcut,
                                                     ShortcutHandler handler) override;

 private:
  RecordingAppHandle& owner_;
};

class RecordingLaunchAtLogin final : public LaunchAtLogin {
 public:
  explicit RecordingLaunchAtLogin(RecordingAppHandle& owner) : owner_(owner) {}

  // Recorded as "login.enable" and "login.disable".
  std::expected<void, std::string> enable() override;
  std::expected<void, std::string> disable() override;
  std::expected<bool, std::string> is_enabled() const override;

 private:
  RecordingAppHandle& owner_;
};

class RecordingAppHandle final : public AppHandle {
 public:
  // Creates the windows "main" and "hud"; `remove_window` takes one away.
  RecordingAppHandle();

  std::expected<void, std::string> emit(const std::string& event,
                                        const std::string& payload_json) override;
  Window* window(const std::string& label) override;
  // Recorded as "tray.build <id> <tooltip>" followed by "tray.item <id> <text>" and
  // "tray.separator" for the menu entries.
  std::expected<void, std::string> build_tray(TrayConfig config) override;
  std::expected<void, std::string> set_tray_tooltip(const std::string& text) override;
  GlobalShortcuts& global_shortcuts() override;
  LaunchAtLogin& launch_at_login() override;
  // Recorded as "open <url>".
  std::expected<void, std::string> open_url(const std::string& url) override;
  void spawn_blocking(std::function<void()> task) override;
  // Runs the task at once, on the calling thread, as spawn_blocking does.
  void spawn_in_order(std::function<void()> task) override;
  StateRegistry& state() override;
  // True for the events `listen` was told of.
  bool is_listened(const std::string& event) override;
  void request_exit(int code) override;

  // Test controls.
  void remove_window(const std::string& label);
  // A page starts (`listening` true) or stops listening to `event`.
  void listen(const std::string& event, bool listening);
  void set_monitor(std::optional<Monitor> monitor);
  // Every call whose recorded text starts with `prefix` ("hud.show", "emit", "tray") fails.
  void fail_calls(const std::string& prefix);
  // Undoes `fail_calls` with the same prefix.
  void stop_failing(const std::string& prefix);
  // Chooses a tray menu item as the user would: calls the built tray's handler with `item_id`.
  // False when no tray was built.
  bool click_tray_item(const std::string& item_id);
  // Calls the handler of the registered shortcut with `state`. False when none is registered.
  bool press_shortcut(ShortcutState state);
  // The shortcut registered now, if any.
  std::optional<Shortcut> registered_shortcut() const;
  bool launch_at_login_enabled() const;

  // What happened, in order. Window calls are recorded as "<label>.<call>" with arguments,
  // for example "hud.set_position 0 0"; tray calls as "tray.tooltip <text>"; exits as
  // "exit <code>".
  std::vector<EmittedEvent> events() const;
  std::vector<std::string> event_names() const;
  std::vector<std::string> calls() const;
  RecordingWindow* recording_window(const std::string& label);
  void clear();

 private:
  friend class RecordingWindow;
  friend class RecordingGlobalShortcuts;
  friend class RecordingLaunchAtLogin;
  std::expected<void, std::string> record(const std::string& call);
  std::optional<Monitor> monitor() const;

  mutable std::mutex mutex_;
  // Guarded by mutex_
  std::vector<EmittedEvent> events_;
  std::vector<std::string> calls_;
  std::set<std::string> failing_prefixes_;
  std::optional<Monitor> monitor_ = Monitor{0, 0, 1920, 1080};
  std::map<std::string, bool> visible_;
  std::map<std::string, std::unique_ptr<RecordingWindow>> windows_;
  std::function<void(const std::string&)> tray_handler_;
  std::set<std::string> listened_;
  std::optional<Shortcut> shortcut_;
  ShortcutHandler shortcut_handler_;
  bool launch_at_login_ = false;

  // Set once at construction.
  RecordingGlobalShortcuts shortcuts_{*this};
  RecordingLaunchAtLogin login_{*this};
  StateRegistry state_;
};

}  // namespace glidemark::platform::testing
