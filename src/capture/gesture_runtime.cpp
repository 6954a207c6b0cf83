/*
 * Keeps the shared gesture state in three parts, each behind its own mutex. Every setter writes
 * its part under that part's lock, drops the lock, and only then calls changed(). changed() copies
 * the listener under listener_mutex_ and calls the copy with no lock held, so the listener may
 * call back into the runtime.
 */
#include "capture/gesture_runtime.h"

#include <utility>

namespace glidemark::capture {

GestureRuntime::GestureRuntime(const CaptureConfig& config) : config_(config) {}

CaptureConfig GestureRuntime::effective_config() const {
  CaptureConfig config;
  {
    std::lock_guard lock(config_mutex_);
    config = config_;
  }
  // Applied to the copy, so the stored finger trigger comes back unchanged once recording ends.
  if (recording_mode()) config.fingers_trigger = false;
  return config;
}

void GestureRuntime::set_config(const CaptureConfig& config) {
  {
    std::lock_guard lock(config_mutex_);
    config_ = config;
  }
  changed();
}

bool GestureRuntime::is_paused() const {
  std::lock_guard lock(config_mutex_);
  return config_.paused;
}

void GestureRuntime::set_paused(bool paused) {
  {
    std::lock_guard lock(config_mutex_);
    config_.paused = paused;
  }
  changed();
  // The pause is told before the disarm, so pausing while armed tells the listener twice.
  if (paused) disarm();
}

void GestureRuntime::arm() {
  if (is_paused()) return;
  const Instant now = MonotonicClock::now();
  {
    std::lock_guard lock(arm_mutex_);
    armed_at_ = now;
  }
  changed();
}

void GestureRuntime::disarm() {
  bool was_armed = false;
  {
    std::lock_guard lock(arm_mutex_);
    was_armed = armed_at_.has_value();
    armed_at_.reset();
  }
  // Telling only a real clear keeps a disarm of nothing silent.
  if (was_armed) changed();
}

bool GestureRuntime::is_armed() const { return armed_at().has_value(); }

std::optional<Instant> GestureRuntime::armed_at() const {
  std::lock_guard lock(arm_mutex_);
  return armed_at_;
}

void GestureRuntime::set_recording_mode(bool recording) {
  {
    std::lock_guard lock(mode_mutex_);
    recording_mode_ = recording;
  }
  changed();
}

bool GestureRuntime::recording_mode() const {
  std::lock_guard lock(mode_mutex_);
  return recording_mode_;
}

void GestureRuntime::set_change_listener(std::function<void()> listener) {
  std::lock_guard lock(listener_mutex_);
  listener_ = std::move(listener);
}

void GestureRuntime::changed() const {
  std::function<void()> listener;
  {
    std::lock_guard lock(listener_mutex_);
    listener = listener_;
  }
  if (listener) listener();
}

}  // namespace glidemark::capture
