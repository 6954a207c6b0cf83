/*
 * Checks the settings record's JSON form end to end. Writing must give the exact compact text in
 * declared key order, and reading it back must give an equal record. Reading keeps defaults for
 * absent keys and short arrays and skips unknown keys. Each value failure must give its exact
 * message, while text failures are only checked to fail.
 */
#include "recognizer/settings.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace glidemark::recognizer {
namespace {

// Compact, with no spaces, and keys in declared order; this is the byte-exact text the writer must
// give for the defaults.
constexpr const char* kDefaultsText =
    R"({"theme":"system","trigger":"hotkey","finger_count":3,"hotkey":"Alt+Space",)"
    R"("stroke_end_ms":120,"threshold":0.72,"launch_at_login":false,"onboarded":false})";

// Every field differs from its default. 0.8999999999999999 is not 0.9, so it reads back equal only
// if the writer keeps enough digits.
Settings custom_settings() {
  return Settings{
      .theme = "dark",
      .trigger = "fingers",
      .finger_count = 9,
      .hotkey = "Ctrl+Shift+G",
      .stroke_end_ms = 1000,
      .threshold = 0.8999999999999999,
      .launch_at_login = true,
      .onboarded = true,
  };
}

TEST(WriteSettings, DefaultsInDeclaredOrder) {
  EXPECT_EQ(write_settings(default_settings()), kDefaultsText);
  // The same text read back gives the defaults, so writer and reader agree on every key.
  EXPECT_EQ(read_settings_text(kDefaultsText), default_settings());
}

TEST(WriteSettings, NonFiniteThresholdIsNull) {
  Settings settings;
  settings.threshold = std::numeric_limits<double>::infinity();
  const auto text = write_settings(settings);
  ASSERT_TRUE(text.has_value());
  // Infinity has no JSON form, so the writer puts null in its place; the check looks only for that
  // key and value.
  EXPECT_NE(text->find(R"("threshold":null,)"), std::string::npos) << *text;
}

TEST(ReadSettings, RoundTripsUnclampedValues) {
  // Counts outside what capture accepts are kept: clamping belongs to the capture config.
  const auto text = write_settings(custom_settings());
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(read_settings_text(*text), custom_settings());
  // Both the text path and the value path are checked, so a fault in parsing cannot hide behind
  // the value reader or the reverse.
  EXPECT_EQ(read_settings_value(settings_value(custom_settings())), custom_settings());
}

TEST(ReadSettings, AbsentFieldsAndShortArraysKeepTheirDefaults) {
  struct Case {
    const char* text;
    Settings expected;
  };
  Settings dark;
  dark.theme = "dark";
  Settings light;
  light.theme = "light";
  Settings onboarded;
  onboarded.onboarded = true;
  // An empty object and an empty array both give the defaults, and a one-element array sets only
  // theme, the first declared field. Unknown keys are skipped even with nested values, and blanks
  // around the value are accepted. An eight-element array fills every field in order.
  const Case cases[] = {
      {"{}", Settings{}},
      {"[]", Settings{}},
      {R"({"theme":"dark"})", dark},
      {R"(["light"])", light},
      {R"({"onboarded":true,"unknown":{"nested":[1,2]}})", onboarded},
      {" \n\t{\"theme\":\"dark\"}\r\n ", dark},
      {R"(["dark","fingers",9,"Ctrl+Shift+G",1000,0.8999999999999999,true,true])",
       custom_settings()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(read_settings_text(c.text), c.expected);
  }
}

TEST(ReadSettings, ValueFailuresGiveTheFixedMessages) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Nine elements is one too many. A negative or fractional number fails the u64 reader, and [5]
  // fails because the first element fills theme, which must be a string.
  const Case cases[] = {
      {R"(["system","hotkey",3,"Alt+Space",120,0.72,false,false,null])",
       "invalid length 9, expected fewer elements in array"},
      {R"({"finger_count":-1})", "invalid value: integer `-1`, expected u64"},
      {R"({"stroke_end_ms":120.5})", "invalid type: floating point `120.5`, expected u64"},
      {R"({"threshold":"high"})", "invalid type: string \"high\", expected f64"},
      {R"({"theme":null})", "invalid type: unit value, expected a string"},
      {R"({"hotkey":["Alt","Space"]})", "invalid type: sequence, expected a string"},
      {R"({"launch_at_login":1})", "invalid type: integer `1`, expected a boolean"},
      {R"({"onboarded":"true"})", "invalid type: string \"true\", expected a boolean"},
      {R"([5])", "invalid type: integer `5`, expected a string"},
      {R"("dark")", "invalid type: string \"dark\", expected struct Settings"},
      {"true", "invalid type: boolean `true`, expected struct Settings"},
      {"null", "invalid type: unit value, expected struct Settings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Parsed with Json::parse first, so that only the value reader's messages are compared.
    const auto read = read_settings_value(Json::parse(c.json));
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error(), c.message);
  }
}

TEST(ReadSettings, TextFailsOnDuplicatesTrailingTextAndNonJson) {
  // Duplicate keys, trailing text, a second value, non-JSON text, empty text, and well-formed text
  // whose value is wrong must all fail.
  for (const char* text : {R"({"theme":"dark","theme":"light"})", R"({"theme":"dark"} x)",
                           R"({"theme":"dark"}{})", "theme=dark", "", R"({"finger_count":-1})"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(read_settings_text(text).has_value());
  }
}

}  // namespace
}  // namespace glidemark::recognizer
