#include "actions/command_warning.h"

#include <unicode/utf8.h>

#include <cstdint>

#include "actions/unicode_text.h"

namespace glidemark::actions {
namespace {

bool is_word_char(UChar32 c) { return c == '_' || c == '-' || (c >= 0 && is_letter_or_digit(c)); }

}  // namespace

bool has_word(std::string_view text, std::string_view word) {
  const char* bytes = text.data();
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t at = 0;
  std::int32_t run_start = 0;
  while (true) {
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
    run_start = at;
  }
}

bool contains_text(std::string_view text, std::string_view fragment) {
  return text.find(fragment) != std::string_view::npos;
}

std::optional<std::string> command_warning(std::string_view command) {
  const std::string text = lowercase(command);
  auto word = [&](std::string_view w) { return has_word(text, w); };
  auto contains = [&](std::string_view f) { return contains_text(text, f); };

  if (word("rm") && (contains("-r") || contains("-f"))) return "deletes files recursively";
  if (word("mkfs") || contains("mkfs.")) return "formats a filesystem";
  if (word("dd")) return "writes raw disk blocks";
  if (word("shutdown") || word("reboot") || word("halt")) return "shuts the machine down";
  if (word("diskutil") && (word("erasedisk") || word("erasevolume"))) return "erases a disk";
  if (contains(":(){")) return "is a fork bomb";
  if (word("killall")) return "force-quits applications";
  return std::nullopt;
}

}  // namespace glidemark::actions
