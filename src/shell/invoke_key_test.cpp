/*
 * Checks the encoder against fixed vectors. Checks that a generated key is 20 characters that fit
 * unescaped in a JSON string and is new each time, and that matching accepts only identical text.
 */
#include "shell/invoke_key.h"

#include <gtest/gtest.h>

#include <array>

namespace glidemark::shell {
namespace {

TEST(Base85, EncodesFourBytesAsFiveCharactersOfTheZ85Alphabet) {
  // The reference vector of the Z85 alphabet.
  const std::array<std::uint8_t, 8> bytes{0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B};
  EXPECT_EQ(base85_encode(bytes), "HelloWorld");
  const std::array<std::uint8_t, 4> zero{0, 0, 0, 0};
  // Four zero bytes make the value 0, and each of its five digits is kAlphabet[0].
  EXPECT_EQ(base85_encode(zero), "00000");
  const std::array<std::uint8_t, 4> full{0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(base85_encode(full), "%nSc0");
}

TEST(InvokeKey, IsTwentyCharactersThatNeedNoEscapingAndDiffersEachTime) {
  const std::string key = generate_invoke_key();
  ASSERT_EQ(key.size(), 20u);
  for (char c : key) {
    // Printable ASCII other than space, the double quote and the backslash can sit inside a JSON
    // string unescaped.
    EXPECT_TRUE(c > ' ' && c < 127 && c != '"' && c != '\\') << c;
  }
  EXPECT_NE(generate_invoke_key(), key);
}

TEST(InvokeKey, MatchesOnlyTheSameText) {
  const std::string key = generate_invoke_key();
  EXPECT_TRUE(invoke_key_matches(key, key));
  std::string changed = key;
  // Sets the last character to one that surely differs from it, keeping the length.
  changed.back() = changed.back() == '0' ? '1' : '0';
  EXPECT_FALSE(invoke_key_matches(key, changed));
  // A 19-character prefix is refused by the length check before any character is compared.
  EXPECT_FALSE(invoke_key_matches(key, key.substr(0, 19)));
  EXPECT_FALSE(invoke_key_matches(key, ""));
}

}  // namespace
}  // namespace glidemark::shell
