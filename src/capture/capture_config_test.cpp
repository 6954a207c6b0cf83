/*
 * Checks capture_config_from_settings: the default settings give the hotkey trigger, only the
 * exact word chooses fingers, and both numbers are clamped.
 */
#include "capture/capture_config.h"

#include <gtest/gtest.h>

namespace glidemark::capture {
namespace {

using std::chrono::milliseconds;

TEST(CaptureConfigFromSettings, TheDefaultsGiveTheHotkeyTrigger) {
  EXPECT_EQ(capture_config_from_settings(recognizer::default_settings()),
            (CaptureConfig{.stroke_end = milliseconds(120),
                           .finger_count = 3,
                           .fingers_trigger = false,
                           .paused = false}));
}

TEST(CaptureConfigFromSettings, OnlyTheExactWordFingersChoosesTheFingerTrigger) {
  const struct {
    const char* trigger;
    bool fingers;
  } cases[] = {
      {"fingers", true}, {"Fingers", false}, {"fingers ", false}, {"", false}, {"hotkey", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trigger);
    // A default Settings with only the trigger changed.
    recognizer::Settings settings;
    settings.trigger = c.trigger;
    EXPECT_EQ(capture_config_from_settings(settings).fingers_trigger, c.fingers);
  }
}

TEST(CaptureConfigFromSettings, ClampsFingerCountAndStrokeEnd) {
  const struct {
    std::uint64_t finger_count;
    std::uint64_t expected_count;
    std::uint64_t stroke_end_ms;
    milliseconds expected_end;
  } cases[] = {
      {0, 2, 0, milliseconds(50)},    {1, 2, 49, milliseconds(50)},
      {3, 3, 120, milliseconds(120)}, {5, 5, 400, milliseconds(400)},
      {9, 5, 700, milliseconds(400)}, {UINT64_MAX, 5, UINT64_MAX, milliseconds(400)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.finger_count << " fingers, " << c.stroke_end_ms << " ms");
    recognizer::Settings settings;
    settings.finger_count = c.finger_count;
    settings.stroke_end_ms = c.stroke_end_ms;
    const CaptureConfig config = capture_config_from_settings(settings);
    EXPECT_EQ(config.finger_count, c.expected_count);
    EXPECT_EQ(config.stroke_end, c.expected_end);
    EXPECT_FALSE(config.paused);
  }
}

}  // namespace
}  // namespace glidemark::capture
