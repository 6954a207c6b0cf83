/*
 * Maps Settings onto CaptureConfig by clamping the finger count and the stroke end, matching the
 * trigger exactly, and never setting pause.
 */
#include "capture/capture_config.h"

#include <algorithm>

namespace glidemark::capture {

CaptureConfig capture_config_from_settings(const recognizer::Settings& settings) {
  return {
      .stroke_end =
          std::chrono::milliseconds(std::clamp<std::uint64_t>(settings.stroke_end_ms, 50, 400)),
      .finger_count = std::clamp<std::uint64_t>(settings.finger_count, 2, 5),
      .fingers_trigger = settings.trigger == "fingers",
      .paused = false,
  };
}

}  // namespace glidemark::capture
