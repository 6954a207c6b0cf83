// JSON text in and out: the compact writer and the strict parser that every record form
// and every stored or received JSON text goes through. Pure functions, callable from any
// thread; nothing here throws.
#pragma once

#include <expected>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace glidemark::recognizer {

// Parsed JSON that keeps keys in insertion order, so written objects keep the declared order.
using Json = nlohmann::ordered_json;

template <typename T>
using Result = std::expected<T, std::string>;

// Compact JSON text of any value, nested to any depth, as the writer rules of json_forms.h
// describe. Fails only on a string or key that is not valid UTF-8, with the library's message.
[[nodiscard]] Result<std::string> write_json(const Json& value);

// The same text laid out for people (the backup file): every member and element on a line of
// its own, indented by two spaces per level, ": " after each key, a closing bracket on its own
// line at the indentation of the line that opened it, an empty array or object as "[]" or "{}",
// and no line break at the end.
[[nodiscard]] Result<std::string> write_indented_json(const Json& value);

// A text as a JSON string value, for an event's payload: a byte sequence that is not valid
// UTF-8 is replaced by U+FFFD instead of failing.
[[nodiscard]] std::string json_string(std::string_view text);

// Appends the writer's text of a finite float: the shortest digits that read back to the
// same value, ".0" on whole numbers, exponent form only below 1e-5 or from 1e16 on.
void append_finite_float(std::string& out, double value);

// Parses JSON text with the text readers' rules: blanks, tabs and line breaks around the
// value, nothing else before or after it, and a repeated key in any object fails
// ("duplicate field `key`"). Other failures carry the library's parse message.
[[nodiscard]] Result<Json> parse_json_text(std::string_view text);

// The same, except that a repeated key does not fail the parse: an object that repeats a key
// keeps its last value and is marked with the member `kRepeatedKeyMark` (a key no JSON text can
// hold: it is not valid UTF-8), whose value is the first key it repeats. The record readers
// refuse a marked object they read, while a marked object inside a member they skip goes
// unnoticed: for texts where members that are skipped may hold anything.
inline constexpr std::string_view kRepeatedKeyMark = "\xFF repeated key";
[[nodiscard]] Result<Json> parse_json_text_marking_repeats(std::string_view text);

// The failure of a record reader for an object that `parse_json_text_marking_repeats` marked
// ("duplicate field `key`"); nothing for any other value.
[[nodiscard]] std::optional<std::string> repeated_key_failure(const Json& value);

// Fails when `text` begins with a UTF-8 byte order mark. The library's parser skips one
// silently, so every text reader checks this before it parses.
[[nodiscard]] Result<void> refuse_byte_order_mark(std::string_view text);

}  // namespace glidemark::recognizer
