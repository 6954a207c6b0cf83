// A recording AppHandle for tests: keeps every emitted event and every window and tray call,
// in order, and can be told which windows exist, what monitor they report and which calls
// fail. Thread-safe, since capture, action and auto-hide threads emit concurrently.
#pragma once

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

class RecordingAppHandle final : public AppHandle {
 public:
  // Creates the windows "main" and "hud"; `remove_window` takes one away.
  RecordingAppHandle();

  std::expected<void, std::string> emit(const std::string& event,
                                        const std::string& payload_json) override;
  Window* window(const std::string& label) override;
  std::expected<void, std::string> set_tray_tooltip(const std::string& text) override;
  void request_exit(int code) override;

  // Test controls.
  void remove_window(const std::string& label);
  void set_monitor(std::optional<Monitor> monitor);
  // Every call whose recorded text starts with `prefix` ("hud.show", "emit", "tray") fails.
  void fail_calls(const std::string& prefix);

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
};

}  // namespace glidemark::platform::testing
