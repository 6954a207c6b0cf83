#include "capture/gesture_runtime.h"

namespace glidemark::capture {

GestureRuntime::GestureRuntime(const CaptureConfig& config) : config_(config) {}

CaptureConfig GestureRuntime::effective_config() const {
  CaptureConfig config;
  {
    std::lock_guard lock(config_mutex_);
    config = config_;
  }
  if (recording_mode()) config.fingers_trigger = false;
  return config;
}

void GestureRuntime::set_config(const CaptureConfig& config) {
  std::lock_guard lock(config_mutex_);
  config_ = config;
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
  if (paused) disarm();
}

void GestureRuntime::arm() {
  if (is_paused()) return;
  const Instant now = MonotonicClock::now();
  std::lock_guard lock(arm_mutex_);
  armed_at_ = now;
}

void GestureRuntime::disarm() {
  std::lock_guard lock(arm_mutex_);
  armed_at_.reset();
}

bool GestureRuntime::is_armed() const { return armed_at().has_value(); }

std::optional<Instant> GestureRuntime::armed_at() const {
  std::lock_guard lock(arm_mutex_);
  return armed_at_;
}

void GestureRuntime::set_recording_mode(bool recording) {
  std::lock_guard lock(mode_mutex_);
  recording_mode_ = recording;
}

bool GestureRuntime::recording_mode() const {
  std::lock_guard lock(mode_mutex_);
  return recording_mode_;
}

}  // namespace glidemark::capture
