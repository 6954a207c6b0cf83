#include "app/commands/answer.h"

#include <utility>

namespace glidemark::app::commands {

Answer reply_null() { return "null"; }

Answer reply_value(const recognizer::Json& value) { return reply_text(recognizer::write_json(value)); }

Answer reply_text(recognizer::Result<std::string> json) {
  if (!json) return std::unexpected(std::move(json.error()));
  return std::move(*json);
}

void emit_event(platform::AppHandle& app, std::string_view event, std::string_view payload_json) {
  // The change is stored already; a page that misses the event only reloads later.
  (void)app.emit(std::string(event), std::string(payload_json));
}

}  // namespace glidemark::app::commands
