// The wall clock in whole Unix seconds, for the store's timestamps. Any thread may call it.
#pragma once

#include <cstdint>

namespace glidemark::store {

// Seconds since 1970-01-01 00:00 UTC, rounded down to the whole second.
[[nodiscard]] std::int64_t unix_now();

}  // namespace glidemark::store
