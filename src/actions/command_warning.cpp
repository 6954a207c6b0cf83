/*
 * Flags shell commands that look destructive by running ordered rules over a lower-cased copy of
 * the command. A rule tests either whole words, found by has_word walking UTF-8 code points and
 * splitting on non-word characters, or raw substrings through contains_text. Two helpers add
 * token-level checks: one for output redirected onto a disk device, one for a recursive option
 * used together with the root folder. The first rule that holds supplies the phrase, so an earlier
 * rule masks the later ones.
 */
#include "actions/command_warning.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "actions/unicode_text.h"

namespace glidemark::actions {
namespace {

// U8_NEXT yields a negative code point for an ill-formed sequence; the `c >= 0` test makes such a
// byte separate words.
bool is_word_char(UChar32 c) { return c == '_' || c == '-' || (c >= 0 && is_letter_or_digit(c)); }

// The blank-separated tokens of a text.
std::vector<std::string_view> tokens(std::string_view text) {
  std::vector<std::string_view> found;
  std::size_t at = 0;
  while (true) {
    // Only space, tab and newline separate tokens; any other white space stays inside a token.
    at = text.find_first_not_of(" \t\n", at);
    if (at == std::string_view::npos) return found;
    // The last token has no blank after it: find_first_of gives npos there, and min clamps it to
    // the text's end.
    const std::size_t end = std::min(text.find_first_of(" \t\n", at), text.size());
    found.push_back(text.substr(at, end - at));
    at = end;
  }
}

// A redirection of output onto a whole disk or partition ("> /dev/sda", ">>/dev/nvme0n1").
bool redirects_to_disk(std::string_view text) {
  for (std::size_t at = text.find('>'); at != std::string_view::npos;
       at = text.find('>', at + 1)) {
    std::string_view target = text.substr(at + 1);
    // Skips further '>' and blanks, so both "> /dev/sda" and ">>/dev/nvme0n1" reach the device
    // path. Each '>' starts its own check.
    target.remove_prefix(std::min(target.find_first_not_of("> \t"), target.size()));
    for (std::string_view disk : {"/dev/sd", "/dev/hd", "/dev/vd", "/dev/nvme", "/dev/mmcblk"}) {
      // This is a prefix match, so "/dev/sdb1" counts, while "/dev/null" does not.
      if (target.starts_with(disk)) return true;
    }
  }
  return false;
}

// A recursive option ("-r", "-rv", "--recursive") together with the root folder as an argument.
bool recursive_on_root(std::string_view text) {
  bool recursive = false;
  bool root = false;
  for (std::string_view token : tokens(text)) {
    if (token == "--recursive" ||
        (token.size() > 1 && token[0] == '-' && token[1] != '-' && contains_text(token, "r"))) {
      recursive = true;
    }
    // The root must be a whole token, so "/tmp" or "~/bin" does not count.
    if (token == "/" || token == "/*") root = true;
  }
  return recursive && root;
}

}  // namespace

bool has_word(std::string_view text, std::string_view word) {
  const char* bytes = text.data();
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t at = 0;
  std::int32_t run_start = 0;
  while (true) {
    // `at` is a byte index that U8_NEXT moves past one code point. At the end, c stays −1 and acts
    // as a separator.
    const std::int32_t before = at;
    UChar32 c = -1;
    if (at < length) U8_NEXT(bytes, at, length, c);
    if (before < length && is_word_char(c)) continue;
    // A separator, or the end of the text: the run before it is a word (maybe empty).
    if (text.substr(static_cast<std::size_t>(run_start),
                    static_cast<std::size_t>(before - run_start)) == word) {
      return true;
    }
    if (before >= length) return false;
    // The next run starts after the separator's bytes, which may be several for a multi-byte
    // character.
    run_start = at;
  }
}

bool contains_text(std::string_view text, std::string_view fragment) {
  return text.find(fragment) != std::string_view::npos;
}

std::optional<std::string> command_warning(std::string_view command) {
  // Lower-casing lets "RM -R X" match the rm rule.
  const std::string text = lowercase(command);
  auto word = [&](std::string_view w) { return has_word(text, w); };
  auto contains = [&](std::string_view f) { return contains_text(text, f); };

  // "-r" and "-f" count anywhere in the text, so "rm x && echo -f" also warns.
  if (word("rm") && (contains("-r") || contains("-f"))) return "deletes files recursively";
  if (word("mkfs") || contains("mkfs.")) return "formats a filesystem";
  // '-' is a word character, so "dd-wrt" has no word "dd".
  if (word("dd") || redirects_to_disk(text)) return "writes raw disk blocks";
  // "systemctl poweroff" matches through the word "poweroff", while "systemctl suspend" matches no
  // rule.
  if (word("shutdown") || word("reboot") || word("halt") || word("poweroff")) {
    return "shuts the machine down";
  }
  if (word("diskutil") && (word("erasedisk") || word("erasevolume"))) return "erases a disk";
  if (word("wipefs")) return "erases a disk";
  if (contains(":(){")) return "is a fork bomb";
  if (word("killall")) return "force-quits applications";
  if (word("find") && word("-delete")) return "deletes the files it finds";
  if (word("shred")) return "overwrites files beyond recovery";
  if (word("chmod") && recursive_on_root(text)) return "changes the permissions of every file";
  if (word("chown") && recursive_on_root(text)) return "changes the owner of every file";
  return std::nullopt;
}

}  // namespace glidemark::actions
