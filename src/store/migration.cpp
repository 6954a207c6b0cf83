/*
 * Brings an opened SQLite file to the current `bindings` and `app_state` schema. migrate_schema
 * first looks for a `bindings` table. When that table has `action_type` but no `action_json`,
 * migrate_legacy_bindings converts it in one transaction: it reads all rows, renames the old
 * table, creates the new one, inserts each row with its action rewritten through legacy_action and
 * write_action, then drops the old table. After that WAL journaling is set, missing tables are
 * created and the two JSON list columns are added where absent. Each step returns at its first
 * error.
 */
#include "store/migration.h"

#include <utility>
#include <vector>

#include "recognizer/json_forms.h"
#include "store/legacy_action.h"
#include "store/row_reader.h"

namespace glidemark::store {
namespace {

// The thirteen columns of `bindings`, in order, with their types, constraints and defaults.
constexpr const char* kBindingsColumns =
    "(id TEXT PRIMARY KEY, "
    "name TEXT NOT NULL, "
    "enabled INTEGER NOT NULL DEFAULT 1, "
    "points_json TEXT NOT NULL, "
    "variants_json TEXT NOT NULL DEFAULT '[]', "
    "stroke_breaks_json TEXT NOT NULL DEFAULT '[]', "
    "action_json TEXT NOT NULL, "
    "threshold REAL NOT NULL DEFAULT 0.82, "
    "rotation_invariant INTEGER NOT NULL DEFAULT 1, "
    "created_at INTEGER NOT NULL, "
    "updated_at INTEGER NOT NULL, "
    "last_used_at INTEGER, "
    "use_count INTEGER NOT NULL DEFAULT 0)";

// A count rather than an existence test, so the query yields a row whether or not the table
// exists.
constexpr const char* kCountBindingsTables =
    "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='bindings'";

constexpr const char* kSelectLegacyRows =
    "SELECT id, name, enabled, template_json, action_type, action_payload_json, threshold, "
    "rotation_invariant, created_at, updated_at FROM bindings";

// use_count is written as 0, while last_used_at, variants_json and stroke_breaks_json take their
// column defaults (NULL and '[]'). The legacy template_json goes into points_json.
constexpr const char* kInsertLegacyRow =
    "INSERT INTO bindings (id, name, enabled, points_json, action_json, threshold, "
    "rotation_invariant, created_at, updated_at, use_count) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, 0)";

// The JSON columns that older files lack, each with the statement that adds it.
struct AddedColumn {
  const char* name;
  const char* statement;
};
// Checked after the table is created, so a current-layout table that lacks these columns gains
// them at its end, after use_count.
constexpr AddedColumn kAddedColumns[] = {
    {"variants_json", "ALTER TABLE bindings ADD COLUMN variants_json TEXT NOT NULL DEFAULT '[]';"},
    {"stroke_breaks_json",
     "ALTER TABLE bindings ADD COLUMN stroke_breaks_json TEXT NOT NULL DEFAULT '[]';"},
};

Result<std::int64_t> count_bindings_tables(sqlite3* db) {
  auto statement = Statement::prepare(db, kCountBindingsTables);
  if (!statement) return std::unexpected(std::move(statement.error()));
  auto row = statement->step();
  if (!row) return std::unexpected(std::move(row.error()));
  if (!*row) return std::unexpected(std::string("The table count query returned no row."));
  return statement->integer(0);
}

Result<void> insert_converted_row(sqlite3* db, const LegacyBindingRow& row) {
  auto action_json =
      recognizer::write_action(legacy_action(row.action_type, row.action_payload_json));
  if (!action_json) return std::unexpected(std::move(action_json.error()));
  auto inserted =
      run_statement(db, kInsertLegacyRow,
                    {std::string_view(row.id), std::string_view(row.name), row.enabled,
                     std::string_view(row.template_json), std::string_view(*action_json),
                     row.threshold, row.rotation_invariant, row.created_at, row.updated_at});
  if (!inserted) return std::unexpected(std::move(inserted.error()));
  return {};
}

// Rename, create, copy and drop; runs inside the conversion's transaction.
Result<void> convert_legacy_table(sqlite3* db) {
  // All rows are read before the rename, so a value of the wrong storage class fails here while
  // the legacy table is still untouched.
  auto rows = read_rows(db, kSelectLegacyRows, read_legacy_row);
  if (!rows) return std::unexpected(std::move(rows.error()));
  // The rename keeps the old rows readable as `bindings_v1` while the new table takes the name
  // `bindings`.
  auto replaced = execute_batch(db, std::string("ALTER TABLE bindings RENAME TO bindings_v1;"
                                                "CREATE TABLE bindings ") +
                                        kBindingsColumns + ";");
  if (!replaced) return replaced;
  for (const LegacyBindingRow& row : *rows) {
    if (auto inserted = insert_converted_row(db, row); !inserted) return inserted;
  }
  return execute_batch(db, "DROP TABLE bindings_v1;");
}

}  // namespace

Result<void> migrate_legacy_bindings(sqlite3* db) {
  // One transaction around the whole conversion: a failure part-way must not leave the
  // user's gestures split between `bindings_v1` and a half-filled new table, which later
  // opens would take as current. The read is inside it too, so the rows copied are exactly
  // the rows the rename moves.
  if (auto begun = execute_batch(db, "BEGIN IMMEDIATE;"); !begun) return begun;
  auto converted = convert_legacy_table(db);
  // COMMIT runs only after a successful conversion; a failed COMMIT also takes the rollback path
  // below.
  if (converted) converted = execute_batch(db, "COMMIT;");
  if (!converted) {
    // The original error is what matters; a failed rollback is undone when the connection
    // closes, which the failed open does.
    (void)execute_batch(db, "ROLLBACK;");
  }
  return converted;
}

// Every field goes through RowReader, which keeps the first failure, so all ten reads run and one
// check at the end reports it.
Result<LegacyBindingRow> read_legacy_row(const Statement& row) {
  RowReader read(row);
  LegacyBindingRow legacy{
      .id = read.text(0),
      .name = read.text(1),
      .enabled = read.integer(2),
      .template_json = read.text(3),
      .action_type = read.text(4),
      .action_payload_json = read.text(5),
      .threshold = read.real(6),
      .rotation_invariant = read.integer(7),
      .created_at = read.integer(8),
      .updated_at = read.integer(9),
  };
  if (auto status = read.result(); !status) return std::unexpected(std::move(status.error()));
  return legacy;
}

Result<bool> bindings_has_column(sqlite3* db, std::string_view column) {
  auto statement = Statement::prepare(db, "PRAGMA table_info(bindings)");
  if (!statement) return std::unexpected(std::move(statement.error()));
  while (true) {
    auto more = statement->step();
    if (!more) return std::unexpected(std::move(more.error()));
    if (!*more) return false;
    auto name = statement->text(1);
    if (!name) return std::unexpected(std::move(name.error()));
    if (*name == column) return true;
  }
}

Result<void> migrate_schema(sqlite3* db) {
  auto tables = count_bindings_tables(db);
  if (!tables) return std::unexpected(std::move(tables.error()));
  // A conversion runs only when the table exists, lacks `action_json` and has `action_type`. A
  // table with neither column is left to the steps below, which only add the two JSON columns.
  if (*tables >= 1) {
    auto current = bindings_has_column(db, "action_json");
    if (!current) return std::unexpected(std::move(current.error()));
    if (!*current) {
      auto legacy = bindings_has_column(db, "action_type");
      if (!legacy) return std::unexpected(std::move(legacy.error()));
      if (*legacy) {
        if (auto migrated = migrate_legacy_bindings(db); !migrated) return migrated;
      }
    }
  }

  // IF NOT EXISTS leaves a current or just-converted table as it is and only creates tables that
  // are missing.
  auto created = execute_batch(db, std::string("PRAGMA journal_mode = WAL;"
                                               "CREATE TABLE IF NOT EXISTS bindings ") +
                                       kBindingsColumns +
                                       ";"
                                       "CREATE TABLE IF NOT EXISTS app_state " +
                                       "(key TEXT PRIMARY KEY, value TEXT NOT NULL);");
  if (!created) return created;

  for (const AddedColumn& added : kAddedColumns) {
    auto present = bindings_has_column(db, added.name);
    if (!present) return std::unexpected(std::move(present.error()));
    if (!*present) {
      if (auto altered = execute_batch(db, added.statement); !altered) return altered;
    }
  }
  return {};
}

}  // namespace glidemark::store
