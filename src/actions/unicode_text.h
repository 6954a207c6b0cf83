// The Unicode text operations of the action runner, over UTF-8, built on ICU's common library:
// lower-casing, white-space trimming, lossy decoding and the letter-or-digit class. Pure
// functions; any thread may call.
#pragma once

#include <unicode/umachine.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace glidemark::actions {

// Full Unicode lower-casing without language rules (u_strToLower, root locale): "İ" becomes
// "i̇", "K" (Kelvin sign) becomes "k", a final capital sigma "ς". Invalid UTF-8 sequences become
// U+FFFD first.
[[nodiscard]] std::string lowercase(std::string_view text);

// The text without the White_Space characters at both ends (u_isUWhiteSpace).
[[nodiscard]] std::string_view trim_white_space(std::string_view text);

// The bytes as UTF-8 with every ill-formed sequence (each maximal subpart) replaced by U+FFFD.
[[nodiscard]] std::string decode_utf8_lossy(std::string_view bytes);

[[nodiscard]] bool is_valid_utf8(std::string_view bytes);

// The first `count` code points of `text` (all of it when it has fewer), never ending inside a
// UTF-8 sequence; an ill-formed sequence counts as one code point.
[[nodiscard]] std::string_view leading_code_points(std::string_view text, std::size_t count);

// Alphabetic (UCHAR_ALPHABETIC) or numeric (general categories Nd, Nl, No).
[[nodiscard]] bool is_letter_or_digit(UChar32 c);

}  // namespace glidemark::actions
