/*
 * Checks legacy_action against a table of rows, one per type and payload shape, and
 * json_string_value against each JSON kind. The table covers the fallbacks the header promises:
 * text that is not JSON, valid JSON followed by trailing text, a payload that is not an object,
 * and an unknown or differently cased type. Each of these yields an action with empty text.
 */
#include "store/legacy_action.h"

#include <gtest/gtest.h>

namespace glidemark::store {
namespace {

using recognizer::Action;
using recognizer::BuiltinAction;
using recognizer::KeybindAction;
using recognizer::LaunchAction;
using recognizer::ShellAction;

TEST(LegacyActionTest, BuildsTheActionOfEachLegacyType) {
  struct Case {
    const char* name;
    const char* type;
    const char* payload;
    Action expected;
  };
  // The launch rows show the fallback order. `url` is read only when `target` is missing or not a
  // string, so an empty string in `target` still wins over a url.
  const Case cases[] = {
      {"shell command", "shell", R"({"command":"echo hi"})", ShellAction{"echo hi"}},
      {"shell without command", "shell", R"({"cmd":"echo"})", ShellAction{""}},
      {"shell command not a string", "shell", R"({"command":5})", ShellAction{""}},
      {"keys that are not strings are skipped", "keybind", R"({"keys":["cmd",5,"c",null]})",
       KeybindAction{{"cmd", "c"}}},
      {"keys not an array", "keybind", R"({"keys":"cmd+c"})", KeybindAction{}},
      {"launch target", "launch", R"({"target":"/Applications/Notes.app"})",
       LaunchAction{"/Applications/Notes.app"}},
      {"launch url when there is no target", "launch", R"({"url":"https://example.org"})",
       LaunchAction{"https://example.org"}},
      {"an empty target wins over the url", "launch", R"({"target":"","url":"https://x"})",
       LaunchAction{""}},
      {"url used when the target is not a string", "launch", R"({"target":1,"url":"https://x"})",
       LaunchAction{"https://x"}},
      {"launch with neither", "launch", "{}", LaunchAction{""}},
      {"builtin fn", "builtin", R"({"fn":"volume_up"})", BuiltinAction{"volume_up"}},
      {"builtin reads fn, not function", "builtin", R"({"function":"mute"})", BuiltinAction{""}},
      {"payload not JSON", "shell", "echo hi", ShellAction{""}},
      {"payload with trailing text", "builtin", R"({"fn":"mute"} x)", BuiltinAction{""}},
      {"payload an array", "keybind", R"([["cmd"]])", KeybindAction{}},
      {"payload null", "launch", "null", LaunchAction{""}},
      {"unknown type", "applescript", R"({"command":"x"})", ShellAction{""}},
      {"type compared exactly", "Shell", R"({"command":"x"})", ShellAction{""}},
  };
  for (const Case& c : cases) {
    // Every case shares one EXPECT_EQ, so the trace names the failing case in the output.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(legacy_action(c.type, c.payload), c.expected);
  }
}

TEST(LegacyActionTest, JsonStringValueTakesOnlyStrings) {
  EXPECT_EQ(json_string_value(recognizer::Json("a")), "a");
  // An empty JSON string is still a string, so it gives empty text, not absent; that is what lets
  // `{"target":""}` differ from a missing target.
  EXPECT_EQ(json_string_value(recognizer::Json("")), "");
  EXPECT_EQ(json_string_value(recognizer::Json(1)), std::nullopt);
  EXPECT_EQ(json_string_value(recognizer::Json()), std::nullopt);
  EXPECT_EQ(json_string_value(recognizer::Json::array({"a"})), std::nullopt);
}

}  // namespace
}  // namespace glidemark::store
