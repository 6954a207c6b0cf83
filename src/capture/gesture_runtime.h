// `GestureRuntime`: the gesture state that the main thread (hotkey, tray, commands) shares with
// the capture thread: the capture configuration, the moment the drawing was armed, and whether
// the main window records. Shared as std::shared_ptr; it lives as long as the process.
//
// Every change (an arm or disarm, the pause, the configuration, the recording mode) is told to
// the change listener, so the capture loop, which waits for frames without a deadline while
// nothing depends on time, reads the new state at once.
//
// Thread-safety: every member function may be called from any thread. Each of the three parts
// and the listener have a lock of their own, and every operation takes one of them at a time,
// for one read or write, so an operation that touches two parts (effective_config, set_paused,
// arm) is atomic only part by part. The listener runs on the changing thread, after the change,
// with no lock held.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

#include "capture/capture_config.h"

namespace glidemark::capture {

// Arm times come from the monotonic clock, which does not advance while the machine sleeps.
using MonotonicClock = std::chrono::steady_clock;
using Instant = MonotonicClock::time_point;

class GestureRuntime {
 public:
  explicit GestureRuntime(const CaptureConfig& config);

  GestureRuntime(const GestureRuntime&) = delete;
  GestureRuntime& operator=(const GestureRuntime&) = delete;

  // The configuration as the capture side must use it: the stored one, with the finger
  // trigger turned off while the main window records (a recording page always arms).
  [[nodiscard]] CaptureConfig effective_config() const;

  // Replaces the whole stored configuration, `paused` included.
  void set_config(const CaptureConfig& config);

  [[nodiscard]] bool is_paused() const;

  // Sets the paused flag; pausing also clears the arm.
  void set_paused(bool paused);

  // Marks the drawing armed now, replacing an earlier arm. Does nothing while paused.
  void arm();
  void disarm();
  [[nodiscard]] bool is_armed() const;
  // When the drawing was armed; absent when it is not.
  [[nodiscard]] std::optional<Instant> armed_at() const;

  void set_recording_mode(bool recording);
  [[nodiscard]] bool recording_mode() const;

  // Replaces the function told of every change from now on (none at first).
  void set_change_listener(std::function<void()> listener);

 private:
  void changed() const;

  mutable std::mutex config_mutex_;
  // Guarded by config_mutex_.
  CaptureConfig config_;

  mutable std::mutex arm_mutex_;
  // Guarded by arm_mutex_.
  std::optional<Instant> armed_at_;

  mutable std::mutex mode_mutex_;
  // Guarded by mode_mutex_.
  bool recording_mode_ = false;

  mutable std::mutex listener_mutex_;
  // Guarded by listener_mutex_.
  std::function<void()> listener_;
};

}  // namespace glidemark::capture
