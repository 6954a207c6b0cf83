// The schema of "glidemark.db" and the migration that runs on every open: it creates the
// tables when missing, converts the older ten-column `bindings` layout (with `action_type`
// and without `action_json`) and adds columns that older files lack.
//
// Everything here works on a bare connection, before the `Database` handle exists, so it runs
// on the one thread that opens the store. Failures carry SQLite's message, or the row reader's
// message for a value of the wrong storage class.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "store/statement.h"

namespace glidemark::store {

// Runs the migration: inspects `bindings`, converts a legacy table, switches the file to WAL
// journaling, creates missing tables and adds the JSON columns "variants_json" and
// "stroke_breaks_json" when they are missing. Stops at the first failing step with its error.
[[nodiscard]] Result<void> migrate_schema(sqlite3* db);

// True when the table `bindings` has a column named exactly `column` (case-sensitive).
// Fails when the pragma cannot run or a column name is not text.
[[nodiscard]] Result<bool> bindings_has_column(sqlite3* db, std::string_view column);

// One row of the legacy `bindings` table, as stored.
struct LegacyBindingRow {
  std::string id;
  std::string name;
  std::int64_t enabled = 0;
  std::string template_json;
  std::string action_type;
  std::string action_payload_json;
  double threshold = 0.0;
  std::int64_t rotation_invariant = 0;
  std::int64_t created_at = 0;
  std::int64_t updated_at = 0;
};

// Converts the legacy `bindings` table into the current layout: reads every row into memory,
// renames the old table to `bindings_v1`, creates the new table, copies each row with its
// action converted, and drops `bindings_v1`. The whole conversion is one transaction: on any
// failure it is rolled back and the legacy table is left exactly as it was.
[[nodiscard]] Result<void> migrate_legacy_bindings(sqlite3* db);

// Reads the current row of the legacy SELECT (its ten columns in declared order). Texts must
// be TEXT, the integers INTEGER, the threshold REAL or INTEGER; anything else, NULL included,
// fails naming the column.
[[nodiscard]] Result<LegacyBindingRow> read_legacy_row(const Statement& row);

}  // namespace glidemark::store
