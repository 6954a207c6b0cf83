/*
 * Parses and writes the backup file and runs the export and import commands. Export moves each
 * stored binding into a BackupEntry and writes indented text. Import parses the text with repeated
 * keys marked, reads the three members, checks the version, keeps the importable entries and
 * stores them in one call before emitting the change event. An action of a newer version travels
 * as its stored JSON text in unreadable_action, with an empty shell action standing in for it
 * while the entry is read.
 */
#include "app/commands/backup.h"

#include <limits>
#include <utility>

#include "actions/unicode_text.h"
#include "app/commands/bindings.h"
#include "recognizer/json_forms.h"
#include "recognizer/json_text.h"
#include "store/bindings.h"
#include "store/unix_time.h"

namespace glidemark::app::commands {
namespace {

using recognizer::Json;
using recognizer::Result;

// Reads through read_u64_field, whose error is passed on unchanged, then refuses a number beyond
// 32 bits: 4294967296 fails with "expected u32".
Result<std::uint32_t> read_version(const Json& value) {
  auto number = recognizer::read_u64_field(value);
  if (!number) return std::unexpected(std::move(number.error()));
  if (*number > std::numeric_limits<std::uint32_t>::max()) {
    return std::unexpected("invalid value: integer `" + std::to_string(*number) +
                           "`, expected u32");
  }
  return static_cast<std::uint32_t>(*number);
}

Result<std::int64_t> read_exported_at(const Json& value) {
  // The JSON library keeps a non-negative integer as unsigned, so both integer kinds are taken. An
  // unsigned value above the signed maximum fails, and any other type, such as 1.5, is an invalid
  // type.
  if (value.type() == Json::value_t::number_integer) return value.get<std::int64_t>();
  if (value.type() == Json::value_t::number_unsigned) {
    const auto number = value.get<std::uint64_t>();
    if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return static_cast<std::int64_t>(number);
    }
    return std::unexpected("invalid value: integer `" + std::to_string(number) + "`, expected i64");
  }
  return std::unexpected(recognizer::invalid_type(value, "i64"));
}

constexpr const char* kEnabled = "enabled";

// One entry that fails to read fails the whole backup; nothing is skipped at this stage.
Result<std::vector<BackupEntry>> read_entries(const Json& value) {
  if (!value.is_array()) return std::unexpected(recognizer::invalid_type(value, "a sequence"));
  std::vector<BackupEntry> entries;
  entries.reserve(value.size());
  for (const Json& element : value) {
    // An action of a newer version is kept as it is; the entry reads with the empty shell
    // command such an action is listed as.
    // Only such an entry is copied.
    std::optional<std::string> unreadable_action;
    std::optional<Json> readable;
    if (element.is_object()) {
      if (const auto action = element.find("action");
          action != element.end() && recognizer::is_action_of_another_version(*action)) {
        unreadable_action = action->dump();
        readable = element;
        (*readable)["action"] = recognizer::action_value(recognizer::ShellAction{});
      }
    }
    auto input = recognizer::read_binding_input_value(readable ? *readable : element);
    if (!input) return std::unexpected(std::move(input.error()));
    BackupEntry entry{
        .input = std::move(*input), .enabled = true, .unreadable_action = unreadable_action};
    // The flag comes from the original element; an array-form entry, or one without the key, stays
    // on.
    if (element.is_object()) {
      if (const auto flag = element.find(kEnabled); flag != element.end()) {
        if (!flag->is_boolean())
          return std::unexpected(recognizer::invalid_type(*flag, "a boolean"));
        entry.enabled = flag->get<bool>();
      }
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

Result<ConfigFile> read_config_value(const Json& value) {
  ConfigFile file;
  // Each member's reader fills its field of `file`; read_record decides which forms and which
  // missing members are refused.
  const recognizer::RecordField fields[] = {
      recognizer::record_field("version", file.version, read_version),
      recognizer::record_field("exported_at", file.exported_at, read_exported_at),
      recognizer::record_field("bindings", file.bindings, read_entries),
  };
  if (auto read = recognizer::read_record(value, "ConfigFile", fields); !read) {
    return std::unexpected(std::move(read.error()));
  }
  return file;
}

// An entry worth a gesture: at least two points, a name that is not all white space, and values
// a gesture may hold (check_binding_input).
bool importable(const recognizer::BindingInput& entry) {
  // check_binding_input runs last, and only on entries that have two points and a name that is not
  // blank.
  return entry.points.size() >= 2 && !actions::trim_white_space(entry.name).empty() &&
         check_binding_input(entry).has_value();
}

}  // namespace

Result<std::string> write_config_file(const ConfigFile& file) {
  Json entries = Json::array();
  for (const BackupEntry& entry : file.bindings) {
    Json value = recognizer::binding_input_value(entry.input);
    if (entry.unreadable_action) {
      // Written as it is stored, when it is JSON at all.
      Json stored = Json::parse(*entry.unreadable_action, nullptr, /*allow_exceptions=*/false);
      if (!stored.is_discarded()) value["action"] = std::move(stored);
    }
    value[kEnabled] = entry.enabled;
    entries.push_back(std::move(value));
  }
  return recognizer::write_indented_json(Json{
      {"version", file.version},
      {"exported_at", file.exported_at},
      {"bindings", std::move(entries)},
  });
}

Result<ConfigFile> read_config_file(std::string_view text) {
  // Members the reader skips may hold anything, a repeated key too.
  auto value = recognizer::parse_json_text_marking_repeats(text);
  // A text that is not one JSON value stops here.
  if (!value) return std::unexpected(std::move(value.error()));
  return read_config_value(*value);
}

Answer export_config(AppState& state) {
  auto bindings = store::load_bindings(*state.db);
  if (!bindings) return reply_error(std::move(bindings.error()));
  ConfigFile file{.version = 1, .exported_at = store::unix_now(), .bindings = {}};
  file.bindings.reserve(bindings->size());
  // The loaded bindings are moved from, as nothing reads them after the loop; learned variants and
  // counts are left out of the entry.
  for (recognizer::Binding& binding : *bindings) {
    file.bindings.push_back({
        .input =
            {
                .name = std::move(binding.name),
                .points = std::move(binding.points),
                .breaks = std::move(binding.breaks),
                .action = std::move(binding.action),
                .threshold = binding.threshold,
                .rotation_invariant = binding.rotation_invariant,
            },
        .enabled = binding.enabled,
        .unreadable_action = std::move(binding.unreadable_action),
    });
  }
  auto text = write_config_file(file);
  if (!text) return reply_error(std::move(text.error()));
  return reply_value(*text);
}

Answer import_config(platform::AppHandle& app, AppState& state, const std::string& json) {
  const auto file = read_config_file(json);
  // Every read failure gets the same message, whatever its cause. The version is checked only
  // after a full read, so a readable file of version 2 gets the newer-version message instead.
  if (!file) return reply_error(kNotABackup);
  if (file->version != 1) return reply_error(kNewerBackup);
  std::vector<store::NewBinding> entries;
  for (const BackupEntry& entry : file->bindings) {
    // Entries that fail importable are dropped without notice; the answer counts only what the
    // store adds.
    if (importable(entry.input)) entries.push_back(entry);
  }
  // One transaction: a backup that cannot be stored whole leaves none of it behind.
  auto added = store::insert_bindings(*state.db, entries);
  if (!added) return reply_error(std::move(added.error()));
  // Emitted only after the store call succeeds, and also when it added nothing.
  emit_event(app, kBindingsChanged);
  // The count goes out as a JSON number, such as "2".
  return reply_value(static_cast<std::uint64_t>(*added));
}

}  // namespace glidemark::app::commands
