// `CaptureConfig`: what the capture loop needs to know of the user's settings, and the rule
// that derives it from `Settings`. A plain value; the function is pure.
#pragma once

#include <chrono>
#include <cstdint>

#include "recognizer/settings.h"

namespace glidemark::capture {

struct CaptureConfig {
  // How long no finger may touch before a drawing ends; also the time within which returning
  // fingers continue the same drawing.
  std::chrono::nanoseconds stroke_end = std::chrono::milliseconds(120);
  // With the finger trigger, how many fingers must touch to begin a drawing.
  std::uint64_t finger_count = 3;
  // True: a drawing begins when `finger_count` fingers touch. False: only while armed (by
  // the hotkey or a recording page).
  bool fingers_trigger = false;
  // True: the loop ignores frames and cancels a drawing in progress.
  bool paused = false;

  friend bool operator==(const CaptureConfig&, const CaptureConfig&) = default;
};

// The configuration of `settings`: the finger trigger exactly when `trigger` is "fingers"
// (compared byte for byte), `finger_count` held between 2 and 5, `stroke_end_ms` held between
// 50 and 400 ms, not paused.
[[nodiscard]] CaptureConfig capture_config_from_settings(const recognizer::Settings& settings);

}  // namespace glidemark::capture
