// Text readers of the list forms that the database columns hold: a point list, a list of point
// lists (the learned variants) and a break list. They run once per stored binding whenever the
// bindings are loaded, so they parse straight into the records through the JSON library's SAX
// parser, with no parsed value in between.
//
// They accept exactly what parse_json_text (json_text.h) followed by the matching value reader
// of json_forms.h accepts:
// - blanks, tabs and line breaks around the value and nothing else, no byte order mark;
// - a list is a JSON array; any other kind fails, whatever it holds;
// - a point is {"x":..,"y":..} with the keys in any order and unknown keys skipped (their
//   values may be any JSON), or an array of exactly two numbers; a coordinate is any number,
//   integers taken as floats; null, booleans and strings are refused;
// - a break is a non-negative integer (no fraction, no exponent);
// - a key given twice in any object, however deep, fails.
// Numbers read bit-identically to the library's own parse. The failure texts name the fault;
// they are never shown to users. Pure functions, callable from any thread; nothing here throws.
#pragma once

#include <string_view>
#include <vector>

#include "recognizer/json_text.h"
#include "recognizer/records.h"

namespace glidemark::recognizer {

[[nodiscard]] Result<PointList> read_points(std::string_view text);
[[nodiscard]] Result<std::vector<PointList>> read_variants(std::string_view text);
[[nodiscard]] Result<BreakList> read_breaks(std::string_view text);

}  // namespace glidemark::recognizer
