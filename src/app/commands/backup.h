// Backup export and import. The backup file, "glidemark-gestures.json" on the page's side, is
// one JSON object: "version" (1), "exported_at" (Unix seconds) and "bindings" (one BindingInput
// per gesture, followed by its "enabled" flag). It carries what defines a gesture and whether
// it is on, never what was learned or counted. The commands run on the task pool's ordered
// lane, like every command handler (dispatcher.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "app/commands/answer.h"
#include "recognizer/records.h"
#include "store/bindings.h"

namespace glidemark::app::commands {

inline constexpr const char* kNotABackup = "That doesn't look like a Glidemark backup.";
inline constexpr const char* kNewerBackup = "That backup came from a newer version of Glidemark.";

// One gesture of a backup: what defines it, and whether it is on.
using BackupEntry = store::NewBinding;

// A backup file as read.
struct ConfigFile {
  std::uint32_t version = 1;
  std::int64_t exported_at = 0;
  std::vector<BackupEntry> bindings;
};

// The file text of `file`: indented by two spaces per level, members in the order above,
// entries in their declared order with "enabled" last, no line break at the end. Fails only on
// text that is not valid UTF-8, with the JSON library's message.
[[nodiscard]] recognizer::Result<std::string> write_config_file(const ConfigFile& file);

// Reads a whole backup text: exactly one JSON value with blanks around it; an object with the
// three members in any order or an array of the three; a "version" that is a whole number
// within 32 bits, an "exported_at" within signed 64 bits, and every entry a BindingInput with,
// in its object form, an optional "enabled" true or false (absent: on, as in files written
// before it). An entry's action of a newer version (an object whose "type" this version does
// not know) is kept as it is, in `unreadable_action`; the export writes such a stored action
// back as it is. An object the reader reads may hold no key twice; members it skips may hold
// anything. Fails with the reader's message (never shown to the user).
[[nodiscard]] recognizer::Result<ConfigFile> read_config_file(std::string_view text);

// The backup of every stored binding, newest first, exported now; or the store's text.
[[nodiscard]] Answer export_config(AppState& state);

// Appends the entries of the backup `json` as new bindings and answers how many. Refuses an
// unreadable text ("That doesn't look like a Glidemark backup.") and a version other than 1
// ("That backup came from a newer version of Glidemark."), importing nothing. Skips entries
// whose values a gesture may not hold (check_binding_input in bindings.h) and entries with fewer
// than 2 points or a blank name; an entry that was off comes back off. Stores the rest in one
// transaction: a store failure stores none of them and is the answer, with no event; otherwise
// emits "bindings:changed" once, after the commit, also when nothing was added.
[[nodiscard]] Answer import_config(platform::AppHandle& app, AppState& state,
                                   const std::string& json);

}  // namespace glidemark::app::commands
