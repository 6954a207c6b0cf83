/*
 * Checks the key-name tables and the two posting functions against a RecordingKeyboard, which
 * keeps each posted event, counts the event sources opened and closed, and can be set to fail a
 * chosen post. Outcomes go through shown(), which renders them as "ok: " or "error: " followed by
 * the message. Each case builds a fresh keyboard, so the recorded events and counts belong to that
 * one call.
 */
#include "actions/key_chords.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "actions/key_names.h"
#include "actions/testing/shown_outcome.h"
#include "platform/testing/recording_keyboard.h"
#include "platform/x11_keysyms.h"

namespace glidemark::actions {
namespace {

using platform::KeyEvent;
using platform::SystemDefinedEvent;
using platform::SystemEventStage;
using platform::testing::PostedEvent;
using platform::testing::RecordingKeyboard;
using testing::shown;

// Short names for the flags, so the expected events below read like the chords they test.
constexpr std::uint64_t kCmd = platform::kFlagCommand;
constexpr std::uint64_t kCtrl = platform::kFlagControl;
constexpr std::uint64_t kAlt = platform::kFlagAlternate;
constexpr std::uint64_t kShift = platform::kFlagShift;
constexpr std::uint64_t kFn = platform::kFlagSecondaryFn;

// The pair send_key_chord posts for one chord: key down, then key up, with the same code and the
// same flags on both.
std::vector<PostedEvent> down_up(std::uint16_t code, std::uint64_t flags) {
  return {KeyEvent{code, true, flags}, KeyEvent{code, false, flags}};
}

// Synonyms must land on the same code: both "-" and "minus" give 27, and both "return" and "enter"
// give 36.
TEST(KeyNames, TellingRowsMapToTheirAnsiKeyCodes) {
  const std::pair<const char*, std::uint16_t> rows[] = {
      {"a", 0},
      {"s", 1},
      {"d", 2},
      {"f", 3},
      {"z", 6},
      {"c", 8},
      {"q", 12},
      {"b", 11},
      {"1", 18},
      {"4", 21},
      {"5", 23},
      {"6", 22},
      {"0", 29},
      {"-", 27},
      {"minus", 27},
      {"=", 24},
      {"equal", 24},
      {"'", 39},
      {"quote", 39},
      {"`", 50},
      {"grave", 50},
      {"[", 33},
      {"leftbracket", 33},
      {"]", 30},
      {"rightbracket", 30},
      {"\\", 42},
      {"backslash", 42},
      {";", 41},
      {"semicolon", 41},
      {",", 43},
      {"comma", 43},
      {".", 47},
      {"period", 47},
      {"/", 44},
      {"slash", 44},
      {"return", 36},
      {"enter", 36},
      {"delete", 51},
      {"backspace", 51},
      {"forwarddelete", 117},
      {"esc", 53},
      {"escape", 53},
      {"tab", 48},
      {"space", 49},
      {"up", 126},
      {"down", 125},
      {"left", 123},
      {"right", 124},
      {"home", 115},
      {"end", 119},
      {"pageup", 116},
      {"pagedown", 121},
      {"f1", 122},
      {"f2", 120},
      {"f3", 99},
      {"f4", 118},
      {"f5", 96},
      {"f6", 97},
      {"f7", 98},
      {"f8", 100},
      {"f9", 101},
      {"f10", 109},
      {"f11", 103},
      {"f12", 111},
  };
  for (const auto& [name, code] : rows) EXPECT_EQ(key_code_for_name(name), code) << name;
  // Lookups are exact: "Return" fails because the table holds lower case only, " a" because
  // nothing is trimmed, and "cmd" and "ctrl" because modifier names live in a separate table.
  for (const char* name : {"f13", "kp_enter", "Return", " a", "cmd", "", "ctrl"}) {
    EXPECT_EQ(key_code_for_name(name), std::nullopt) << '"' << name << '"';
  }
}

// Every key name must also have an X11 keysym, or a chord that uses it could not be posted.
TEST(KeyNames, EightySevenDistinctNamesEachPostableOnX11) {
  const auto names = key_names();
  EXPECT_EQ(names.size(), 87u);
  std::set<std::string_view> distinct;
  for (const auto& key : names) {
    distinct.insert(key.name);
    EXPECT_TRUE(platform::keysym_for_key_code(key.key_code)) << key.name;
  }
  // Equal sizes mean no name appears twice in the table.
  EXPECT_EQ(distinct.size(), names.size());
  // Builds one-character names to show that all 26 letters and all ten digits are present.
  for (char c = 'a'; c <= 'z'; ++c) EXPECT_TRUE(key_code_for_name(std::string(1, c))) << c;
  for (char c = '0'; c <= '9'; ++c) EXPECT_TRUE(key_code_for_name(std::string(1, c))) << c;
}

TEST(SendKeyChord, PostsKeyDownThenUpWithTheCollectedFlags) {
  struct Case {
    std::vector<std::string> keys;
    std::string message;
    std::vector<PostedEvent> events;
  };
  // Modifiers are collected as flags, so repeated synonyms set one flag while the label still
  // lists each name: "Super+Super+Super+X" posts only kCmd. With {"a", "cmd", "b"} the code is 11,
  // for b, while the label keeps every name in the order given.
  const Case cases[] = {
      {{"CMD", "Shift", "4"}, "Sent Super+Shift+4", down_up(21, kCmd | kShift)},
      {{"a", "cmd", "b"}, "Sent A+Super+B", down_up(11, kCmd)},  // the last key wins
      {{"enter"}, "Sent Enter", down_up(36, 0)},
      {{"fn", "f11"}, "Sent Fn+F11", down_up(103, kFn)},
      {{"ctrl", "down"}, "Sent Ctrl+Down", down_up(125, kCtrl)},
      {{"command", "meta", "super", "x"}, "Sent Super+Super+Super+X", down_up(7, kCmd)},
      {{"control", "opt", "option", "alt", "function", "space"},
       "Sent Ctrl+Alt+Alt+Alt+Fn+Space",
       down_up(49, kCtrl | kAlt | kFn)},
      {{"\u212A"}, "Sent \u212A", down_up(40, 0)},  // the Kelvin sign lower-cases to k
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    RecordingKeyboard keyboard;
    // shown() puts "ok: " before the chord's label.
    EXPECT_EQ(shown(send_key_chord(c.keys, keyboard)), "ok: " + c.message);
    EXPECT_EQ(keyboard.events(), c.events);
    // Each call opens exactly one event source and closes it again.
    EXPECT_EQ(keyboard.sources_opened(), 1u);
    EXPECT_EQ(keyboard.sources_closed(), 1u);
  }
}

TEST(SendKeyChord, RefusesNamesBeforePostingAnything) {
  struct Case {
    std::vector<std::string> keys;
    std::string error;
  };
  // {"cmd", " a"} shows that the unknown-name check runs before the modifiers-only check, and
  // {"a", "F13", "Nope"} shows that the first unknown name is reported as given, not lower-cased.
  const Case cases[] = {
      {{}, "This gesture has no shortcut set."},
      {{"cmd"}, "A shortcut needs a key, not just modifiers."},
      {{"cmd", "shift"}, "A shortcut needs a key, not just modifiers."},
      {{"cmd", " a"}, "Don't know the key \" a\"."},
      {{"Nope", "a"}, "Don't know the key \"Nope\"."},
      {{"a", "F13", "Nope"}, "Don't know the key \"F13\"."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    RecordingKeyboard keyboard;
    EXPECT_EQ(shown(send_key_chord(c.keys, keyboard)), "error: " + c.error);
    EXPECT_TRUE(keyboard.events().empty());
    // A refused chord opens no source.
    EXPECT_EQ(keyboard.sources_opened(), 0u);
  }
}

TEST(SendKeyChord, KeyboardFailures) {
  // q has code 12, which the partial-failure case below expects on the posted key-down.
  const std::vector<std::string> keys = {"cmd", "q"};
  {
    RecordingKeyboard keyboard;
    // A source that can't be opened yields the XTest message before any key is posted.
    keyboard.fail_open_source();
    EXPECT_EQ(shown(send_key_chord(keys, keyboard)),
              "error: Keys can't be sent: this display doesn't offer XTest. Gestures that press keys need an X11 session.");
  }
  {
    RecordingKeyboard keyboard;
    // Failing post 0 fails the key-down itself, so nothing is recorded.
    keyboard.fail_key_post(0);
    EXPECT_EQ(shown(send_key_chord(keys, keyboard)), "error: Couldn't send the shortcut.");
    EXPECT_TRUE(keyboard.events().empty());
  }
  {
    RecordingKeyboard keyboard;
    // Failing post 1 lets the key-down through and fails the key-up.
    keyboard.fail_key_post(1);
    EXPECT_EQ(shown(send_key_chord(keys, keyboard)), "error: Couldn't send the shortcut.");
    // The key-down already posted stays posted.
    EXPECT_EQ(keyboard.events(), (std::vector<PostedEvent>{KeyEvent{12, true, kCmd}}));
    // The source is closed even after a failed post.
    EXPECT_EQ(keyboard.sources_closed(), 1u);
  }
}

// Only the flags and data1 are set here; type, subtype and data2 of the posted press are checked
// separately below.
SystemDefinedEvent system_event(std::int64_t data1, std::uint64_t flags) {
  SystemDefinedEvent event;
  event.modifier_flags = flags;
  event.data1 = data1;
  return event;
}

TEST(PostSystemKey, PostsDownThenUpAsSystemDefinedEvents) {
  RecordingKeyboard keyboard;
  ASSERT_EQ(shown(post_system_key(kSystemKeyPlay, keyboard)), "ok");
  // For kSystemKeyPlay (16), data1 is 16 shifted left by 16 bits, OR the flags word: 0x100000 |
  // 0xa00 = 0x100a00 for the press, and 0x100b00 for the release.
  EXPECT_EQ(keyboard.events(), (std::vector<PostedEvent>{system_event(0x100a00, 0xa00),
                                                         system_event(0x100b00, 0xb00)}));
  const auto down = std::get<SystemDefinedEvent>(keyboard.events()[0]);
  EXPECT_EQ(down.type, 14);
  EXPECT_EQ(down.subtype, 8);
  EXPECT_EQ(down.data2, -1);
}

TEST(PostSystemKey, Failures) {
  {
    RecordingKeyboard keyboard;
    // A build failure on event 0 stops the call before anything is posted.
    keyboard.fail_system_event(0, SystemEventStage::kBuild);
    EXPECT_EQ(shown(post_system_key(kSystemKeyMute, keyboard)),
              "error: Couldn't build the system key event.");
  }
  {
    RecordingKeyboard keyboard;
    // A post failure on event 1 leaves the press posted; for kSystemKeyMute (7) its data1 is 7 <<
    // 16 | 0xa00 = 0x70a00.
    keyboard.fail_system_event(1, SystemEventStage::kPost);
    EXPECT_EQ(shown(post_system_key(kSystemKeyMute, keyboard)),
              "error: Couldn't send the system key.");
    EXPECT_EQ(keyboard.events(), (std::vector<PostedEvent>{system_event(0x70a00, 0xa00)}));
  }
}

}  // namespace
}  // namespace glidemark::actions
