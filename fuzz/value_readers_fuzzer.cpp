// Fuzzes the value readers, which read command arguments, with every value that JSON text can
// give, and with each element or member of it. A reader gives a record or a non-empty message;
// a record that was read writes to text that reads back to the same record.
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

template <typename T>
bool refused(const Result<T>& result) {
  if (result) return false;
  check(!result.error().empty(), "a refusal has a message");
  return true;
}

// `read_value` on `value`; what it reads, written and read back as text, is the same record.
template <typename T, typename Same>
void round_trip(const Json& value, Result<T> (*read_value)(const Json&),
                Result<std::string> (*write)(const T&), Result<T> (*read_text)(std::string_view),
                Same same_record) {
  const auto read = read_value(value);
  if (refused(read)) return;
  const auto written = write(*read);
  check(written.has_value(), "a record that was read can be written");
  const auto again = read_text(*written);
  check(again.has_value() && same_record(*again, *read), "the written record reads back");
}

Result<std::string> write_binding_input(const recognizer::BindingInput& input) {
  return recognizer::write_json(recognizer::binding_input_value(input));
}

void read_every_record(const Json& value) {
  const auto bitwise = [](const auto& a, const auto& b) { return same(a, b); };
  const auto equal = [](const auto& a, const auto& b) { return a == b; };
  round_trip(value, recognizer::read_points_value, recognizer::write_points,
             recognizer::read_points, bitwise);
  round_trip(value, recognizer::read_variants_value, recognizer::write_variants,
             recognizer::read_variants, bitwise);
  round_trip(value, recognizer::read_breaks_value, recognizer::write_breaks,
             recognizer::read_breaks, bitwise);
  round_trip(value, recognizer::read_action_value, recognizer::write_action,
             recognizer::read_action, equal);
  // JSON numbers are finite, so == compares the floats of these records exactly enough.
  round_trip(value, recognizer::read_binding_input_value, write_binding_input,
             recognizer::read_binding_input, equal);
  round_trip(value, recognizer::read_settings_value, recognizer::write_settings,
             recognizer::read_settings_text, equal);
  check(!recognizer::describe_value(value).empty(), "every value has a description");
}

}  // namespace
}  // namespace glidemark::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace glidemark;
  const auto value =
      recognizer::parse_json_text(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!value) return 0;
  fuzz::read_every_record(*value);
  if (value->is_structured()) {
    for (const auto& element : *value) fuzz::read_every_record(element);
  }
  return 0;
}
