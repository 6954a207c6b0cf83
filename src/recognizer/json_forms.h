// JSON forms of the shared records: compact writers and the readers that build records again.
//
// Writers give compact JSON (no blanks or line breaks) with keys in the records' declared
// order; a finite float as its shortest round-trip digits ("0.1", "1e-7", "5e-324"), a whole
// number keeping ".0" ("100.0"), and exponent notation only below 1e-5 or from 1e16 on;
// null for non-finite floats and absent optionals. Strings escape the quotation mark, the
// backslash, \b \f \n \r \t, other control characters as \u00xx (lower-case hex), and keep
// every other character unchanged. Writers fail only on text that is not valid UTF-8, with
// the JSON library's message.
//
// Text readers take JSON text (database columns, backup file): blanks, tabs and line breaks
// may surround the value, anything else after it fails, and a key given twice anywhere fails.
// Their messages are never shown to users. Value readers take an already parsed value
// (command arguments) and fail with the fixed messages that reach the user
// ("missing field `x`", "invalid type: string \"a\", expected f64").
//
// Every record reader accepts the object form (keys compared exactly, unknown keys skipped)
// and the array form (fields in declared order, too few or too many fail). A reader gives the
// whole record or an error, never a partial record. Nothing here throws. All functions are
// pure and may be called from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "recognizer/json_text.h"
#include "recognizer/list_readers.h"
#include "recognizer/records.h"

namespace glidemark::recognizer {

// JSON values of the records, for embedding in larger answers. Give them to write_json (not
// to Json::dump, whose float text is not always the shortest).
[[nodiscard]] Json point_value(const Point& point);
[[nodiscard]] Json point_list_value(const PointList& points);
[[nodiscard]] Json action_value(const Action& action);
// A binding whose stored action this version cannot read also carries "action_unreadable":
// true, after its record's keys.
[[nodiscard]] Json binding_value(const Binding& binding);
[[nodiscard]] Json binding_input_value(const BindingInput& input);
[[nodiscard]] Json match_result_value(const MatchResult& result);
[[nodiscard]] Json stroke_value(const Stroke& stroke);

[[nodiscard]] Result<std::string> write_points(const PointList& points);
[[nodiscard]] Result<std::string> write_variants(const std::vector<PointList>& variants);
[[nodiscard]] Result<std::string> write_breaks(const BreakList& breaks);
[[nodiscard]] Result<std::string> write_action(const Action& action);
[[nodiscard]] Result<std::string> write_binding(const Binding& binding);
[[nodiscard]] Result<std::string> write_match_result(const MatchResult& result);
// "null" when there is no match.
[[nodiscard]] Result<std::string> write_collision(const std::optional<CollisionMatch>& match);
// The payload of "record:end": {"points":[...],"breaks":[...]}.
[[nodiscard]] Result<std::string> write_stroke(const Stroke& stroke);

// A text reader: parse_json_text, then `read_value` on the parsed value; the first failure.
template <typename T>
[[nodiscard]] Result<T> read_json_text(std::string_view text,
                                       Result<T> (*read_value)(const Json&)) {
  auto value = parse_json_text(text);
  if (!value) return std::unexpected(std::move(value.error()));
  return read_value(*value);
}

// Text readers: read_json_text with the value reader of the same record. The text readers of
// point lists, variants and break lists (read_points, read_variants, read_breaks) parse
// straight into the records: see list_readers.h.
[[nodiscard]] Result<Action> read_action(std::string_view text);
[[nodiscard]] Result<BindingInput> read_binding_input(std::string_view text);

// Value readers, with the messages that reach the user. A point is {"x":..,"y":..} or
// [x, y]; an action is {"type":..,<its key>:..} with "type" anywhere, or [tag, field];
// a BindingInput is an object whose "breaks" may be absent, or an array of its six fields.
[[nodiscard]] Result<PointList> read_points_value(const Json& value);
[[nodiscard]] Result<std::vector<PointList>> read_variants_value(const Json& value);
[[nodiscard]] Result<BreakList> read_breaks_value(const Json& value);
[[nodiscard]] Result<Action> read_action_value(const Json& value);

// Whether `value` is an action of another version: an object whose "type" is a text other than
// the four this version reads.
[[nodiscard]] bool is_action_of_another_version(const Json& value);
[[nodiscard]] Result<BindingInput> read_binding_input_value(const Json& value);

// Building blocks shared with the other record readers (the settings reader).

// The "{found}" description of a value: "unit value", "boolean `true`", "integer `5`",
// "floating point `2.5`" (the writer's number text), "string \"a\"" (the string as the writer
// quotes it), "sequence", "map".
[[nodiscard]] std::string describe_value(const Json& value);
// "invalid type: {found}, expected {wanted}".
[[nodiscard]] std::string invalid_type(const Json& value, std::string_view wanted);
// "invalid length {n}, expected {wanted}".
[[nodiscard]] std::string invalid_length(std::size_t n, std::string_view wanted);

// Field readers: only strings, only true or false, any number (integers taken as floats),
// only non-negative integers ("invalid value: integer `-1`, expected u64" for a negative one).
// Null is refused by each.
[[nodiscard]] Result<std::string> read_string_field(const Json& value);
[[nodiscard]] Result<bool> read_bool_field(const Json& value);
[[nodiscard]] Result<double> read_f64_field(const Json& value);
[[nodiscard]] Result<std::uint64_t> read_u64_field(const Json& value);

// Whether a record's key may be absent; an absent optional field keeps the value its target
// already holds (the record's default).
enum class Presence { kRequired, kOptional };

// One field of a record, for read_record: its JSON key, its presence, and how to read a JSON
// value into its target.
struct RecordField {
  std::string_view key;
  Presence presence = Presence::kRequired;
  std::function<Result<void>(const Json&)> read;
};

// The RecordField that reads its value with `read` (one of the field readers above, or a
// record's value reader) and stores it in `target`, which must outlive the field.
template <typename T>
[[nodiscard]] RecordField record_field(std::string_view key, T& target,
                                       Result<T> (*read)(const Json&),
                                       Presence presence = Presence::kRequired) {
  return {key, presence, [&target, read](const Json& value) -> Result<void> {
            auto result = read(value);
            if (!result) return std::unexpected(std::move(result.error()));
            target = std::move(*result);
            return {};
          }};
}

// Reads a record given as an object or as an array of its fields, storing each field through
// its `read`, in declared order. `name` is the record's name in messages:
// - a value that is neither object nor array: "invalid type: {found}, expected struct {name}";
// - an object without a required key: "missing field `{key}`" (unknown keys are skipped);
// - an array that ends before a required field: "invalid length {position}, expected struct
//   {name} with {number of fields} elements" (absent optional fields are passed over);
// - a longer array, once its fields are read: "invalid length {size}, expected fewer
//   elements in array";
// - a field's own failure, unchanged.
// On failure some targets may already have been written: read into a scratch record and hand
// it out only on success.
[[nodiscard]] Result<void> read_record(const Json& value, std::string_view name,
                                       std::span<const RecordField> fields);

}  // namespace glidemark::recognizer
