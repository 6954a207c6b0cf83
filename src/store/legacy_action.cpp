#include "store/legacy_action.h"

#include <utility>
#include <vector>

namespace glidemark::store {
namespace {

using recognizer::Json;

// The payload as JSON; text that does not parse counts as null.
Json parse_payload(std::string_view text) {
  Json payload = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  return payload.is_discarded() ? Json() : payload;
}

// The member `key` of an object payload as text; absent when the payload is not an object,
// the member is missing or it is not a string.
std::optional<std::string> string_member(const Json& payload, const char* key) {
  if (!payload.is_object()) return std::nullopt;
  const auto member = payload.find(key);
  if (member == payload.end()) return std::nullopt;
  return json_string_value(*member);
}

std::vector<std::string> string_elements(const Json& payload, const char* key) {
  std::vector<std::string> strings;
  if (!payload.is_object()) return strings;
  const auto member = payload.find(key);
  if (member == payload.end() || !member->is_array()) return strings;
  for (const Json& element : *member) {
    if (auto text = json_string_value(element)) strings.push_back(std::move(*text));
  }
  return strings;
}

}  // namespace

std::optional<std::string> json_string_value(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

recognizer::Action legacy_action(std::string_view action_type,
                                 std::string_view action_payload_json) {
  const Json payload = parse_payload(action_payload_json);
  if (action_type == "shell") {
    return recognizer::ShellAction{string_member(payload, "command").value_or("")};
  }
  if (action_type == "launch") {
    auto target = string_member(payload, "target");
    if (!target) target = string_member(payload, "url");
    return recognizer::LaunchAction{target.value_or("")};
  }
  if (action_type == "keybind") {
    return recognizer::KeybindAction{string_elements(payload, "keys")};
  }
  if (action_type == "builtin") {
    return recognizer::BuiltinAction{string_member(payload, "fn").value_or("")};
  }
  return recognizer::ShellAction{};
}

}  // namespace glidemark::store
