// Fuzzes the dispatcher's argument decoding: the input is a command name, a line feed and an
// argument value as JSON text. Checked besides the sanitizers: a handled call is answered
// exactly once, an unhandled one never, and a refused call leaves the store as it was.
//
// run_binding and check_for_update are not sent: the first would run whatever shell command
// or link an input stored, the second would ask the real update server.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/dispatcher.h"
#include "fuzz_check.h"
#include "fuzz_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t line_end = input.find('\n');
  if (line_end == std::string_view::npos) return 0;
  const std::string command(input.substr(0, line_end));
  if (command == "run_binding" || command == "check_for_update") return 0;
  nlohmann::json args = nlohmann::json::parse(input.substr(line_end + 1), nullptr, false);
  if (args.is_discarded()) return -1;

  glidemark::fuzz::FuzzState& fuzz = glidemark::fuzz::fuzz_state();
  glidemark::fuzz::keep_store_small(fuzz);
  const std::string before = glidemark::fuzz::store_snapshot(*fuzz.state);

  int answers = 0;
  std::optional<glidemark::platform::InvokeAnswer> answer;
  glidemark::platform::InvokeCall call{
      .command = command,
      .args = std::move(args),
      .window = "main",
      .resolve =
          [&answers, &answer](glidemark::platform::InvokeAnswer a) {
            ++answers;
            answer = std::move(a);
          },
  };
  const bool handled = glidemark::app::invoke_handler(fuzz.app, call);
  glidemark::fuzz::check(handled ? answers == 1 : answers == 0,
                         "a handled call is answered once, another never");

  // save_settings stores the settings before it registers the hotkey, and keeps them when the
  // registration fails: only its argument errors must leave the store alone.
  const bool stores_anyway =
      command == "save_settings" && answer && !*answer &&
      !answer->error().starts_with("The argument \"settings\"");
  if (answer && !*answer && !stores_anyway) {
    glidemark::fuzz::check(glidemark::fuzz::store_snapshot(*fuzz.state) == before,
                           "a refused call leaves the store as it was");
  }
  return 0;
}
