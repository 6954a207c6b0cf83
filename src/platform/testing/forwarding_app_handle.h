// A base for test and benchmark handles that replace only a few calls of the shell (the events,
// the windows): everything else goes to a RecordingAppHandle, reachable as `recording()`.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/testing/recording_app_handle.h"

namespace glidemark::platform::testing {

// Every override passes its arguments straight to the one RecordingAppHandle member. A subclass
// that overrides only a few calls, such as emit or window, still gets the recording handle's call
// log, failure injection and state for all the others. A call the subclass replaces reaches
// `recording_` only if the subclass forwards it itself.
class ForwardingAppHandle : public AppHandle {
 public:
  std::expected<void, std::string> emit(const std::string& event,
                                        const std::string& payload_json) override {
    return recording_.emit(event, payload_json);
  }
  Window* window(const std::string& label) override { return recording_.window(label); }
  std::expected<void, std::string> build_tray(TrayConfig config) override {
    return recording_.build_tray(std::move(config));
  }
  std::expected<void, std::string> set_tray_tooltip(const std::string& text) override {
    return recording_.set_tray_tooltip(text);
  }
  GlobalShortcuts& global_shortcuts() override { return recording_.global_shortcuts(); }
  LaunchAtLogin& launch_at_login() override { return recording_.launch_at_login(); }
  std::expected<void, std::string> open_url(const std::string& url) override {
    return recording_.open_url(url);
  }
  // The task is passed on, not run here; the recording handle decides when it runs, and in
  // recording_app_handle.cpp it runs at once on the calling thread.
  void spawn_blocking(std::function<void()> task) override {
    recording_.spawn_blocking(std::move(task));
  }
  void spawn_in_order(std::function<void()> task) override {
    recording_.spawn_in_order(std::move(task));
  }
  StateRegistry& state() override { return recording_.state(); }
  bool is_listened(const std::string& event) override { return recording_.is_listened(event); }
  void request_exit(int code) override { recording_.request_exit(code); }

  // Gives tests the recording handle itself, to read its calls and events or drive its tray and
  // shortcuts, which the AppHandle overrides above do not expose.
  RecordingAppHandle& recording() { return recording_; }

 private:
  RecordingAppHandle recording_;
};

}  // namespace glidemark::platform::testing
