/*
 * Checks GestureRuntime through its public calls alone, with a real steady clock and a counting
 * listener, case by case on one runtime.
 */
#include "capture/gesture_runtime.h"

#include <gtest/gtest.h>

#include <functional>

namespace glidemark::capture {
namespace {

// A default config with only the finger trigger on, so recording mode has something to turn off.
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
  // GE, not GT: two arms within one clock tick may carry the same stamp.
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
  // The caller copies the current pause into the saved config; otherwise set_config overwrites it,
  // as the last two lines show, where a default config unpauses.
  saved.paused = runtime.is_paused();
  runtime.set_config(saved);
  EXPECT_TRUE(runtime.is_paused());
  EXPECT_EQ(runtime.effective_config(), saved);

  runtime.set_config(CaptureConfig{});
  EXPECT_FALSE(runtime.is_paused());
}

// Each change is told once, after it is made; what changes nothing tells nothing.
TEST(GestureRuntime, EveryChangeIsToldToTheListener) {
  GestureRuntime runtime{CaptureConfig{}};
  int told = 0;
  bool armed_when_told = false;
  // The listener reads is_armed back, which works only because changed() runs with no lock held;
  // it keeps the arm state seen at each tell.
  runtime.set_change_listener([&] {
    ++told;
    armed_when_told = runtime.is_armed();
  });
  // The cases run in order on one runtime, so each starts where the earlier ones left it: "disarm,
  // not armed" follows the disarm, and "arm while paused" follows the pause.
  const struct {
    const char* change;
    std::function<void()> make;
    int tells;
  } cases[] = {
      {"arm", [&] { runtime.arm(); }, 1},
      {"disarm", [&] { runtime.disarm(); }, 1},
      {"disarm, not armed", [&] { runtime.disarm(); }, 0},
      {"recording mode", [&] { runtime.set_recording_mode(true); }, 1},
      {"configuration", [&] { runtime.set_config(fingers_config()); }, 1},
      {"pause, not armed", [&] { runtime.set_paused(true); }, 1},
      {"arm while paused", [&] { runtime.arm(); }, 0},
      {"resume", [&] { runtime.set_paused(false); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    told = 0;
    c.make();
    EXPECT_EQ(told, c.tells);
  }

  runtime.arm();
  // The arm's tell saw it set, so the listener runs after the change is made.
  EXPECT_TRUE(armed_when_told);
  told = 0;
  runtime.set_paused(true);  // the pause, then the arm it takes away
  EXPECT_EQ(told, 2);
  EXPECT_FALSE(armed_when_told);
}

}  // namespace
}  // namespace glidemark::capture
