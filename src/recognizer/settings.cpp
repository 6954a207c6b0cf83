/*
 * Converts the settings record to and from JSON. settings_value builds an object with one key per
 * field, and write_settings turns that object into text. Going the other way, read_settings_text
 * parses the text into a value, and read_settings_value turns the value into a record that starts
 * from the defaults.
 */
#include "recognizer/settings.h"

#include <utility>

namespace glidemark::recognizer {

Settings default_settings() { return Settings{}; }

// The keys follow the declared field order, which is the order the written text has, as the
// defaults test checks byte for byte.
Json settings_value(const Settings& settings) {
  return Json{
      {"theme", settings.theme},
      {"trigger", settings.trigger},
      {"finger_count", settings.finger_count},
      {"hotkey", settings.hotkey},
      {"stroke_end_ms", settings.stroke_end_ms},
      {"threshold", settings.threshold},
      {"launch_at_login", settings.launch_at_login},
      {"onboarded", settings.onboarded},
  };
}

Result<std::string> write_settings(const Settings& settings) {
  return write_json(settings_value(settings));
}

Result<Settings> read_settings_value(const Json& value) {
  // Every field is optional: an absent key or a short array keeps the default.
  Settings settings = default_settings();
  constexpr auto kOptional = Presence::kOptional;
  // Each entry ties a key to the member of the local `settings` it fills, with the reader for its
  // kind; the entry order is also the order in which an array's elements are assigned.
  const RecordField fields[] = {
      record_field("theme", settings.theme, read_string_field, kOptional),
      record_field("trigger", settings.trigger, read_string_field, kOptional),
      record_field("finger_count", settings.finger_count, read_u64_field, kOptional),
      record_field("hotkey", settings.hotkey, read_string_field, kOptional),
      record_field("stroke_end_ms", settings.stroke_end_ms, read_u64_field, kOptional),
      record_field("threshold", settings.threshold, read_f64_field, kOptional),
      record_field("launch_at_login", settings.launch_at_login, read_bool_field, kOptional),
      record_field("onboarded", settings.onboarded, read_bool_field, kOptional),
  };
  // On failure the reader's message is passed on unchanged; on success the fields have been filled
  // in place through the table, so the local record is returned.
  if (auto read = read_record(value, "Settings", fields); !read) {
    return std::unexpected(std::move(read.error()));
  }
  return settings;
}

Result<Settings> read_settings_text(std::string_view text) {
  return read_json_text(text, read_settings_value);
}

}  // namespace glidemark::recognizer
