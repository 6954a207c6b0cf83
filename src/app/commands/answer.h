// What every command handler shares: its answer type and the helpers that write answers and
// emit events. Handlers run on the task pool, one at a time in call order (dispatcher.h), and
// check_for_update's request on a pool thread of its own.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "platform/app_handle.h"
#include "platform/invoke.h"
#include "recognizer/json_text.h"

namespace glidemark::app::commands {

// A handler's answer: the success value's compact JSON text, or the error text for the user.
using Answer = platform::InvokeAnswer;

// The answer for a handler that answers nothing: JSON null.
[[nodiscard]] Answer reply_null();

// `value` as compact JSON (the record writers' rules); a writer failure becomes the error.
[[nodiscard]] Answer reply_value(const recognizer::Json& value);

// A written JSON text, or the error that stopped it, passed on unchanged.
[[nodiscard]] Answer reply_text(recognizer::Result<std::string> json);

// A failure of the store, passed on as the answer's error text.
[[nodiscard]] inline Answer reply_error(std::string text) {
  return std::unexpected(std::move(text));
}

// Emits `event` to every window; a failure to emit is ignored, as every changed-event's is.
void emit_event(platform::AppHandle& app, std::string_view event,
                std::string_view payload_json = "null");

}  // namespace glidemark::app::commands
