#include "capture/gesture_runtime.h"

#include <gtest/gtest.h>

namespace glidemark::capture {
namespace {

CaptureConfig fingers_config() {
  CaptureConfig config;
  config.fingers_trigger = true;
  return config;
}

TEST(GestureRuntime, ArmStampsTheMonotonicClockAndRestartsIt) {
  GestureRuntime runtime{CaptureConfig{}};
  EXPECT_FALSE(runtime.is_armed());
  const Instant before = MonotonicClock::now();
  runtime.arm();
  const Instant first = runtime.armed_at().value();
  EXPECT_GE(first, before);
  EXPECT_LE(first, MonotonicClock::now());
  runtime.arm();
  EXPECT_GE(runtime.armed_at().value(), first);
  runtime.disarm();
  EXPECT_FALSE(runtime.is_armed());
  EXPECT_EQ(runtime.armed_at(), std::nullopt);
}

TEST(GestureRuntime, PausingClearsTheArmAndRefusesNewOnes) {
  GestureRuntime runtime{CaptureConfig{}};
  runtime.arm();
  runtime.set_paused(true);
  EXPECT_TRUE(runtime.is_paused());
  EXPECT_FALSE(runtime.is_armed());
  runtime.arm();
  EXPECT_FALSE(runtime.is_armed());
  runtime.set_paused(false);
  EXPECT_FALSE(runtime.is_armed());  // unpausing does not arm again
  runtime.arm();
  EXPECT_TRUE(runtime.is_armed());
  runtime.set_paused(false);  // unpausing leaves an arm alone
  EXPECT_TRUE(runtime.is_armed());
}

TEST(GestureRuntime, RecordingTurnsTheFingerTriggerOffWithoutChangingTheStoredConfig) {
  GestureRuntime runtime{fingers_config()};
  runtime.set_recording_mode(true);
  EXPECT_TRUE(runtime.recording_mode());
  EXPECT_FALSE(runtime.effective_config().fingers_trigger);
  runtime.set_recording_mode(false);
  EXPECT_TRUE(runtime.effective_config().fingers_trigger);
}

TEST(GestureRuntime, SetConfigReplacesEverythingSoAPauseIsCarriedByTheCaller) {
  GestureRuntime runtime{CaptureConfig{}};
  runtime.set_paused(true);
  CaptureConfig saved = fingers_config();
  saved.paused = runtime.is_paused();
  runtime.set_config(saved);
  EXPECT_TRUE(runtime.is_paused());
  EXPECT_EQ(runtime.effective_config(), saved);

  runtime.set_config(CaptureConfig{});
  EXPECT_FALSE(runtime.is_paused());
}

}  // namespace
}  // namespace glidemark::capture
