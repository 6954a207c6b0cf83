/*
 * Runs each kind of action through run_action with a RecordingKeyboard and
 * RecordingDesktopControls, and checks both the outcome text and exactly which key events or
 * desktop controls reached the host. Launch cases set host.opener to a /bin/sh script in place of
 * the desktop's opener.
 */
#include "actions/run_action.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "actions/testing/shown_outcome.h"
#include "actions/testing/written_file.h"
#include "platform/testing/recording_desktop_controls.h"
#include "platform/testing/recording_keyboard.h"

namespace glidemark::actions {
namespace {

namespace fs = std::filesystem;
using platform::DesktopControl;
using platform::KeyEvent;
using platform::SystemDefinedEvent;
using platform::testing::PostedEvent;
using platform::testing::RecordingDesktopControls;
using platform::testing::RecordingKeyboard;
using recognizer::BuiltinAction;
using recognizer::KeybindAction;
using recognizer::LaunchAction;
using testing::shown;
using testing::written_file;

// The press and release a system key posts: flags 0xa00, then 0xb00, and data1 the key type
// shifted left by 16 bits, OR the same word. Mute (7) gives 0x70a00 and then 0x70b00.
std::vector<PostedEvent> system_key(std::int64_t key_type) {
  std::vector<PostedEvent> events;
  for (std::int64_t word : {0xa00, 0xb00}) {
    SystemDefinedEvent event;
    event.modifier_flags = static_cast<std::uint64_t>(word);
    event.data1 = (key_type << 16) | word;
    events.emplace_back(event);
  }
  return events;
}

// Volume, brightness and media names become system keys with their kSystemKey numbers; the other
// names each become one desktop control and post no key.
TEST(BuiltinAction, EachNameReachesItsKeyOrDesktopControlAndAnswersItsName) {
  struct Case {
    const char* function;
    const char* outcome;
    std::vector<PostedEvent> events;
    std::vector<DesktopControl> controls{};
  };
  // Names are matched exactly: "Mute" is refused although "mute" works, and "mission_control"
  // answers "window overview" rather than its own name.
  const Case cases[] = {
      {"volume_up", "ok: volume up", system_key(0)},
      {"volume_down", "ok: volume down", system_key(1)},
      {"brightness_up", "ok: brightness up", system_key(2)},
      {"brightness_down", "ok: brightness down", system_key(3)},
      {"mute", "ok: mute", system_key(7)},
      {"media_play_pause", "ok: media play pause", system_key(16)},
      {"media_next", "ok: media next", system_key(17)},
      {"media_previous", "ok: media previous", system_key(18)},
      {"app_windows", "ok: app windows", {}, {DesktopControl::kShowAppWindows}},
      {"lock_screen", "ok: lock screen", {}, {DesktopControl::kLockScreen}},
      {"show_desktop", "ok: show desktop", {}, {DesktopControl::kShowDesktop}},
      {"mission_control", "ok: window overview", {}, {DesktopControl::kShowAllWindows}},
      {"screenshot_region", "ok: screenshot region", {}, {DesktopControl::kScreenshotRegion}},
      {"Mute", "error: Don't know the system action \"Mute\".", {}},
      {"", "error: Don't know the system action \"\".", {}},
  };
  // Fresh recorders for each case, so events and controls from one case can't leak into the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    RecordingKeyboard keyboard;
    RecordingDesktopControls desktop;
    EXPECT_EQ(shown(run_action(BuiltinAction{c.function}, ActionHost{keyboard, desktop})),
              c.outcome);
    EXPECT_EQ(keyboard.events(), c.events);
    EXPECT_EQ(desktop.performed(), c.controls);
  }
}

TEST(BuiltinAction, DesktopControlFailureIsTheActionsFailure) {
  RecordingKeyboard keyboard;
  RecordingDesktopControls desktop;
  // The desktop's own message becomes the outcome word for word.
  desktop.fail(DesktopControl::kShowAllWindows,
               "Showing all windows isn't available on this desktop.");
  EXPECT_EQ(shown(run_action(BuiltinAction{"mission_control"}, ActionHost{keyboard, desktop})),
            "error: Showing all windows isn't available on this desktop.");
  EXPECT_TRUE(keyboard.events().empty());  // no chord of another system's in its place
}

TEST(BuiltinAction, SystemKeyFailureIsTheActionsFailure) {
  RecordingKeyboard keyboard;
  RecordingDesktopControls desktop;
  // Failing the first system-event post makes volume_up fail with the system key's message.
  keyboard.fail_system_event(0, platform::SystemEventStage::kPost);
  EXPECT_EQ(shown(run_action(BuiltinAction{"volume_up"}, ActionHost{keyboard, desktop})),
            "error: Couldn't send the system key.");
}

TEST(BuiltinAction, SleepDisplayStartsItsProgramWithoutWaiting) {
  RecordingKeyboard keyboard;
  RecordingDesktopControls desktop;
  ActionHost host{keyboard, desktop};
  // The outcome is ok without waiting for the program's one-second sleep to end.
  host.display_sleep = {"/bin/sh", "-c", "sleep 1"};
  EXPECT_EQ(shown(run_action(BuiltinAction{"sleep_display"}, host)), "ok: sleep display");
  // A program that can't be started gives the display-sleep failure.
  host.display_sleep = {"/nonexistent/xset", "dpms", "force", "off"};
  EXPECT_EQ(shown(run_action(BuiltinAction{"sleep_display"}, host)),
            "error: Couldn't put the display to sleep.");
}

TEST(KeybindAction, AnswersTheChordsOutcome) {
  RecordingKeyboard keyboard;
  RecordingDesktopControls desktop;
  EXPECT_EQ(shown(run_action(KeybindAction{{"ctrl", "up"}}, ActionHost{keyboard, desktop})),
            "ok: Sent Ctrl+Up");
  // A keybind with no keys is stopped by send_key_chord's first check.
  EXPECT_EQ(shown(run_action(KeybindAction{}, ActionHost{keyboard, desktop})),
            "error: This gesture has no shortcut set.");
}

TEST(LaunchAction, OnlyWhetherTheOpenerStartsMatters) {
  RecordingKeyboard keyboard;
  RecordingDesktopControls desktop;
  ActionHost host{keyboard, desktop};
  host.opener = {"/bin/sh", "-c", "exit 4", "opener"};
  EXPECT_EQ(shown(run_action(LaunchAction{"/no/such/file"}, host)), "ok: Opened /no/such/file");
  // A target of white space only is refused before any opener is started.
  EXPECT_EQ(shown(run_action(LaunchAction{" \t "}, host)),
            "error: This gesture has nothing to open.");
  host.opener = {"/nonexistent/xdg-open"};
  // An opener that can't be started gives the "Check that it still exists" failure.
  EXPECT_EQ(shown(run_action(LaunchAction{"https://example.com"}, host)),
            "error: Couldn't open https://example.com. Check that it still exists.");
}

TEST(LaunchAction, PassesTheTargetAsOneArgumentWithoutAShell) {
  // The process id keeps this file name apart from other test processes running at the same time.
  const fs::path out = fs::temp_directory_path() / ("glidemark-open-" + std::to_string(getpid()));
  // Removes a file already at this path, so the check below reads only this run's output.
  fs::remove(out);
  RecordingKeyboard keyboard;
  RecordingDesktopControls desktop;
  ActionHost host{keyboard, desktop};
  // The stand-in opener writes its one argument ($1) to the file named by $0, then renames it
  // into place, so the file appears complete.
  host.opener = {"/bin/sh", "-c", "printf '%s' \"$1\" > \"$0.part\" && mv \"$0.part\" \"$0\"",
                 out.string()};
  // The target holds spaces, ";", "$HOME", backticks and quotes, all of which a shell would act
  // on.
  const std::string target = " my file; echo $HOME `id` \"q\" ";
  EXPECT_EQ(shown(run_action(LaunchAction{target}, host)), "ok: Opened " + target);

  EXPECT_EQ(written_file(out), target);
  fs::remove(out);
}

}  // namespace
}  // namespace glidemark::actions
