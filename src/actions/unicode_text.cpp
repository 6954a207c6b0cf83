/*
 * UTF-8 text helpers on ICU. Lower-casing, validity checking and lossy decoding convert to UTF-16
 * and back with whole-string ICU calls. Trimming and code-point counting instead walk the UTF-8
 * bytes in place with ICU's macros, so they never replace ill-formed bytes. Any ICU failure in
 * these calls aborts the process through check, so no function here returns an error.
 */
#include "actions/unicode_text.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace glidemark::actions {
namespace {

constexpr UChar32 kReplacement = 0xFFFD;

// ICU fails these conversions only on a buffer it was not given, which the sizes below rule
// out, or on memory exhaustion.
void check(UErrorCode error, const char* what) {
  if (U_FAILURE(error)) {
    std::fprintf(stderr, "[glidemark] %s failed: %s\n", what, u_errorName(error));
    std::abort();
  }
}

// When substitutions is non-null, ICU stores how many sequences it replaced, and is_valid_utf8
// depends on that count.
std::u16string to_utf16(std::string_view bytes, std::int32_t* substitutions) {
  // Every UTF-8 byte gives at most one UTF-16 unit, a replaced sequence one unit.
  std::u16string units(bytes.size(), u'\0');
  std::int32_t length = 0;
  UErrorCode error = U_ZERO_ERROR;
  u_strFromUTF8WithSub(units.data(), static_cast<std::int32_t>(units.size()), &length, bytes.data(),
                       static_cast<std::int32_t>(bytes.size()), kReplacement, substitutions,
                       &error);
  // For all-ASCII input the buffer is exactly the result's length, leaving no room for a
  // terminator; ICU only warns, and the length is still right.
  if (error == U_STRING_NOT_TERMINATED_WARNING) error = U_ZERO_ERROR;
  check(error, "UTF-8 decoding");
  units.resize(static_cast<std::size_t>(length));
  return units;
}

std::string to_utf8(const std::u16string& units) {
  // A UTF-16 unit gives at most three UTF-8 bytes, a surrogate pair four.
  std::string bytes(units.size() * 3, '\0');
  std::int32_t length = 0;
  UErrorCode error = U_ZERO_ERROR;
  u_strToUTF8(bytes.data(), static_cast<std::int32_t>(bytes.size()), &length, units.data(),
              static_cast<std::int32_t>(units.size()), &error);
  if (error == U_STRING_NOT_TERMINATED_WARNING) error = U_ZERO_ERROR;
  check(error, "UTF-8 encoding");
  bytes.resize(static_cast<std::size_t>(length));
  return bytes;
}

}  // namespace

std::string lowercase(std::string_view text) {
  const std::u16string source = to_utf16(text, nullptr);
  const auto source_length = static_cast<std::int32_t>(source.size());
  UErrorCode error = U_ZERO_ERROR;
  // A first call with no buffer only measures the result; the expected overflow error is cleared.
  // Lower-casing can lengthen text: "İ", one unit, becomes two.
  const std::int32_t needed = u_strToLower(nullptr, 0, source.data(), source_length, "", &error);
  if (error == U_BUFFER_OVERFLOW_ERROR) error = U_ZERO_ERROR;
  check(error, "lower-casing");
  std::u16string lowered(static_cast<std::size_t>(needed), u'\0');
  // Error must be U_ZERO_ERROR again before this call, because ICU calls do nothing when handed an
  // error that is already set.
  u_strToLower(lowered.data(), needed, source.data(), source_length, "", &error);
  if (error == U_STRING_NOT_TERMINATED_WARNING) error = U_ZERO_ERROR;
  check(error, "lower-casing");
  return to_utf8(lowered);
}

std::string_view trim_white_space(std::string_view text) {
  const char* bytes = text.data();
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t begin = 0;
  while (begin < length) {
    std::int32_t next = begin;
    UChar32 c = 0;
    // U8_NEXT moves next past one sequence and sets c below 0 for an ill-formed one, so trimming
    // stops there: "\xff " keeps "\xff".
    U8_NEXT(bytes, next, length, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    begin = next;
  }
  std::int32_t end = length;
  while (end > begin) {
    std::int32_t previous = end;
    UChar32 c = 0;
    // U8_PREV steps back one sequence but never before begin, so the two loops cannot cross and
    // end - begin is never negative.
    U8_PREV(bytes, begin, previous, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    end = previous;
  }
  return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

std::string decode_utf8_lossy(std::string_view bytes) { return to_utf8(to_utf16(bytes, nullptr)); }

bool is_valid_utf8(std::string_view bytes) {
  std::int32_t substitutions = 0;
  (void)to_utf16(bytes, &substitutions);
  return substitutions == 0;
}

std::string_view leading_code_points(std::string_view text, std::size_t count) {
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t end = 0;
  // U8_FWD_1 skips one whole sequence, or one ill-formed subpart, so the cut never falls inside a
  // character.
  for (std::size_t taken = 0; taken < count && end < length; ++taken)
    U8_FWD_1(text.data(), end, length);
  return text.substr(0, static_cast<std::size_t>(end));
}

bool is_letter_or_digit(UChar32 c) {
  return u_hasBinaryProperty(c, UCHAR_ALPHABETIC) || (U_GET_GC_MASK(c) & U_GC_N_MASK) != 0;
}

}  // namespace glidemark::actions
