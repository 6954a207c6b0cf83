/*
 * Reads the system clock and floors it to whole seconds since the epoch, so a time before 1970
 * rounds toward the earlier second rather than toward zero.
 */
#include "store/unix_time.h"

#include <chrono>

namespace glidemark::store {

std::int64_t unix_now() {
  const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  return now.time_since_epoch().count();
}

}  // namespace glidemark::store
