// The user's settings record with its defaults and its JSON form. It is stored as JSON text
// under the application-state key "settings"; the loader that reads it from the database and
// falls back to the defaults lives in the store (store::load_settings) and calls
// read_settings_text.
//
// The record keeps what it is given: no field is checked against a range or a list of values
// here; the capture configuration clamps the counts and interprets `trigger`.
// All functions are pure and may be called from any thread; nothing here throws.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "recognizer/json_forms.h"

namespace glidemark::recognizer {

// Field order is the JSON key order.
struct Settings {
  std::string theme = "system";       // "light", "dark" or "system"
  std::string trigger = "hotkey";     // "hotkey" or "fingers"
  std::uint64_t finger_count = 3;     // fingers that arm a drawing with the finger trigger
  std::string hotkey = "Alt+Space";   // the global shortcut, key names joined by "+"
  std::uint64_t stroke_end_ms = 120;  // time without a finger after which a drawing ends
  double threshold = 0.72;  // what the gesture editor gives a new gesture; not read by recognition
  bool launch_at_login = false;
  bool onboarded = false;

  friend bool operator==(const Settings&, const Settings&) = default;
};

[[nodiscard]] Settings default_settings();

// The record's JSON value: keys "theme", "trigger", "finger_count", "hotkey",
// "stroke_end_ms", "threshold", "launch_at_login", "onboarded" in that order.
[[nodiscard]] Json settings_value(const Settings& settings);

// The compact JSON text of the record, by the writer rules of json_forms.h (a non-finite
// threshold is written as null). Fails only on text that is not valid UTF-8, with the JSON
// library's message.
[[nodiscard]] Result<std::string> write_settings(const Settings& settings);

// Builds the record from a parsed value (the argument of save_settings). An object sets the
// fields it names and leaves the others at their defaults, skipping unknown keys; an array
// fills the fields in declared order and leaves the rest at their defaults. Fails with the
// messages of the value readers in json_forms.h: "invalid type: {found}, expected struct
// Settings" for any other kind, "invalid length {n}, expected fewer elements in array" for
// more than eight elements, and the field readers' messages for a field of the wrong kind
// (null included).
[[nodiscard]] Result<Settings> read_settings_value(const Json& value);

// The text reader: parse_json_text (blanks around the value only, no key twice), then
// read_settings_value. Its messages are never shown; the caller falls back to the defaults.
[[nodiscard]] Result<Settings> read_settings_text(std::string_view text);

}  // namespace glidemark::recognizer
