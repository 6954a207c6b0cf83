// The bit pattern of a double, for tests that compare numbers exactly (a score that must be the
// very same, a JSON number that must read back unchanged) and print what differs.
#pragma once

#include <bit>
#include <cstdint>

namespace glidemark::recognizer::testing {

inline std::uint64_t bits(double value) { return std::bit_cast<std::uint64_t>(value); }

}  // namespace glidemark::recognizer::testing
