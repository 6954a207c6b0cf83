/*
 * Table-driven tests that pin down which phrase command_warning gives, how has_word splits a text
 * into words, and that contains_text matches raw bytes. Each failing case prints its input next to
 * the mismatch.
 */
#include "actions/command_warning.h"

#include <gtest/gtest.h>

namespace glidemark::actions {
namespace {

TEST(CommandWarning, FirstRuleThatHoldsAnswers) {
  struct Case {
    const char* command;
    std::optional<std::string> warning;
  };
  // An empty optional stands for "no warning".
  const std::optional<std::string> none;
  // Notable cases: "rm-rf x" gives nothing, because the hyphen makes "rm-rf" one word. "rm -r x;
  // reboot" gives the deletion phrase because rules are checked in order. "make > /dev/null 2>&1"
  // gives nothing, since /dev/null has no disk prefix. "chmod 755 /" gives nothing without a
  // recursive option.
  const Case cases[] = {
      {"rm -rf /tmp/x", "deletes files recursively"},
      {"rm file.txt", none},
      {"sudo rm -f a", "deletes files recursively"},
      {"rm x && echo -f", "deletes files recursively"},  // "-f" counts anywhere
      {"RM -R X", "deletes files recursively"},
      {"/bin/rm -r x", "deletes files recursively"},
      {"rm-rf x", none},
      {"mkfs.ext4 /dev/disk4", "formats a filesystem"},
      {"sudo mkfs -t ext4 /dev/sdb", "formats a filesystem"},
      {"dd if=/dev/zero of=x", "writes raw disk blocks"},
      {"add x", none},
      {"dd-wrt", none},
      {"sudo shutdown -h now", "shuts the machine down"},
      {"reboot", "shuts the machine down"},
      {"halt", "shuts the machine down"},
      {"diskutil list", none},
      {"diskutil eraseDisk APFS x disk4", "erases a disk"},
      {"diskutil eraseVolume APFS x disk4s1", "erases a disk"},
      {":(){ :|:& };:", "is a fork bomb"},
      {"killall Dock", "force-quits applications"},
      {"rm -r x; reboot", "deletes files recursively"},
      {"reboot; killall Dock", "shuts the machine down"},
      {"systemctl poweroff", "shuts the machine down"},
      {"systemctl reboot", "shuts the machine down"},
      {"sudo systemctl halt", "shuts the machine down"},
      {"poweroff", "shuts the machine down"},
      {"systemctl suspend", none},
      {"find ~/Downloads -name '*.tmp' -delete", "deletes the files it finds"},
      {"find . -name x", none},
      {"shred -u secrets.txt", "overwrites files beyond recovery"},
      {"mkfs.vfat /dev/sdb1", "formats a filesystem"},
      {"sudo dd if=disk.img of=/dev/sdb bs=4M", "writes raw disk blocks"},
      {"sudo wipefs -a /dev/sdb", "erases a disk"},
      {"cat image.iso > /dev/sdb", "writes raw disk blocks"},
      {"echo x >>/dev/nvme0n1", "writes raw disk blocks"},
      {"make > /dev/null 2>&1", none},
      {"sudo chmod -R 777 /", "changes the permissions of every file"},
      {"chmod -vR a+w /*", "changes the permissions of every file"},
      {"chmod -R 755 ~/bin", none},
      {"chmod 755 /", none},
      {"sudo chown --recursive me:me /", "changes the owner of every file"},
      {"chown -R me ~/projects", none},
      {"", none},
      {"echo hello", none},
  };
  // Comparing optionals makes a missing warning equal only to none.
  for (const auto& c : cases) EXPECT_EQ(command_warning(c.command), c.warning) << c.command;
}

TEST(HasWord, WordsAreRunsOfLettersDigitsUnderscoresAndHyphens) {
  struct Case {
    const char* text;
    const char* word;
    bool found;
  };
  // Non-ASCII letters and digits join a word, while a no-break space and a byte that is not UTF-8
  // separate. The empty word matches only where an empty run exists: the empty text itself, or
  // between two separators in a row. "ab" is a single non-empty run, so it does not match.
  const Case cases[] = {
      {"rm -rf /", "rm", true},
      {"rm -rf /", "-rf", true},
      {"rm-rf", "rm", false},
      {"rm_all", "rm", false},
      {"/bin/rm", "rm", true},
      {"/bin/rm", "bin", true},
      {"mkfs.ext4", "mkfs", true},
      {"mkfs.ext4", "ext4", true},
      {"add", "dd", false},
      {"\u00e9dd", "dd", false},  // a letter beyond ASCII joins the word
      {"\u0663dd", "dd", false},  // so does a digit beyond ASCII
      {"dd\u00A0x", "dd", true},  // a no-break space separates
      {"dd\xffx", "dd", true},    // so does a byte that is not UTF-8
      {"a  b", "", true},         // two separators in a row give an empty run
      {"ab", "", false},
      {"", "", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(has_word(c.text, c.word), c.found) << '"' << c.text << "\" / \"" << c.word << '"';
  }
}

TEST(ContainsText, MatchesBytesAnywhere) {
  // "-r" is found inside "-rf", which is how "rm -rf" meets the rm rule.
  EXPECT_TRUE(contains_text("x -rf", "-r"));
  EXPECT_TRUE(contains_text("mkfs.ext4", "mkfs."));
  // The dot is part of the fragment, so a space in its place fails.
  EXPECT_FALSE(contains_text("mkfs ext4", "mkfs."));
  // An empty fragment is found at position 0 of any text.
  EXPECT_TRUE(contains_text("anything", ""));
}

}  // namespace
}  // namespace glidemark::actions
