/*
 * Tests hotkey parsing, registration and press handling against a recording application handle.
 * The ParseHotkey cases check the accepted forms and both refusal messages. HotkeyTest registers
 * Alt+Space on a test state whose command host queues run_later tasks in later_ instead of running
 * them, so a test can fire a lapse on demand and then check arming, overlay visibility, emitted
 * events and cursor calls. The remaining tests cover the key-recorder hand-off, failed or
 * unparsable registrations, Linux display names, and how apply_hotkey keeps and announces its
 * outcome.
 */
#include "app/hotkey.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

#include "app/app_state.h"
#include "app/command_host.h"
#include "app/gesture_pause.h"
#include "app/testing/test_state.h"
#include "platform/keyboard.h"
#include "platform/testing/recording_app_handle.h"

namespace glidemark::app {
namespace {

using platform::ShortcutState;
using platform::testing::RecordingAppHandle;
using ::testing::ElementsAre;

// The key codes the parser is expected to produce for these names, written out so the tests
// compare against fixed values rather than the key-name table.
constexpr std::uint16_t kSpace = 0x31;
constexpr std::uint16_t kK = 0x28;
constexpr std::uint16_t kF5 = 96;
constexpr std::uint16_t kF12 = 111;

// Modifier names ignore case and accept alternative names (CONTROL, Option); their order is free
// and their flags simply OR together. A lone function key needs no modifier.
TEST(ParseHotkey, ReadsTheDefaultAndTheSettingsScreensForms) {
  struct Case {
    const char* text;
    std::uint64_t flags;
    std::uint16_t key;
  } cases[] = {
      {"Alt+Space", platform::kFlagAlternate, kSpace},
      {"cmd+shift+k", platform::kFlagCommand | platform::kFlagShift, kK},
      {"ctrl+alt+shift+cmd+k",
       platform::kFlagControl | platform::kFlagAlternate | platform::kFlagShift |
           platform::kFlagCommand,
       kK},
      {"CONTROL+Option+K", platform::kFlagControl | platform::kFlagAlternate, kK},
      // Function keys need no modifier.
      {"f5", 0, kF5},
      {"shift+F12", platform::kFlagShift, kF12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = parse_hotkey(c.text);
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->flags, c.flags);
    EXPECT_EQ(parsed->key_code, c.key);
  }
}

// Each case gets the generic message: empty text, an empty part, a modifier in last place, a key
// before a modifier, an unknown key, fn as a modifier, spaces around the plus, and two keys.
TEST(ParseHotkey, RefusesWhatIsNotOneKeyAfterItsModifiers) {
  for (const char* text : {"", "Alt+", "+Space", "Alt++Space", "Alt+Shift", "Space+Alt",
                           "Alt+Spacebar", "fn+f1", "Alt + Space", "Alt+Space+K"}) {
    SCOPED_TRACE(text);
    auto parsed = parse_hotkey(text);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error(),
              "\"" + std::string(text) + "\" isn't a shortcut Glidemark understands.");
  }
}

// Shift is not one of the modifiers that let a shortcut take a key, so Shift+K and shift+space
// fail like bare keys.
TEST(ParseHotkey, RefusesAnOrdinaryKeyWithoutCtrlAltOrSuper) {
  for (const char* text :
       {"space", "k", "Shift+K", "tab", "return", "escape", "shift+space", "up", "backspace"}) {
    SCOPED_TRACE(text);
    auto parsed = parse_hotkey(text);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error(), "\"" + std::string(text) +
                                  "\" needs Ctrl, Alt or Super: on its own it would take that key "
                                  "from every application.");
  }
}

class HotkeyTest : public ::testing::Test {
 protected:
  // The state is registered first and the host's run_later is replaced before the host is managed.
  // The shortcut is registered last, and clear() then drops that registration's calls and events
  // so each test starts from none.
  void SetUp() override {
    state_ = testing::register_test_state(app_, cursor_);
    ASSERT_NE(state_, nullptr);
    // Delayed tasks wait here until the test lets their time pass.
    host_->run_later = [this](std::chrono::nanoseconds delay, std::function<void()> task) {
      later_.push_back({delay, std::move(task)});
    };
    ASSERT_TRUE(app_->state().manage(host_));
    ASSERT_TRUE(register_hotkey(app_, "Alt+Space"));
    app_->clear();
  }

  bool hud_visible() { return app_->recording_window("hud")->visible(); }
  void press() { ASSERT_TRUE(app_->press_shortcut(ShortcutState::pressed)); }

  struct Later {
    std::chrono::nanoseconds delay;
    std::function<void()> task;
  };

  std::shared_ptr<RecordingAppHandle> app_ = std::make_shared<RecordingAppHandle>();
  std::shared_ptr<platform::testing::RecordingCursor> cursor_ =
      std::make_shared<platform::testing::RecordingCursor>();
  std::shared_ptr<CommandHost> host_ = std::make_shared<CommandHost>();
  std::vector<Later> later_;
  std::shared_ptr<AppState> state_;
};

// A release leaves the arm alone; only presses toggle it.
TEST_F(HotkeyTest, PressArmsAndShowsTheOverlaySecondPressCancels) {
  ASSERT_TRUE(app_->press_shortcut(ShortcutState::pressed));
  EXPECT_TRUE(state_->runtime->is_armed());
  EXPECT_TRUE(hud_visible());
  EXPECT_THAT(app_->event_names(), ElementsAre("hud:armed"));

  ASSERT_TRUE(app_->press_shortcut(ShortcutState::released));
  EXPECT_TRUE(state_->runtime->is_armed());
  EXPECT_THAT(app_->event_names(), ElementsAre("hud:armed"));

  ASSERT_TRUE(app_->press_shortcut(ShortcutState::pressed));
  EXPECT_FALSE(state_->runtime->is_armed());
  EXPECT_FALSE(hud_visible());
  EXPECT_THAT(app_->event_names(), ElementsAre("hud:armed", "hud:cancel"));
}

// Each round registers a different text because the keys payload is fixed when the shortcut is
// registered. The keys come out as cmd, ctrl, alt, shift, then the key in lower case, whatever the
// order or case of the text.
TEST_F(HotkeyTest, WhileAKeyRecorderListensAPressIsHandedToItAsTheChordAndArmsNothing) {
  struct Case {
    const char* text;
    const char* keys;
  };
  for (const Case& c : {Case{"Alt+Space", R"(["alt","space"])"},
                        Case{"shift+cmd+K", R"(["cmd","shift","k"])"},
                        Case{"ctrl+alt+f5", R"(["ctrl","alt","f5"])"}}) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(register_hotkey(app_, c.text));
    app_->clear();
    app_->listen(kHotkeyPressed, true);
    ASSERT_TRUE(app_->press_shortcut(ShortcutState::pressed));
    ASSERT_TRUE(app_->press_shortcut(ShortcutState::released));
    EXPECT_THAT(app_->events(),
                ElementsAre(platform::testing::EmittedEvent{kHotkeyPressed, c.keys}));
    EXPECT_FALSE(state_->runtime->is_armed());
    EXPECT_FALSE(hud_visible());

    // The recorder done, the shortcut arms again.
    app_->listen(kHotkeyPressed, false);
    ASSERT_TRUE(app_->press_shortcut(ShortcutState::pressed));
    EXPECT_TRUE(state_->runtime->is_armed());
    // This second press disarms again, so the next round starts unarmed.
    ASSERT_TRUE(app_->press_shortcut(ShortcutState::pressed));
  }
}

// capture_error is unset here, so on_hotkey schedules no lapse.
TEST_F(HotkeyTest, WithCaptureRunningTheLoopLapsesTheArmNotTheHotkey) {
  press();
  EXPECT_TRUE(later_.empty());
}

// The cursor calls are hide then show: showing the overlay hid the cursor, and the lapse's
// dismissal brought it back.
TEST_F(HotkeyTest, WithoutCaptureTheOverlayGoesAwayAfterTheLapseOfAnUnusedArm) {
  state_->capture_error.set("no multitouch devices found");
  press();
  EXPECT_TRUE(hud_visible());
  EXPECT_THAT(app_->event_names(), ElementsAre("hud:armed"));
  ASSERT_EQ(later_.size(), 1u);
  EXPECT_EQ(later_[0].delay, capture::kArmLapse);

  later_[0].task();
  EXPECT_FALSE(state_->runtime->is_armed());
  EXPECT_FALSE(hud_visible());
  EXPECT_THAT(app_->event_names(), ElementsAre("hud:armed", "hud:cancel"));
  EXPECT_THAT(cursor_->calls(), ElementsAre("hide", "show"));
}

// The first lapse remembers the first arm's time. The third press armed anew with a different
// armed_at, so that lapse leaves the live arm alone.
TEST_F(HotkeyTest, WithoutCaptureALapseLeavesAnArmThatAPressOrAPauseEndedOrReplaced) {
  state_->capture_error.set("no multitouch devices found");
  press();
  press();  // cancels
  press();  // arms again, with a lapse of its own
  ASSERT_EQ(later_.size(), 2u);
  later_[0].task();
  EXPECT_TRUE(state_->runtime->is_armed());
  EXPECT_TRUE(hud_visible());
  EXPECT_THAT(app_->event_names(), ElementsAre("hud:armed", "hud:cancel", "hud:armed"));

  // A pause took the arm and its overlay: its lapse finds nothing to do.
  set_gestures_paused(*app_, *state_, true);
  app_->clear();
  later_[1].task();
  EXPECT_TRUE(app_->events().empty());
  EXPECT_FALSE(hud_visible());
  // The pause dismissed the overlay, hence the second hide/show pair; the second lapse added
  // nothing.
  EXPECT_THAT(cursor_->calls(), ElementsAre("hide", "show", "hide", "show"));
}

// Each case sets recording and the config again, overwriting the previous case's values.
TEST_F(HotkeyTest, PressesDoNothingWhileRecordingPausedOrWithTheFingerTrigger) {
  struct Case {
    const char* name;
    bool recording;
    bool paused;
    bool fingers;
  } cases[] = {{"recording", true, false, false},
               {"paused", false, true, false},
               {"finger trigger", false, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state_->recording.set(c.recording);
    state_->runtime->set_config({.fingers_trigger = c.fingers, .paused = c.paused});
    app_->clear();
    ASSERT_TRUE(app_->press_shortcut(ShortcutState::pressed));
    EXPECT_FALSE(state_->runtime->is_armed());
    EXPECT_TRUE(app_->events().empty());
    EXPECT_FALSE(hud_visible());
  }
}

// A parse failure returns before unregister_all, so the handle records no call and the old
// registration stays.
TEST_F(HotkeyTest, AnUnparseableTextKeepsTheRegisteredShortcut) {
  auto before = app_->registered_shortcut();
  auto result = register_hotkey(app_, "");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "\"\" isn't a shortcut Glidemark understands.");
  EXPECT_EQ(app_->registered_shortcut(), before);
  EXPECT_TRUE(app_->calls().empty());
}

// Unregistering ran before the refused register call, so no shortcut is left at all.
TEST_F(HotkeyTest, ARefusedRegistrationLeavesNoShortcut) {
  app_->fail_calls("shortcuts.register");
  auto result = register_hotkey(app_, "cmd+shift+k");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(),
            "Couldn't register cmd+shift+k: it may already be taken. (recording handle: "
            "shortcuts.register 1179648 40 failed)");
  EXPECT_EQ(app_->registered_shortcut(), std::nullopt);
  EXPECT_THAT(app_->calls(),
              ElementsAre("shortcuts.unregister_all", "shortcuts.register 1179648 40"));
}

// cmd and meta show as Super and option as Alt; key names get their display form, such as Page Up,
// and a punctuation key stays as written.
TEST(LinuxShortcutName, NamesTheModifiersAsLinuxDesktopsDoAndCapitalisesTheKey) {
  struct Case {
    const char* text;
    const char* name;
  } cases[] = {
      {"Alt+Space", "Alt+Space"},
      {"ctrl+shift+g", "Ctrl+Shift+G"},
      {"cmd+option+f7", "Super+Alt+F7"},
      {"CONTROL+meta+pageup", "Ctrl+Super+Page Up"},
      {"shift+[", "Shift+["},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(linux_shortcut_name(c.text), c.name);
  }
}

TEST_F(HotkeyTest, ApplyingKeepsWhyTheShortcutIsNotActiveAndAnnouncesEachChange) {
  app_->fail_calls("shortcuts.register");
  EXPECT_FALSE(apply_hotkey(app_, *state_, "alt+space"));
  EXPECT_EQ(state_->hotkey_error.get(),
            "Alt+Space isn't active because another program (often the window manager) holds "
            "it; choose another shortcut.");
  EXPECT_THAT(app_->event_names(), ElementsAre("status:changed"));

  // The same outcome again changes nothing the pages show.
  EXPECT_FALSE(apply_hotkey(app_, *state_, "alt+space"));
  EXPECT_THAT(app_->event_names(), ElementsAre("status:changed"));

  // Hyper is not a modifier, so the parse message replaces the taken message. The event log is
  // cleared below before counting again.
  EXPECT_FALSE(apply_hotkey(app_, *state_, "Hyper+G"));
  EXPECT_EQ(state_->hotkey_error.get(), "\"Hyper+G\" isn't a shortcut Glidemark understands.");

  app_->stop_failing("shortcuts.register");
  app_->clear();
  // Success clears the error, a change announced once; applying the same text again finds the
  // value already absent and emits nothing.
  EXPECT_TRUE(apply_hotkey(app_, *state_, "ctrl+shift+g"));
  EXPECT_EQ(state_->hotkey_error.get(), std::nullopt);
  EXPECT_THAT(app_->event_names(), ElementsAre("status:changed"));
  EXPECT_TRUE(apply_hotkey(app_, *state_, "ctrl+shift+g"));
  EXPECT_THAT(app_->event_names(), ElementsAre("status:changed"));
}

}  // namespace
}  // namespace glidemark::app
