/*
 * Turns recognizer records into JSON values and back. Writing builds a Json value per record (the
 * *_value functions) and hands it to write_json; an action's tag and body key come from the
 * kActionVariants row at the alternative's index. Reading is table driven too: a record reader
 * lists RecordField closures bound to the fields of a local record, read_record fills them from an
 * object or a positional array, and the record is returned only once every field has been read.
 * Actions look their tag up in the same table to find the body key and reader; text readers parse
 * first, then call the value reader.
 */
#include "recognizer/json_forms.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace glidemark::recognizer {
namespace {

using ValueType = Json::value_t;

// An empty optional writes as JSON null rather than leaving the key out.
template <typename T>
Json optional_value(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

Json variants_value(const std::vector<PointList>& variants) {
  Json value = Json::array();
  for (const PointList& variant : variants) value.push_back(point_list_value(variant));
  return value;
}

// ---- Reading ----

std::string missing_field(std::string_view key) {
  return "missing field `" + std::string(key) + "`";
}

// Stops at the first bad element and returns its message unchanged, without the element's
// position; an empty array gives an empty vector.
template <typename Element, typename ReadElement>
Result<std::vector<Element>> read_sequence(const Json& value, ReadElement read_element) {
  if (!value.is_array()) return std::unexpected(invalid_type(value, "a sequence"));
  std::vector<Element> elements;
  elements.reserve(value.size());
  for (const Json& element : value) {
    auto read = read_element(element);
    if (!read) return std::unexpected(std::move(read.error()));
    elements.push_back(std::move(*read));
  }
  return elements;
}

// Reads through read_record, so [1, 2.5] gives x 1.0 and y 2.5, and [1] fails with "invalid length
// 1, expected struct Point with 2 elements".
Result<Point> read_point_value(const Json& value) {
  Point point;
  const RecordField fields[] = {
      record_field("x", point.x, read_f64_field),
      record_field("y", point.y, read_f64_field),
  };
  if (auto read = read_record(value, "Point", fields); !read) {
    return std::unexpected(std::move(read.error()));
  }
  return point;
}

// Each key must be a string; an empty list is accepted.
Result<std::vector<std::string>> read_key_list(const Json& value) {
  return read_sequence<std::string>(value, read_string_field);
}

// The action variants in tag-index order, with the one key of each variant's body.
struct ActionVariant {
  std::string_view tag;
  std::string_view key;
  // Expectation text when an array-form action has a tag and no body.
  std::string_view body_array;
  // Reads the body value and wraps it in the matching Action alternative.
  Result<Action> (*read_body)(const Json& field);
};

// Binds a field reader to an Action alternative, so each table row holds a plain function pointer;
// the alternative is built from the read value by braces.
template <typename Variant, typename Field, Result<Field> (*read_field)(const Json&)>
Result<Action> read_variant(const Json& field) {
  auto read = read_field(field);
  if (!read) return std::unexpected(std::move(read.error()));
  return Variant{std::move(*read)};
}

// Row order must follow the order of Action's alternatives, because action_value picks the row by
// action.index(); the four tags are also spelled out by hand in read_action_tag's message.
constexpr ActionVariant kActionVariants[] = {
    {"shell", "command", "struct variant Action::Shell with 1 element",
     read_variant<ShellAction, std::string, read_string_field>},
    {"keybind", "keys", "struct variant Action::Keybind with 1 element",
     read_variant<KeybindAction, std::vector<std::string>, read_key_list>},
    {"launch", "target", "struct variant Action::Launch with 1 element",
     read_variant<LaunchAction, std::string, read_string_field>},
    {"builtin", "function", "struct variant Action::Builtin with 1 element",
     read_variant<BuiltinAction, std::string, read_string_field>},
};

Json action_field(const ShellAction& action) { return action.command; }
Json action_field(const KeybindAction& action) { return action.keys; }
Json action_field(const LaunchAction& action) { return action.target; }
Json action_field(const BuiltinAction& action) { return action.function; }

// Gives a pointer into kActionVariants; a non-string tag is a type error, an unknown string the
// unknown-variant message.
Result<const ActionVariant*> read_action_tag(const Json& tag) {
  if (!tag.is_string()) return std::unexpected(invalid_type(tag, "variant identifier"));
  const auto& text = tag.get_ref<const std::string&>();
  const auto* variant = std::ranges::find(kActionVariants, text, &ActionVariant::tag);
  if (variant == std::end(kActionVariants)) {
    return std::unexpected("unknown variant `" + text +
                           "`, expected one of `shell`, `keybind`, `launch`, `builtin`");
  }
  return variant;
}

}  // namespace

// ---- Record values and writers ----

Json point_value(const Point& point) { return Json{{"x", point.x}, {"y", point.y}}; }

Json point_list_value(const PointList& points) {
  Json value = Json::array();
  for (const Point& point : points) value.push_back(point_value(point));
  return value;
}

// A KeybindAction with keys ["ctrl","c"] has index 1, so it writes
// {"type":"keybind","keys":["ctrl","c"]}; the visit picks the action_field overload of the held
// alternative.
Json action_value(const Action& action) {
  const ActionVariant& variant = kActionVariants[action.index()];
  Json value = Json::object();
  value["type"] = variant.tag;
  value[std::string(variant.key)] =
      std::visit([](const auto& alternative) { return action_field(alternative); }, action);
  return value;
}

Json binding_value(const Binding& binding) {
  Json value{
      {"id", binding.id},
      {"name", binding.name},
      {"enabled", binding.enabled},
      {"points", point_list_value(binding.points)},
      {"breaks", binding.breaks},
      {"variants", variants_value(binding.variants)},
      {"action", action_value(binding.action)},
      {"threshold", binding.threshold},
      {"rotation_invariant", binding.rotation_invariant},
      {"created_at", binding.created_at},
      {"updated_at", binding.updated_at},
      {"last_used_at", optional_value(binding.last_used_at)},
      {"use_count", binding.use_count},
  };
  // Only then: the pages say that this version cannot run the gesture.
  if (binding.unreadable_action) value["action_unreadable"] = true;
  return value;
}

// Carries exactly the six keys read_binding_input_value reads, without id, use count or
// timestamps.
Json binding_input_value(const BindingInput& input) {
  return Json{
      {"name", input.name},           {"points", point_list_value(input.points)},
      {"breaks", input.breaks},       {"action", action_value(input.action)},
      {"threshold", input.threshold}, {"rotation_invariant", input.rotation_invariant},
  };
}

// An absent id, name or summary writes as null; matched and score are always present.
Json match_result_value(const MatchResult& result) {
  return Json{
      {"matched", result.matched},
      {"binding_id", optional_value(result.binding_id)},
      {"name", optional_value(result.name)},
      {"score", result.score},
      {"action_summary", optional_value(result.action_summary)},
  };
}

Json stroke_value(const Stroke& stroke) {
  return Json{{"points", point_list_value(stroke.points)}, {"breaks", stroke.breaks}};
}

Result<std::string> write_points(const PointList& points) {
  return write_json(point_list_value(points));
}

Result<std::string> write_variants(const std::vector<PointList>& variants) {
  return write_json(variants_value(variants));
}

// A break list converts straight to a JSON array of integers.
Result<std::string> write_breaks(const BreakList& breaks) { return write_json(Json(breaks)); }

Result<std::string> write_action(const Action& action) { return write_json(action_value(action)); }

Result<std::string> write_binding(const Binding& binding) {
  return write_json(binding_value(binding));
}

Result<std::string> write_match_result(const MatchResult& result) {
  return write_json(match_result_value(result));
}

Result<std::string> write_collision(const std::optional<CollisionMatch>& match) {
  // No match is the literal text, without going through write_json.
  if (!match) return "null";
  return write_json(Json{{"name", match->name}, {"score", match->score}});
}

Result<std::string> write_stroke(const Stroke& stroke) { return write_json(stroke_value(stroke)); }

// ---- Reading building blocks ----

std::string describe_value(const Json& value) {
  // Builds the {found} part of read messages; a number is named by how the value stores it, so 2.5
  // gives "floating point `2.5`" and -5 "integer `-5`".
  switch (value.type()) {
    case ValueType::null:
    // discarded is the library's marker for a value a parse callback dropped; it reads like null.
    case ValueType::discarded:
      return "unit value";
    case ValueType::boolean:
      return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case ValueType::number_integer:
      return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
    case ValueType::number_unsigned:
      return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
    case ValueType::number_float: {
      const double number = value.get<double>();
      std::string text;
      if (std::isfinite(number)) {
        append_finite_float(text, number);
      } else {
        text = std::isnan(number) ? "NaN" : number < 0 ? "-inf" : "inf";
      }
      return "floating point `" + text + "`";
    }
    case ValueType::string:
      // Replacing bad bytes keeps this from throwing on a value built in code.
      return "string " + value.dump(-1, ' ', false, Json::error_handler_t::replace);
    case ValueType::array:
      return "sequence";
    case ValueType::object:
      return "map";
    case ValueType::binary:
      return "byte array";
  }
  return "unit value";  // not reached: every kind is handled above
}

std::string invalid_type(const Json& value, std::string_view wanted) {
  return "invalid type: " + describe_value(value) + ", expected " + std::string(wanted);
}

std::string invalid_length(std::size_t n, std::string_view wanted) {
  return "invalid length " + std::to_string(n) + ", expected " + std::string(wanted);
}

Result<std::string> read_string_field(const Json& value) {
  if (!value.is_string()) return std::unexpected(invalid_type(value, "a string"));
  return value.get<std::string>();
}

Result<bool> read_bool_field(const Json& value) {
  if (!value.is_boolean()) return std::unexpected(invalid_type(value, "a boolean"));
  return value.get<bool>();
}

// Signed and unsigned integers pass too and are converted to double.
Result<double> read_f64_field(const Json& value) {
  if (!value.is_number()) return std::unexpected(invalid_type(value, "f64"));
  return value.get<double>();
}

// Floats are refused even when whole, so 3.0 fails with the invalid-type message.
Result<std::uint64_t> read_u64_field(const Json& value) {
  if (value.type() == ValueType::number_unsigned) return value.get<std::uint64_t>();
  // The parser stores non-negative integers unsigned, so this branch sees negative numbers and
  // integers built in code as signed.
  if (value.type() == ValueType::number_integer) {
    const auto number = value.get<std::int64_t>();
    if (number < 0) {
      return std::unexpected("invalid value: integer `" + std::to_string(number) +
                             "`, expected u64");
    }
    return static_cast<std::uint64_t>(number);
  }
  return std::unexpected(invalid_type(value, "u64"));
}

// Fields are read in the table's order, not the document's, and the first failure ends the read.
Result<void> read_record(const Json& value, std::string_view name,
                         std::span<const RecordField> fields) {
  if (value.is_object()) {
    // A repeated_key_failure result ends the read before any field is written.
    if (auto repeated = repeated_key_failure(value)) return std::unexpected(std::move(*repeated));
    // Iterating the table rather than the object is what skips unknown keys.
    for (const RecordField& field : fields) {
      const auto member = value.find(field.key);
      if (member == value.end()) {
        if (field.presence == Presence::kRequired) {
          return std::unexpected(missing_field(field.key));
        }
        continue;
      }
      if (auto read = field.read(*member); !read) return read;
    }
    return {};
  }
  if (value.is_array()) {
    // Fields match by position. For BindingInput, [name, points] reads both, passes over the
    // optional breaks at position 2, then fails at position 3 with "invalid length 3, expected
    // struct BindingInput with 6 elements".
    for (std::size_t position = 0; position < fields.size(); ++position) {
      const RecordField& field = fields[position];
      if (position < value.size()) {
        if (auto read = field.read(value[position]); !read) return read;
      } else if (field.presence == Presence::kRequired) {
        return std::unexpected(invalid_length(position, "struct " + std::string(name) + " with " +
                                                            std::to_string(fields.size()) +
                                                            " elements"));
      }
    }
    // Checked only after every field is read, so a bad field's message wins over a too-long
    // array's.
    if (value.size() > fields.size()) {
      return std::unexpected(invalid_length(value.size(), "fewer elements in array"));
    }
    return {};
  }
  return std::unexpected(invalid_type(value, "struct " + std::string(name)));
}

// ---- Value readers ----

Result<PointList> read_points_value(const Json& value) {
  // Each element is read by read_point_value, so object and array points may mix within one list.
  return read_sequence<Point>(value, read_point_value);
}

Result<std::vector<PointList>> read_variants_value(const Json& value) {
  return read_sequence<PointList>(value, read_points_value);
}

Result<BreakList> read_breaks_value(const Json& value) {
  return read_sequence<std::uint64_t>(value, read_u64_field);
}

// {"type":"macro"} gives true; a missing or non-string "type", or an array, gives false.
bool is_action_of_another_version(const Json& value) {
  if (!value.is_object()) return false;
  const auto tag = value.find("type");
  return tag != value.end() && tag->is_string() && !read_action_tag(*tag);
}

Result<Action> read_action_value(const Json& value) {
  if (value.is_object()) {
    if (auto repeated = repeated_key_failure(value)) return std::unexpected(std::move(*repeated));
    // "type" may stand anywhere; the body is read once the tag is known.
    const auto tag = value.find("type");
    if (tag == value.end()) return std::unexpected(missing_field("type"));
    const auto variant = read_action_tag(*tag);
    if (!variant) return std::unexpected(variant.error());
    // Only the variant's own key is looked at; other keys, including other variants' keys, are
    // skipped.
    const auto field = value.find((*variant)->key);
    if (field == value.end()) return std::unexpected(missing_field((*variant)->key));
    return (*variant)->read_body(*field);
  }
  if (value.is_array()) {
    // An empty array lacks even the tag, so it reports the missing "type" field.
    if (value.empty()) return std::unexpected(missing_field("type"));
    const auto variant = read_action_tag(value[0]);
    if (!variant) return std::unexpected(variant.error());
    const std::size_t body_size = value.size() - 1;
    // ["shell"] fails with "invalid length 0, expected struct variant Action::Shell with 1
    // element".
    if (body_size == 0) return std::unexpected(invalid_length(0, (*variant)->body_array));
    auto action = (*variant)->read_body(value[1]);
    // The body is read first, so its error wins; ["shell","ls",1] reads the body and then fails
    // with "invalid length 2, expected 1 element in sequence".
    if (action && body_size > 1) {
      return std::unexpected(invalid_length(body_size, "1 element in sequence"));
    }
    return action;
  }
  return std::unexpected(invalid_type(value, "internally tagged enum Action"));
}

Result<BindingInput> read_binding_input_value(const Json& value) {
  // Fields are written straight into this local record, which leaves the function only on success;
  // an absent "breaks" keeps its default.
  BindingInput input;
  const RecordField fields[] = {
      record_field("name", input.name, read_string_field),
      record_field("points", input.points, read_points_value),
      record_field("breaks", input.breaks, read_breaks_value, Presence::kOptional),
      record_field("action", input.action, read_action_value),
      record_field("threshold", input.threshold, read_f64_field),
      record_field("rotation_invariant", input.rotation_invariant, read_bool_field),
  };
  if (auto read = read_record(value, "BindingInput", fields); !read) {
    return std::unexpected(std::move(read.error()));
  }
  return input;
}

// ---- Text readers ----

Result<Action> read_action(std::string_view text) {
  return read_json_text(text, read_action_value);
}

Result<BindingInput> read_binding_input(std::string_view text) {
  return read_json_text(text, read_binding_input_value);
}

}  // namespace glidemark::recognizer
