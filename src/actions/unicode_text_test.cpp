/*
 * Table tests for the UTF-8 helpers. Each case pins one rule: full case mappings in the root
 * locale, White_Space trimming at both ends, one U+FFFD per ill-formed subpart, and the alphabetic
 * and numeric classes. Invalid bytes are included to show how each helper treats them.
 */
#include "actions/unicode_text.h"

#include <gtest/gtest.h>

namespace glidemark::actions {
namespace {

TEST(Lowercase, UsesFullUnicodeMappingsWithoutLanguageRules) {
  struct Case {
    const char* text;
    const char* lowered;
  };
  const Case cases[] = {
      {"CMD", "cmd"},
      {"Shift", "shift"},
      {"\u212A", "k"},                               // Kelvin sign
      {"\u0130", "i\u0307"},                         // capital I with dot: two code points
      {"I", "i"},                                    // no Turkish dotless i
      {"\u03A3\u0391\u03A3", "\u03C3\u03B1\u03C2"},  // final sigma
      {"\xff", "\uFFFD"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(lowercase(c.text), c.lowered) << c.text;
}

TEST(TrimWhiteSpace, TrimsUnicodeWhiteSpaceAtBothEnds) {
  EXPECT_EQ(trim_white_space(" \t\r\n a b \n"), "a b");
  EXPECT_EQ(trim_white_space("\u00A0\u3000x\u2003"), "x");
  EXPECT_EQ(trim_white_space(" \n "), "");
  // The invalid byte is not white space, so it stays, unreplaced.
  EXPECT_EQ(trim_white_space("\xff "), "\xff");
}

TEST(DecodeUtf8Lossy, ReplacesEachIllFormedSubpartOnce) {
  EXPECT_EQ(decode_utf8_lossy("ok \u00e9"), "ok \u00e9");
  EXPECT_EQ(decode_utf8_lossy("\xffoops"), "\uFFFDoops");
  EXPECT_EQ(decode_utf8_lossy("a\xE2\x82"), "a\uFFFD");      // a cut-off three-byte sequence
  // C0 can never begin a valid sequence, so each byte is its own subpart and gets its own U+FFFD.
  EXPECT_EQ(decode_utf8_lossy("\xC0\xAF"), "\uFFFD\uFFFD");  // an overlong form
  EXPECT_TRUE(is_valid_utf8("/bin/zsh"));
  EXPECT_FALSE(is_valid_utf8("/bin/\xffsh"));
  EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));  // an encoded surrogate
}

TEST(LetterOrDigit, CountsAlphabeticAndNumericCharacters) {
  // U+0663, U+216B and U+00BD cover the numeric categories Nd, Nl and No.
  for (UChar32 c : {U'a', U'Z', U'\u00e9', U'\u4e2d', U'7', U'\u0663', U'\u216B', U'\u00BD'}) {
    EXPECT_TRUE(is_letter_or_digit(c)) << std::hex << c;
  }
  // No-break space and em dash are neither alphabetic nor numeric.
  for (UChar32 c : {U'_', U'-', U' ', U'/', U'.', U'\u00A0', U'\u2014'}) {
    EXPECT_FALSE(is_letter_or_digit(c)) << std::hex << c;
  }
}

}  // namespace
}  // namespace glidemark::actions
