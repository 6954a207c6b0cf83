// Fuzzes the JSON text readers with arbitrary bytes. The list readers, which parse straight into
// the records, must agree with the general path (parse, then the value reader): both read the
// text or both refuse it, and what they read is the same to the bit and writes and reads back
// unchanged. Every other text reader must give a record or a message, and the writer must give
// the same text again for what it wrote.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "recognizer/json_forms.h"
#include "recognizer/list_readers.h"
#include "recognizer/settings.h"

namespace glidemark::fuzz {
namespace {

using recognizer::Json;
using recognizer::Result;

template <typename List>
void compare_list_readers(std::string_view text, Result<List> (*fast)(std::string_view),
                          Result<List> (*general)(const Json&),
                          Result<std::string> (*write)(const List&)) {
  const auto direct = fast(text);
  const auto parsed = recognizer::read_json_text(text, general);
  check(direct.has_value() == parsed.has_value(),
        "the list reader and the value reader agree on whether the text reads");
  if (!direct) {
    check(!direct.error().empty() && !parsed.error().empty(), "a refusal has a message");
    return;
  }
  check(same(*direct, *parsed), "both readers read the same list");
  const auto written = write(*direct);
  check(written.has_value(), "a list that was read can be written");
  const auto again = fast(*written);
  check(again.has_value() && same(*again, *direct), "the written list reads back to the bit");
}

// Writing what was parsed, then parsing and writing that again, gives the same text.
void check_writer(std::string_view text) {
  const auto value = recognizer::parse_json_text(text);
  if (!value) return;
  const auto written = recognizer::write_json(*value);
  check(written.has_value(), "parsed text, being valid UTF-8, can be written");
  const auto reparsed = recognizer::parse_json_text(*written);
  check(reparsed.has_value(), "written text parses");
  const auto rewritten = recognizer::write_json(*reparsed);
  check(rewritten.has_value() && *rewritten == *written, "writing is stable");
}

template <typename T>
void check_refusal_has_message(const Result<T>& result) {
  check(result.has_value() || !result.error().empty(), "a refusal has a message");
}

}  // namespace
}  // namespace glidemark::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace glidemark;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzz::compare_list_readers(text, recognizer::read_points, recognizer::read_points_value,
                             recognizer::write_points);
  fuzz::compare_list_readers(text, recognizer::read_variants, recognizer::read_variants_value,
                             recognizer::write_variants);
  fuzz::compare_list_readers(text, recognizer::read_breaks, recognizer::read_breaks_value,
                             recognizer::write_breaks);
  fuzz::check_writer(text);
  fuzz::check_refusal_has_message(recognizer::read_action(text));
  fuzz::check_refusal_has_message(recognizer::read_binding_input(text));
  fuzz::check_refusal_has_message(recognizer::read_settings_text(text));
  return 0;
}
