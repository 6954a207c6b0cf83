// The dangerous-command rules: whether a shell command looks destructive, as a short phrase the
// editor shows after its own lead-in. A warning only; nothing is ever blocked. Pure functions;
// any thread may call.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace glidemark::actions {

// Lower-cases the command (full Unicode) and answers the phrase of the first rule that holds:
// "deletes files recursively" (rm with -r or -f), "formats a filesystem" (mkfs), "writes raw
// disk blocks" (dd, or output redirected onto a disk device such as /dev/sda), "shuts the
// machine down" (shutdown, reboot, halt, poweroff, and so systemctl's), "erases a disk"
// (diskutil's erase commands, wipefs), "is a fork bomb", "force-quits applications" (killall),
// "deletes the files it finds" (find with -delete), "overwrites files beyond recovery" (shred),
// "changes the permissions of every file" and "changes the owner of every file" (chmod or chown,
// recursive, with the root folder "/" as an argument); none when no rule holds.
[[nodiscard]] std::optional<std::string> command_warning(std::string_view command);

// True when some word of `text` equals `word` byte for byte. Words are the maximal runs of word
// characters: Unicode letters and digits, "_" and "-"; every other character separates words.
[[nodiscard]] bool has_word(std::string_view text, std::string_view word);

// True when `fragment` occurs anywhere in `text`, byte for byte.
[[nodiscard]] bool contains_text(std::string_view text, std::string_view fragment);

}  // namespace glidemark::actions
