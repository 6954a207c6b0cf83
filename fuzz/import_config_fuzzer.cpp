// Fuzzes import_config with arbitrary backup texts. Checked besides the sanitizers: a refused
// text leaves the store as it was, and an accepted one adds exactly the answered number of
// gestures.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/commands/backup.h"
#include "fuzz_check.h"
#include "fuzz_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  glidemark::fuzz::FuzzState& fuzz = glidemark::fuzz::fuzz_state();
  glidemark::fuzz::keep_store_small(fuzz);
  const std::string before = glidemark::fuzz::store_snapshot(*fuzz.state);
  const long long count = glidemark::fuzz::binding_count(*fuzz.state);

  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto answer = glidemark::app::commands::import_config(*fuzz.app, *fuzz.state, text);
  if (!answer) {
    glidemark::fuzz::check(glidemark::fuzz::store_snapshot(*fuzz.state) == before,
                           "a refused backup leaves the store as it was");
    return 0;
  }
  glidemark::fuzz::check(glidemark::fuzz::binding_count(*fuzz.state) - count == std::stoll(*answer),
                         "the answer is the number of gestures added");
  return 0;
}
