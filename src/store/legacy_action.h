// Conversion of the legacy action columns (`action_type` and `action_payload_json`) into an
// `Action`, for the migration of the older `bindings` layout. Pure and thread-safe.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "recognizer/json_forms.h"
#include "recognizer/records.h"

namespace glidemark::store {

// Builds the action of a legacy row. Never fails: a payload that is not JSON counts as null,
// a member that is missing or not a string counts as empty text, and a type other than
// "shell", "launch", "keybind" or "builtin" (compared exactly) gives a shell action with an
// empty command.
[[nodiscard]] recognizer::Action legacy_action(std::string_view action_type,
                                               std::string_view action_payload_json);

// The text of `value` when it is a JSON string; absent for any other kind.
[[nodiscard]] std::optional<std::string> json_string_value(const recognizer::Json& value);

}  // namespace glidemark::store
