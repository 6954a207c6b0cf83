#include "recognizer/json_text.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace glidemark::recognizer {
namespace {

using ValueType = Json::value_t;

// The library's escaping is exactly the one wanted (short escapes, lower-case \u00xx, UTF-8
// unchanged); it throws type_error 316 on text that is not valid UTF-8.
void append_string(std::string& out, const std::string& text) { out += Json(text).dump(); }

// A value that holds no other values.
void append_scalar(std::string& out, const Json& value) {
  switch (value.type()) {
    case ValueType::null:
      out += "null";
      break;
    case ValueType::boolean:
      out += value.get<bool>() ? "true" : "false";
      break;
    case ValueType::number_integer:
      out += std::to_string(value.get<std::int64_t>());
      break;
    case ValueType::number_unsigned:
      out += std::to_string(value.get<std::uint64_t>());
      break;
    case ValueType::number_float: {
      const double number = value.get<double>();
      if (std::isfinite(number)) {
        append_finite_float(out, number);
      } else {
        out += "null";
      }
      break;
    }
    case ValueType::string:
      append_string(out, value.get_ref<const std::string&>());
      break;
    case ValueType::array:
    case ValueType::object:
    case ValueType::binary:
    case ValueType::discarded:
      // No record holds binary or discarded values; the library's own text is good enough.
      out += value.dump();
      break;
  }
}

// The layout between members and elements: compact (no blanks at all), or each member and
// element on a line of its own, indented by `indent` spaces per level.
struct Layout {
  int indent = 0;  // 0: compact

  void line(std::string& out, std::size_t depth) const {
    if (!indent) return;
    out += '\n';
    out.append(static_cast<std::size_t>(indent) * depth, ' ');
  }
  const char* colon() const { return indent ? ": " : ":"; }
};

// Writes arrays and objects with a stack of its own instead of recursing, so that a value
// nested however deep (the parser accepts any depth) cannot overflow the thread's stack.
void append_json(std::string& out, const Json& root, const Layout& layout) {
  struct Open {
    const Json* container;
    Json::const_iterator next;
  };
  std::vector<Open> open;
  const Json* value = &root;
  while (true) {
    if (value != nullptr) {
      if (value->is_array() || value->is_object()) {
        if (value->empty()) {
          out += value->is_array() ? "[]" : "{}";
        } else {
          out += value->is_array() ? '[' : '{';
          open.push_back({value, value->cbegin()});
        }
      } else {
        append_scalar(out, *value);
      }
      value = nullptr;
    }
    if (open.empty()) return;
    Open& top = open.back();
    if (top.next == top.container->cend()) {
      const char close = top.container->is_array() ? ']' : '}';
      open.pop_back();
      // A closing bracket stands at the indentation of the line that opened it.
      layout.line(out, open.size());
      out += close;
      continue;
    }
    if (top.next != top.container->cbegin()) out += ',';
    layout.line(out, open.size());
    if (top.container->is_object()) {
      append_string(out, top.next.key());
      out += layout.colon();
    }
    value = &*top.next;
    ++top.next;
  }
}

Result<std::string> write_with_layout(const Json& value, const Layout& layout) {
  std::string out;
  try {
    append_json(out, value, layout);
  } catch (const Json::exception& error) {
    return std::unexpected(error.what());
  }
  return out;
}

}  // namespace

// The library's own float text is not always the shortest (its Grisu2 digits are sometimes
// one longer, and it writes "1e-07"), so numbers are laid out here: std::to_chars in
// scientific form gives the shortest digits that read back to the same double; they are
// placed in plain decimal from 1e-5 to below 1e16 and in exponent form outside.
// Precondition: `value` is finite.
void append_finite_float(std::string& out, double value) {
  char buffer[32];  // the longest scientific double, "-2.2250738585072014e-308", is 24
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
  std::string_view text(buffer, end);
  if (text.front() == '-') {
    out += '-';
    text.remove_prefix(1);
  }
  const std::size_t e = text.find('e');
  std::string digits(1, text[0]);
  if (e > 1) digits.append(text.substr(2, e - 2));  // after "d."
  std::string_view exponent_text = text.substr(e + 1);
  if (exponent_text.front() == '+') exponent_text.remove_prefix(1);
  int exponent = 0;
  std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);

  const int count = static_cast<int>(digits.size());
  const int point = exponent + 1;  // digits before the decimal point
  if (point > -5 && point <= 16) {
    if (point <= 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-point), '0');
      out += digits;
    } else if (point >= count) {
      out += digits;
      out.append(static_cast<std::size_t>(point - count), '0');
      out += ".0";
    } else {
      out.append(digits, 0, static_cast<std::size_t>(point));
      out += '.';
      out.append(digits, static_cast<std::size_t>(point));
    }
    return;
  }
  out += digits[0];
  if (count > 1) {
    out += '.';
    out.append(digits, 1);
  }
  out += 'e';
  out += std::to_string(exponent);
}

Result<std::string> write_json(const Json& value) { return write_with_layout(value, {}); }

Result<std::string> write_indented_json(const Json& value) {
  return write_with_layout(value, {.indent = 2});
}

Result<void> refuse_byte_order_mark(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) {
    return std::unexpected("unexpected byte order mark before the JSON value");
  }
  return {};
}

namespace {

// Parses `text`; with `mark` a repeated key marks its object, otherwise it fails the parse.
Result<Json> parse_checking_keys(std::string_view text, bool mark) {
  if (auto refused = refuse_byte_order_mark(text); !refused) {
    return std::unexpected(std::move(refused.error()));
  }
  // The keys seen so far in each object still open, innermost last, and the first key it
  // repeats.
  struct OpenObject {
    std::set<std::string, std::less<>> keys;
    std::optional<std::string> repeated;
  };
  std::vector<OpenObject> open_objects;
  std::optional<std::string> duplicate;
  const auto track_keys = [&](int /*depth*/, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
        open_objects.emplace_back();
        break;
      case Json::parse_event_t::object_end:
        if (open_objects.back().repeated) {
          parsed[std::string(kRepeatedKeyMark)] = *open_objects.back().repeated;
        }
        open_objects.pop_back();
        break;
      case Json::parse_event_t::key: {
        OpenObject& object = open_objects.back();
        if (!object.keys.insert(parsed.get<std::string>()).second) {
          if (mark && !object.repeated) object.repeated = parsed.get<std::string>();
          if (!mark && !duplicate) duplicate = parsed.get<std::string>();
        }
        break;
      }
      default:
        break;
    }
    return true;
  };
  // A duplicate found before a syntax error is the first fault in the text.
  try {
    Json value = Json::parse(text.begin(), text.end(), track_keys);
    if (duplicate) return std::unexpected("duplicate field `" + *duplicate + "`");
    return value;
  } catch (const Json::exception& error) {
    if (duplicate) return std::unexpected("duplicate field `" + *duplicate + "`");
    return std::unexpected(error.what());
  }
}

}  // namespace

Result<Json> parse_json_text(std::string_view text) { return parse_checking_keys(text, false); }

Result<Json> parse_json_text_marking_repeats(std::string_view text) {
  return parse_checking_keys(text, true);
}

std::optional<std::string> repeated_key_failure(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  const auto mark = value.find(std::string(kRepeatedKeyMark));
  if (mark == value.end() || !mark->is_string()) return std::nullopt;
  return "duplicate field `" + mark->get<std::string>() + "`";
}

std::string json_string(std::string_view text) {
  return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace glidemark::recognizer
