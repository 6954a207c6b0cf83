/*
 * Tests for the JSON layer that binding records and gesture data pass through. The writers are
 * checked for exact text: shortest round-trip floats, null for non-finite numbers, minimal string
 * escapes, declared key order, and nesting deeper than the stack. The readers are checked for
 * accepting both the object form and the positional array form, and for rejecting repeated keys
 * and trailing text. Each failure must give one fixed message, and those messages rely on
 * describe_value for naming the offending value. Most checks write a value, read it back, and
 * compare bit patterns so that -0.0 and the last digit of a double count.
 */
#include "recognizer/json_forms.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "recognizer/testing/bits.h"

namespace glidemark::recognizer {
namespace {

using testing::bits;

// Test inputs are well-formed, so the throwing parse is fine here.
Json parse(const char* text) { return Json::parse(text); }

// A writer's text, or its error marked as such, so a failed comparison prints readably.
std::string text_of(const Result<std::string>& written) {
  // The "error: " prefix keeps a failed write from ever equalling an expected text, and it shows
  // the library's message in the failure output.
  return written ? *written : "error: " + written.error();
}

// The doubles that trip up float printing: shortest digits, subnormals, the extremes, the
// decimal/exponent boundaries, negative zero, and values where the library's own dump
// gives a digit too many.
struct NumberCase {
  double value;
  const char* text;
};
// The cases trace the writer's plain/exponent rule, which counts digits before the point as
// exponent + 1. 1e-5 gives -4, so it is written plain as "0.00001". 1.5e-6 gives -5, so it goes to
// exponent form. 1e15 gives 16, the last plain case, and gains ".0". 1e16 gives 17, so it becomes
// "1e16". The literal 9007199254740993.0 is not representable and rounds to 2^53, so the expected
// text ends in ...992.
const NumberCase kNumbers[] = {
    {0.1, "0.1"},
    {1e-7, "1e-7"},
    {5e-324, "5e-324"},
    {1.7976931348623157e308, "1.7976931348623157e308"},
    {2.2250738585072014e-308, "2.2250738585072014e-308"},
    {0.8999999999999999, "0.8999999999999999"},
    {100.0, "100.0"},
    {0.0, "0.0"},
    {-0.0, "-0.0"},
    {-2.5, "-2.5"},
    {0.72, "0.72"},
    {1e-5, "0.00001"},
    {1.5e-6, "1.5e-6"},
    {123456.789, "123456.789"},
    {1e15, "1000000000000000.0"},
    {9007199254740993.0, "9007199254740992.0"},
    {1e16, "1e16"},
    {1.2345e20, "1.2345e20"},
    {0.39905357921110157, "0.3990535792111016"},
    {3.1322315702267408e16, "3.132231570226741e16"},
};

// Each number is checked both ways: the written text must match exactly, and that same text, read
// as a point's x coordinate, must give back the identical double.
TEST(WriteJson, FloatsAreShortestRoundTripText) {
  for (const NumberCase& c : kNumbers) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(text_of(write_json(Json(c.value))), c.text);
    // The array form [x,y] of a point is used, so the text goes in unchanged as one coordinate.
    const auto read = read_points("[[" + std::string(c.text) + ",0]]");
    ASSERT_TRUE(read.has_value()) << read.error();
    // Comparing bits rather than with == tells -0.0 from 0.0, which == treats as equal.
    EXPECT_EQ(bits(read->at(0).x), bits(c.value));
  }
}

TEST(WriteJson, NonFiniteFloatsAndAbsentValuesAreNull) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Infinities and NaN have no JSON spelling, so the writer gives them the same null as an absent
  // value.
  EXPECT_EQ(text_of(write_json(Json::array({inf, -inf, nan, nullptr}))), "[null,null,null,null]");
}

TEST(WriteJson, IntegersAndBoolsArePlain) {
  // The signed and unsigned 64-bit extremes must come out as exact integers, not as floats rounded
  // to 53 bits.
  EXPECT_EQ(text_of(write_json(Json::array(
                {std::int64_t{-42}, std::uint64_t{18446744073709551615u}, true, false}))),
            "[-42,18446744073709551615,true,false]");
}

TEST(WriteJson, StringsEscapeOnlyQuotesBackslashesAndControlCharacters) {
  const std::string text = "q\"b\\s/\b\f\n\r\t\x01\x1f\x7f é€😀";
  EXPECT_EQ(text_of(write_json(Json(text))),
            "\"q\\\"b\\\\s/\\b\\f\\n\\r\\t\\u0001\\u001f\x7f é€😀\"");
  // Keys follow the same rules.
  EXPECT_EQ(text_of(write_json(Json{{"a\nb", 1}})), "{\"a\\nb\":1}");
}

// All three writers catch the library's type_error 316 and pass its text on as the error value
// instead of throwing. This holds for a string value, an object key, and an action's command.
TEST(WriteJson, InvalidUtf8FailsWithTheLibraryMessage) {
  const char* message = "[json.exception.type_error.316] invalid UTF-8 byte at index 1: 0xFF";
  EXPECT_EQ(text_of(write_json(Json("a\xff"))), "error: " + std::string(message));
  EXPECT_EQ(text_of(write_json(Json{{"a\xff", 1}})), "error: " + std::string(message));
  EXPECT_EQ(text_of(write_action(ShellAction{"a\xff"})), "error: " + std::string(message));
}

TEST(WriteJson, AValueOfAnyDepthIsWrittenWithoutRecursion) {
  // Half a million levels, objects and arrays in turn: far more than the thread's stack holds
  // frames for.
  constexpr int kPairs = 250000;
  Json value = Json::object();
  // The deepest object built so far. The pointer stays valid because each new array holds exactly
  // one element and is never grown again.
  Json* innermost = &value;
  std::string text;
  for (int i = 0; i < kPairs; ++i) {
    Json& array = (*innermost)["a"] = Json::array();
    innermost = &array.emplace_back(Json::object());
    // The expected text is built alongside the value. Each level opens an object whose single key
    // holds an array.
    text += "{\"a\":[";
  }
  (*innermost)["b"] = 1;
  text += "{\"b\":1}";
  // Each of the kPairs levels closes its array and then its object, so there are two brackets per
  // pair.
  for (int i = 0; i < kPairs; ++i) text += "]}";
  auto written = write_json(value);
  ASSERT_TRUE(written.has_value()) << written.error();
  // EXPECT_TRUE is used instead of EXPECT_EQ, so a failure does not print both multi-megabyte
  // strings.
  EXPECT_TRUE(*written == text);
}

// The sample includes a subnormal coordinate, a negative timestamp, one stroke break, an empty
// variant and an unset unreadable_action. These are the cases where field writing can go wrong.
Binding sample_binding() {
  return Binding{
      .id = "0b6f1c2e-3d4a-4b5c-8d9e-0f1a2b3c4d5e",
      .name = "Swoosh",
      .enabled = true,
      .points = {{0.1, 0.25}, {1.0, 5e-324}},
      .breaks = {1},
      .variants = {{{0.5, 0.5}}, {}},
      .action = KeybindAction{{"Cmd", "Shift", "4"}},
      .threshold = 0.8,
      .rotation_invariant = false,
      .created_at = 1700000000,
      .updated_at = -5,
      .last_used_at = 1700000100,
      .use_count = 7,
      .unreadable_action = std::nullopt,
  };
}

TEST(Writers, RecordsInDeclaredKeyOrder) {
  // Keys follow the record's field order. Because unreadable_action is unset, no action_unreadable
  // key is written.
  EXPECT_EQ(text_of(write_binding(sample_binding())),
            R"({"id":"0b6f1c2e-3d4a-4b5c-8d9e-0f1a2b3c4d5e","name":"Swoosh","enabled":true,)"
            R"("points":[{"x":0.1,"y":0.25},{"x":1.0,"y":5e-324}],"breaks":[1],)"
            R"("variants":[[{"x":0.5,"y":0.5}],[]],)"
            R"("action":{"type":"keybind","keys":["Cmd","Shift","4"]},"threshold":0.8,)"
            R"("rotation_invariant":false,"created_at":1700000000,"updated_at":-5,)"
            R"("last_used_at":1700000100,"use_count":7})");
  // A stored action this version cannot read: listed as the empty shell command, and said so.
  Binding newer = sample_binding();
  newer.action = ShellAction{};
  // With unreadable_action set, the stored empty shell action is still written, and
  // action_unreadable:true is appended after use_count as the last key.
  newer.unreadable_action = R"({"type":"applescript"})";
  EXPECT_THAT(text_of(write_binding(newer)),
              ::testing::EndsWith(R"("action":{"type":"shell","command":""},"threshold":0.8,)"
                                  R"("rotation_invariant":false,"created_at":1700000000,)"
                                  R"("updated_at":-5,"last_used_at":1700000100,"use_count":7,)"
                                  R"("action_unreadable":true})"));
  EXPECT_EQ(text_of(write_stroke(Stroke{{{0.0, 1.0}, {0.5, 0.5}}, {1}})),
            R"({"points":[{"x":0.0,"y":1.0},{"x":0.5,"y":0.5}],"breaks":[1]})");
  EXPECT_EQ(text_of(write_match_result(MatchResult{true, "id-1", "Swoosh", 0.93, "Keys: Cmd+4"})),
            R"({"matched":true,"binding_id":"id-1","name":"Swoosh","score":0.93,)"
            R"("action_summary":"Keys: Cmd+4"})");
  // A default MatchResult writes its absent id, name and summary as null and its score as the
  // float 0.0.
  EXPECT_EQ(text_of(write_match_result(MatchResult{})),
            R"({"matched":false,"binding_id":null,"name":null,"score":0.0,)"
            R"("action_summary":null})");
  EXPECT_EQ(text_of(write_collision(CollisionMatch{"Circle", 0.7})),
            R"({"name":"Circle","score":0.7})");
  // An absent collision is written as the bare JSON null, not as an empty object.
  EXPECT_EQ(text_of(write_collision(std::nullopt)), "null");
  EXPECT_EQ(text_of(write_points({})), "[]");
  EXPECT_EQ(text_of(write_variants({})), "[]");
  // Breaks are unsigned 64-bit indices, so the largest one must be written out exactly.
  EXPECT_EQ(text_of(write_breaks({0, 18446744073709551615u})), "[0,18446744073709551615]");
}

TEST(Writers, NeverMatchedBindingAndNonFiniteThresholdWriteNull) {
  Binding binding = sample_binding();
  // Clearing last_used_at and giving threshold a NaN both lead to null, by two separate routes: an
  // absent optional, and the non-finite float rule.
  binding.last_used_at.reset();
  binding.threshold = std::numeric_limits<double>::quiet_NaN();
  const auto text = write_binding(binding);
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find(R"("threshold":null,)"), std::string::npos) << *text;
  EXPECT_NE(text->find(R"("last_used_at":null,)"), std::string::npos) << *text;
}

TEST(Writers, ActionTagFirstThenTheVariantsKey) {
  struct Case {
    Action action;
    const char* text;
  };
  // The "type" tag is always written before the variant's own key. Reading each expected text back
  // must give the same action, so the tag names and keys agree in both directions.
  const Case cases[] = {
      {ShellAction{"say \"hi\""}, R"({"type":"shell","command":"say \"hi\""})"},
      {KeybindAction{}, R"({"type":"keybind","keys":[]})"},
      {LaunchAction{"/Applications/Notes.app"},
       R"({"type":"launch","target":"/Applications/Notes.app"})"},
      {BuiltinAction{"volume_up"}, R"({"type":"builtin","function":"volume_up"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(text_of(write_action(c.action)), c.text);
    EXPECT_EQ(read_action(c.text), c.action);
  }
}

TEST(RoundTrip, RandomDoublesSurviveWriteAndReadBitForBit) {
  // The fixed seed makes a failing index reproducible from run to run.
  std::mt19937_64 random(20240501);
  PointList points;
  for (int i = 0; i < 20000; ++i) {
    // Raw 64-bit patterns reach every exponent, including subnormals and negatives.
    const double x = std::bit_cast<double>(random());
    const double y = std::uniform_real_distribution<double>(0.0, 1.0)(random);
    // Non-finite patterns would be written as null and could not round-trip, so they are replaced
    // by 0.5.
    points.push_back({std::isfinite(x) ? x : 0.5, y});
  }
  const auto text = write_points(points);
  ASSERT_TRUE(text.has_value());
  const auto read = read_points(*text);
  ASSERT_TRUE(read.has_value()) << read.error();
  ASSERT_EQ(read->size(), points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    // ASSERT stops at the first mismatch, and streaming i names the point that failed.
    ASSERT_EQ(bits(read->at(i).x), bits(points[i].x)) << i;
    ASSERT_EQ(bits(read->at(i).y), bits(points[i].y)) << i;
  }
}

TEST(RoundTrip, BindingColumnsAndTheWholeBindingReadBack) {
  const Binding binding = sample_binding();
  // The database columns.
  EXPECT_EQ(read_points(write_points(binding.points).value()), binding.points);
  EXPECT_EQ(read_variants(write_variants(binding.variants).value()), binding.variants);
  EXPECT_EQ(read_breaks(write_breaks(binding.breaks).value()), binding.breaks);
  EXPECT_EQ(read_action(write_action(binding.action).value()), binding.action);
  // The whole record as the pages get it: each member reads back by its own reader.
  const Json value = parse_json_text(write_binding(binding).value()).value();
  EXPECT_EQ(read_points_value(value["points"]), binding.points);
  EXPECT_EQ(read_variants_value(value["variants"]), binding.variants);
  EXPECT_EQ(read_breaks_value(value["breaks"]), binding.breaks);
  EXPECT_EQ(read_action_value(value["action"]), binding.action);
  EXPECT_EQ(read_f64_field(value["threshold"]), binding.threshold);
}

TEST(RoundTrip, BindingInputOfEachActionVariant) {
  const Action actions[] = {ShellAction{"echo $HOME\n"}, KeybindAction{{"Ctrl", "Alt", "Del"}},
                            LaunchAction{"https://example.org/ä"}, BuiltinAction{"lock_screen"}};
  for (const Action& action : actions) {
    const BindingInput input{
        "Zig\tzag", {{0.8999999999999999, 1e-7}, {-0.0, 1.0}}, {1}, action, 0.72, false};
    const auto text = write_json(binding_input_value(input));
    ASSERT_TRUE(text.has_value());
    SCOPED_TRACE(*text);
    const auto read = read_binding_input(*text);
    ASSERT_TRUE(read.has_value()) << read.error();
    EXPECT_EQ(*read, input);
    // The == on the whole input treats -0.0 as equal to 0.0, so the sign is checked on its own.
    EXPECT_EQ(bits(read->points[1].x), bits(-0.0));
    // The value reader, given the library's own parse of the same text, must agree with the text
    // reader.
    EXPECT_EQ(read_binding_input_value(parse(text->c_str())), input);
  }
}

TEST(ParseJsonText, AllowsJsonWhitespaceAroundTheValueOnly) {
  // Only JSON whitespace (space, tab, CR, LF) may surround the single value.
  EXPECT_EQ(parse_json_text(" \t\r\n[1]\n\t "), Json::array({1}));
  for (const char* text :
       {"[1] x", "[1][2]", "[1],", "\xEF\xBB\xBF[1]", "", "  ", "[1", "[1e400]", "[\"\xff\"]"}) {
    SCOPED_TRACE(text);
    const auto parsed = parse_json_text(text);
    ASSERT_FALSE(parsed.has_value());
    EXPECT_FALSE(parsed.error().empty());
  }
}

TEST(ParseJsonText, RefusesAKeyGivenTwiceInAnyObject) {
  EXPECT_EQ(parse_json_text(R"({"x":1,"x":2})").error(), "duplicate field `x`");
  EXPECT_EQ(parse_json_text(R"([{"a":{"b":1,"c":{},"b":2}}])").error(), "duplicate field `b`");
  // This text ends without its closing brace. The repeat is reported instead of the syntax error,
  // because the parser's duplicate check runs before its error handling.
  EXPECT_EQ(parse_json_text(R"({"a":1,"a":2,)").error(), "duplicate field `a`");
  // The same key in different objects is no repeat.
  EXPECT_TRUE(parse_json_text(R"({"a":{"a":1},"b":[{"a":2},{"a":3}]})").has_value());
}

TEST(TextReaders, FailOnDuplicatesAndTrailingText) {
  // Each text reader goes through the strict parse, so a repeated key or a second value fails even
  // where the reader itself would accept the first value.
  EXPECT_FALSE(read_points(R"([{"x":1,"y":2,"x":3}])").has_value());
  EXPECT_FALSE(read_action(R"({"type":"shell","command":"a","command":"b"})").has_value());
  EXPECT_FALSE(read_breaks("[1] [2]").has_value());
  EXPECT_FALSE(read_variants("not json").has_value());
  EXPECT_FALSE(read_binding_input(R"({"name":"a"})").has_value());
  // The surrounding newlines are whitespace, so this read succeeds.
  EXPECT_EQ(read_breaks("\n[3, 4]\n"), (BreakList{3, 4}));
}

TEST(ValueReaders, PointsInBothFormsAndIntegerCoordinates) {
  // A point may be [x,y] or an object with its keys in any order. Extra keys such as "z" are
  // ignored.
  EXPECT_EQ(read_points_value(parse(R"([[0.25,0.5],{"y":0.5,"x":0.25},{"x":0.25,"y":0.5,"z":1}])")),
            (PointList{{0.25, 0.5}, {0.25, 0.5}, {0.25, 0.5}}));
  // Integer coordinates become doubles. The unsigned maximum rounds to 2^64, written here as
  // 18446744073709551615.0.
  EXPECT_EQ(read_points_value(parse(R"([[1,-2],{"x":18446744073709551615,"y":0}])")),
            (PointList{{1.0, -2.0}, {18446744073709551615.0, 0.0}}));
  EXPECT_EQ(read_points_value(parse("[]")), PointList{});
}

TEST(ValueReaders, ActionsInBothForms) {
  struct Case {
    const char* json;
    Action action;
  };
  // The object form accepts its keys in any order and ignores unknown ones, even an ill-typed
  // "command" on a launch. The array form is [tag, body], where body is the variant's single
  // field.
  const Case cases[] = {
      {R"({"command":"ls","type":"shell"})", ShellAction{"ls"}},
      {R"({"type":"keybind","keys":[]})", KeybindAction{}},
      {R"({"type":"launch","target":"/tmp","command":5})", LaunchAction{"/tmp"}},
      {R"(["launch","/Applications/Safari.app"])", LaunchAction{"/Applications/Safari.app"}},
      {R"(["keybind",["Cmd","Q"]])", KeybindAction{{"Cmd", "Q"}}},
      {R"(["builtin","mute"])", BuiltinAction{"mute"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(read_action_value(parse(c.json)), c.action);
  }
}

TEST(ValueReaders, BindingInputInBothForms) {
  const BindingInput expected{"Hook", {{0.0, 1.0}}, {}, ShellAction{"ls"}, 0.7, true};
  // In object form, the unknown "extra" member is skipped whatever its contents, and the missing
  // "breaks" reads as an empty list.
  EXPECT_EQ(read_binding_input_value(
                parse(R"({"name":"Hook","points":[[0,1]],"action":["shell","ls"],"threshold":0.7,)"
                      R"("rotation_invariant":true,"extra":{"deep":[1]}})")),
            expected);
  EXPECT_EQ(read_binding_input_value(
                parse(R"(["Hook",[{"x":0,"y":1}],[],{"type":"shell","command":"ls"},0.7,true])")),
            expected);
}

// A reader's error text, or nothing when it read the value.
template <auto reader>
std::optional<std::string> failure(const Json& value) {
  // The reader is a template argument, so each instantiation is a plain function that fits
  // FailureCase::reader.
  const auto read = reader(value);
  if (read.has_value()) return std::nullopt;
  return read.error();
}

struct FailureCase {
  const char* name;
  std::optional<std::string> (*reader)(const Json&);
  const char* json;
  const char* message;
};

const auto kPoints = failure<read_points_value>;
const auto kVariants = failure<read_variants_value>;
const auto kBreaks = failure<read_breaks_value>;
const auto kAction = failure<read_action_value>;
const auto kInput = failure<read_binding_input_value>;

// The shared opening of a valid object-form input. Adjacent string literals join it with "{" and
// each case's tail.
#define INPUT_HEAD R"("name":"n","points":[],"action":["shell","ls"])"

// The expected texts are fixed word for word. Null is called "unit value", objects "map" and
// arrays "sequence", and numbers are quoted in backticks as the float writer prints them. So 1e2
// appears as `100.0` and 1e-7 stays `1e-7`.
const FailureCase kFailures[] = {
    // Points.
    {"point missing y", kPoints, R"([{"x":0.1}])", "missing field `y`"},
    {"point missing x", kPoints, R"([{"y":0.1}])", "missing field `x`"},
    {"point array of one", kPoints, "[[0.1]]",
     "invalid length 1, expected struct Point with 2 elements"},
    {"point array empty", kPoints, "[[]]",
     "invalid length 0, expected struct Point with 2 elements"},
    {"point array of three", kPoints, "[[1,2,3]]",
     "invalid length 3, expected fewer elements in array"},
    {"point coordinate string", kPoints, R"([{"x":"a","y":1}])",
     "invalid type: string \"a\", expected f64"},
    {"point coordinate null", kPoints, R"([[0.5,null]])", "invalid type: unit value, expected f64"},
    {"point coordinate bool", kPoints, "[[true,1]]", "invalid type: boolean `true`, expected f64"},
    {"point as integer", kPoints, "[5]", "invalid type: integer `5`, expected struct Point"},
    {"point as float", kPoints, "[2.5]",
     "invalid type: floating point `2.5`, expected struct Point"},
    {"point as string", kPoints, R"(["a\"b\n"])",
     R"(invalid type: string "a\"b\n", expected struct Point)"},
    {"point list as object", kPoints, "{}", "invalid type: map, expected a sequence"},
    {"point list as string", kPoints, R"("[]")",
     "invalid type: string \"[]\", expected a sequence"},
    {"point list as null", kPoints, "null", "invalid type: unit value, expected a sequence"},
    {"point list as bool", kPoints, "false", "invalid type: boolean `false`, expected a sequence"},
    // Variants.
    {"variant not a list", kVariants, "[[],5]", "invalid type: integer `5`, expected a sequence"},
    {"variants as map", kVariants, R"({"a":[]})", "invalid type: map, expected a sequence"},
    {"variant point broken", kVariants, R"([[{"x":1}]])", "missing field `y`"},
    // Breaks.
    {"negative break", kBreaks, "[3,-1]", "invalid value: integer `-1`, expected u64"},
    {"fractional break", kBreaks, "[2.5]", "invalid type: floating point `2.5`, expected u64"},
    {"exponent break", kBreaks, "[1e2]", "invalid type: floating point `100.0`, expected u64"},
    {"tiny float break", kBreaks, "[1e-7]", "invalid type: floating point `1e-7`, expected u64"},
    {"break as sequence", kBreaks, "[[1]]", "invalid type: sequence, expected u64"},
    {"breaks as map", kBreaks, R"({"0":1})", "invalid type: map, expected a sequence"},
    // Actions, object form.
    {"action without type", kAction, R"({"command":"ls"})", "missing field `type`"},
    {"action tag in other case", kAction, R"({"type":"Shell","command":"ls"})",
     "unknown variant `Shell`, expected one of `shell`, `keybind`, `launch`, `builtin`"},
    {"action tag not a string", kAction, R"({"type":1,"command":"ls"})",
     "invalid type: integer `1`, expected variant identifier"},
    {"action tag null", kAction, R"({"type":null})",
     "invalid type: unit value, expected variant identifier"},
    {"launch without target", kAction, R"({"type":"launch"})", "missing field `target`"},
    {"builtin without function", kAction, R"({"type":"builtin","command":"x"})",
     "missing field `function`"},
    {"shell command not a string", kAction, R"({"type":"shell","command":["ls"]})",
     "invalid type: sequence, expected a string"},
    {"keys not a list", kAction, R"({"type":"keybind","keys":"Cmd+Q"})",
     "invalid type: string \"Cmd+Q\", expected a sequence"},
    {"key not a string", kAction, R"({"type":"keybind","keys":["Cmd",7]})",
     "invalid type: integer `7`, expected a string"},
    {"action as string", kAction, R"("shell")",
     "invalid type: string \"shell\", expected internally tagged enum Action"},
    {"action as null", kAction, "null",
     "invalid type: unit value, expected internally tagged enum Action"},
    // Actions, array form.
    {"action array empty", kAction, "[]", "missing field `type`"},
    {"action array tag only", kAction, R"(["shell"])",
     "invalid length 0, expected struct variant Action::Shell with 1 element"},
    {"keybind array tag only", kAction, R"(["keybind"])",
     "invalid length 0, expected struct variant Action::Keybind with 1 element"},
    {"launch array tag only", kAction, R"(["launch"])",
     "invalid length 0, expected struct variant Action::Launch with 1 element"},
    {"builtin array tag only", kAction, R"(["builtin"])",
     "invalid length 0, expected struct variant Action::Builtin with 1 element"},
    {"action array too long", kAction, R"(["shell","a","b"])",
     "invalid length 2, expected 1 element in sequence"},
    {"action array unknown tag", kAction, R"(["open","/tmp"])",
     "unknown variant `open`, expected one of `shell`, `keybind`, `launch`, `builtin`"},
    {"action array tag not a string", kAction, R"([{},"a"])",
     "invalid type: map, expected variant identifier"},
    {"action array body wrong kind", kAction, R"(["launch",1.5,2])",
     "invalid type: floating point `1.5`, expected a string"},
    // BindingInput, object form.
    {"input without name", kInput, "{}", "missing field `name`"},
    {"input without threshold", kInput, "{" INPUT_HEAD R"(,"rotation_invariant":true})",
     "missing field `threshold`"},
    {"input without rotation", kInput, "{" INPUT_HEAD R"(,"threshold":0.7})",
     "missing field `rotation_invariant`"},
    {"rotation as number", kInput, "{" INPUT_HEAD R"(,"threshold":0.7,"rotation_invariant":1})",
     "invalid type: integer `1`, expected a boolean"},
    {"threshold null", kInput, "{" INPUT_HEAD R"(,"threshold":null,"rotation_invariant":true})",
     "invalid type: unit value, expected f64"},
    {"breaks null", kInput, "{" INPUT_HEAD R"(,"breaks":null})",
     "invalid type: unit value, expected a sequence"},
    {"name not a string", kInput, R"({"name":false})",
     "invalid type: boolean `false`, expected a string"},
    {"input as string", kInput, R"("Hook")",
     "invalid type: string \"Hook\", expected struct BindingInput"},
    {"input as float", kInput, "0.5",
     "invalid type: floating point `0.5`, expected struct BindingInput"},
    // BindingInput, array form: {n} is the position of the first missing required field.
    {"input array empty", kInput, "[]",
     "invalid length 0, expected struct BindingInput with 6 elements"},
    {"input array name only", kInput, R"(["n"])",
     "invalid length 1, expected struct BindingInput with 6 elements"},
    {"input array up to points", kInput, R"(["n",[]])",
     "invalid length 3, expected struct BindingInput with 6 elements"},
    {"input array up to breaks", kInput, R"(["n",[],[]])",
     "invalid length 3, expected struct BindingInput with 6 elements"},
    {"input array up to action", kInput, R"(["n",[],[],["shell","ls"]])",
     "invalid length 4, expected struct BindingInput with 6 elements"},
    {"input array up to threshold", kInput, R"(["n",[],[],["shell","ls"],0.7])",
     "invalid length 5, expected struct BindingInput with 6 elements"},
    {"input array too long", kInput, R"(["n",[],[],["shell","ls"],0.7,true,null])",
     "invalid length 7, expected fewer elements in array"},
    {"input array without breaks", kInput, R"(["n",[],["shell","ls"],0.7,true])",
     "invalid type: string \"shell\", expected u64"},
};

TEST(ValueReaders, FailuresGiveTheFixedMessages) {
  for (const FailureCase& c : kFailures) {
    SCOPED_TRACE(c.name);
    // Comparing optionals means a read that wrongly succeeds shows up as nullopt against the
    // expected message.
    EXPECT_EQ(c.reader(parse(c.json)), std::optional<std::string>(c.message));
  }
}

TEST(DescribeValue, NamesEveryKindAsTheMessagesDo) {
  // describe_value names each kind the way the failure messages do. NaN is spelled NaN here,
  // unlike the writer's null, and strings appear with their JSON escapes inside quotes.
  EXPECT_EQ(describe_value(Json(nullptr)), "unit value");
  EXPECT_EQ(describe_value(Json(std::int64_t{-3})), "integer `-3`");
  EXPECT_EQ(describe_value(Json(1e300)), "floating point `1e300`");
  EXPECT_EQ(describe_value(Json(std::numeric_limits<double>::quiet_NaN())), "floating point `NaN`");
  EXPECT_EQ(describe_value(Json("tab\there")), "string \"tab\\there\"");
  EXPECT_EQ(describe_value(Json::binary({1, 2})), "byte array");
}

}  // namespace
}  // namespace glidemark::recognizer
