// JSON forms of the shared records: compact writers and the readers that build records again.
//
// Writers give compact JSON (no blanks or line breaks) with keys in the records' declared
// order, shortest round-trip floats with ".0" on whole numbers, null for non-finite floats and
// absent optionals. They fail only on text that is not valid UTF-8, with the library's message.
//
// Text readers take JSON text (database columns, backup file): blanks may surround the value,
// anything else after it fails, and a key given twice fails. Their messages are never shown.
// Value readers take an already parsed value (command arguments) and fail with the fixed
// messages that reach the user ("missing field `x`", "invalid type: ..., expected ...").
//
// Every record reader accepts the object form (keys compared exactly, unknown keys skipped)
// and the array form (fields in declared order, too few or too many fail). A reader gives the
// whole record or an error, never a partial record. All functions are pure and thread-safe.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "recognizer/records.h"

namespace glidemark::recognizer {

// Parsed JSON that keeps keys in insertion order, so written objects keep the declared order.
using Json = nlohmann::ordered_json;

template <typename T>
using Result = std::expected<T, std::string>;

// JSON values of the records, for embedding in larger answers.
[[nodiscard]] Json point_list_value(const PointList& points);
[[nodiscard]] Json action_value(const Action& action);
[[nodiscard]] Json binding_value(const Binding& binding);
[[nodiscard]] Json binding_input_value(const BindingInput& input);
[[nodiscard]] Json match_result_value(const MatchResult& result);
[[nodiscard]] Json stroke_value(const Stroke& stroke);

// Compact JSON text of a value, by the writer rules above.
[[nodiscard]] Result<std::string> write_json(const Json& value);

[[nodiscard]] Result<std::string> write_points(const PointList& points);
[[nodiscard]] Result<std::string> write_variants(const std::vector<PointList>& variants);
[[nodiscard]] Result<std::string> write_breaks(const BreakList& breaks);
[[nodiscard]] Result<std::string> write_action(const Action& action);
[[nodiscard]] Result<std::string> write_binding(const Binding& binding);
[[nodiscard]] Result<std::string> write_match_result(const MatchResult& result);
[[nodiscard]] Result<std::string> write_collision(const std::optional<CollisionMatch>& match);
[[nodiscard]] Result<std::string> write_stroke(const Stroke& stroke);

// Parses JSON text with the text readers' rules: blanks around the value, nothing else after
// it, and a repeated key anywhere fails ("duplicate field `key`").
[[nodiscard]] Result<Json> parse_json_text(std::string_view text);

// Text readers.
[[nodiscard]] Result<PointList> read_points(std::string_view text);
[[nodiscard]] Result<std::vector<PointList>> read_variants(std::string_view text);
[[nodiscard]] Result<BreakList> read_breaks(std::string_view text);
[[nodiscard]] Result<Action> read_action(std::string_view text);
[[nodiscard]] Result<BindingInput> read_binding_input(std::string_view text);

// Value readers, with the messages that reach the user.
[[nodiscard]] Result<PointList> read_points_value(const Json& value);
[[nodiscard]] Result<std::vector<PointList>> read_variants_value(const Json& value);
[[nodiscard]] Result<BreakList> read_breaks_value(const Json& value);
[[nodiscard]] Result<Action> read_action_value(const Json& value);
[[nodiscard]] Result<BindingInput> read_binding_input_value(const Json& value);

// Building blocks shared with the other record readers (the settings reader):
// the "{found}" description of a value ("unit value", "integer `5`", "string \"a\"", "map"),
// and the field readers with their "invalid type: {found}, expected {wanted}" failures.
[[nodiscard]] std::string describe_value(const Json& value);
[[nodiscard]] std::string invalid_type(const Json& value, std::string_view wanted);
[[nodiscard]] Result<std::string> read_string_field(const Json& value);
[[nodiscard]] Result<bool> read_bool_field(const Json& value);
[[nodiscard]] Result<double> read_f64_field(const Json& value);
[[nodiscard]] Result<std::uint64_t> read_u64_field(const Json& value);

}  // namespace glidemark::recognizer
