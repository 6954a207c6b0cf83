// What the fuzz targets share: a check of a property that must hold for every input, and the
// bitwise comparison of read records. For fuzz targets only.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <source_location>
#include <vector>

#include "recognizer/records.h"

namespace glidemark::fuzz {

// Ends the run when `holds` is false, naming the property and where it is checked; libFuzzer
// then keeps the input that broke it.
inline void check(bool holds, const char* property,
                  std::source_location where = std::source_location::current()) {
  if (holds) return;
  std::fprintf(stderr, "%s:%u: property does not hold: %s\n", where.file_name(), where.line(),
               property);
  std::abort();
}

// Equality to the bit, so that 0.0 and -0.0 differ.
inline bool same(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
inline bool same(std::uint64_t a, std::uint64_t b) { return a == b; }
inline bool same(const recognizer::Point& a, const recognizer::Point& b) {
  return same(a.x, b.x) && same(a.y, b.y);
}
template <typename T>
bool same(const std::vector<T>& a, const std::vector<T>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!same(a[i], b[i])) return false;
  }
  return true;
}

}  // namespace glidemark::fuzz
