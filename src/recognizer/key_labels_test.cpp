/*
 * Checks key_label against a table of aliases in mixed case, fallback capitalisation, punctuation,
 * empty and non-ASCII names, then checks chord_label's joining.
 */
#include "recognizer/key_labels.h"

#include <gtest/gtest.h>

namespace glidemark::recognizer {
namespace {

TEST(KeyLabel, ShowsKeysAsLinuxDesktopsNameThem) {
  struct Case {
    const char* name;
    const char* label;
  };
  const Case cases[] = {
      {"cmd", "Super"},       {"Meta", "Super"},    {"CONTROL", "Ctrl"},  {"option", "Alt"},
      {"shift", "Shift"},     {"return", "Enter"},  {"space", "Space"},   {"delete", "Backspace"},
      {"pagedown", "Page Down"}, {"a", "A"},        {"f11", "F11"},       {"home", "Home"},
      {"]", "]"},             {"", ""},
      // Only ASCII letters are folded; other text passes unchanged.
      {"\xc3\xa9", "\xc3\xa9"},
  };
  for (const Case& c : cases) {
    // Puts the failing case's name into the failure output, since every case runs inside one test.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(key_label(c.name), c.label);
  }
}

TEST(ChordLabel, JoinsTheLabelsWithPlus) {
  EXPECT_EQ(chord_label({"ctrl", "shift", "g"}), "Ctrl+Shift+G");
  EXPECT_EQ(chord_label({"alt", "space"}), "Alt+Space");
  EXPECT_EQ(chord_label({"f5"}), "F5");
  // An empty chord must give empty text, with no stray separator.
  EXPECT_EQ(chord_label({}), "");
}

}  // namespace
}  // namespace glidemark::recognizer
