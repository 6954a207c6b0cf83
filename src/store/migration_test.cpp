#include "store/migration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/bindings.h"
#include "store/testing/store_fixture.h"

namespace glidemark::store {
namespace {

using testing::column_texts;
using testing::exec;
using testing::table_columns;
using Texts = std::vector<std::string>;

// The ten-column layout that older versions wrote, with a nullable payload as they had it.
// `key` is the id column's constraint.
std::string legacy_table(const std::string& key = "PRIMARY KEY") {
  // `key` lets a test drop the primary key so the file can hold two rows with one id;
  // action_payload_json is nullable here, unlike every current text column.
  return "CREATE TABLE bindings (id TEXT " + key +
         ", name TEXT NOT NULL, enabled INTEGER NOT NULL DEFAULT 1, template_json TEXT NOT NULL, "
         "action_type TEXT NOT NULL, action_payload_json TEXT, threshold REAL NOT NULL DEFAULT "
         "0.82, rotation_invariant INTEGER NOT NULL DEFAULT 1, created_at INTEGER NOT NULL, "
         "updated_at INTEGER NOT NULL);";
}

const std::string kLegacyInsert =
    "INSERT INTO bindings (id, name, enabled, template_json, action_type, action_payload_json, "
    "threshold, rotation_invariant, created_at, updated_at) VALUES ";

// Every column of `table` as "name type notnull default pk".
Texts describe_columns(sqlite3* db, const std::string& table) {
  // A NULL default prints as '-', so "id TEXT 0 - 1" reads as nullable, no default, first key
  // column.
  return column_texts(db,
                      "SELECT name || ' ' || type || ' ' || \"notnull\" || ' ' || "
                      "ifnull(dflt_value, '-') || ' ' || pk FROM pragma_table_info('" +
                          table + "')");
}

// `id` shows notnull 0 because a TEXT primary key in SQLite does not imply NOT NULL; the order
// follows kBindingsColumns.
const Texts kCurrentBindings = {
    "id TEXT 0 - 1",
    "name TEXT 1 - 0",
    "enabled INTEGER 1 1 0",
    "points_json TEXT 1 - 0",
    "variants_json TEXT 1 '[]' 0",
    "stroke_breaks_json TEXT 1 '[]' 0",
    "action_json TEXT 1 - 0",
    "threshold REAL 1 0.82 0",
    "rotation_invariant INTEGER 1 1 0",
    "created_at INTEGER 1 - 0",
    "updated_at INTEGER 1 - 0",
    "last_used_at INTEGER 0 - 0",
    "use_count INTEGER 1 0 0",
};

const Texts kLegacyColumns = {"id",          "name",
                              "enabled",     "template_json",
                              "action_type", "action_payload_json",
                              "threshold",   "rotation_invariant",
                              "created_at",  "updated_at"};

Texts table_names(sqlite3* db) {
  return column_texts(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name");
}

class MigrationTest : public testing::StoreTest {
 protected:
  // Builds the file with raw SQL before the store opens it.
  void prepare(const std::string& sql) { exec(testing::open_raw(db_file()).get(), sql); }

  // Inspects the file with a connection of its own after the store has closed it.
  template <typename F>
  void inspect(F&& check) {
    Connection raw = testing::open_raw(db_file());
    check(raw.get());
  }
};

// Besides both tables' columns, the file must report WAL mode, which SQLite keeps in the file
// itself.
TEST_F(MigrationTest, AFreshFileGetsBothTablesInWalMode) {
  ASSERT_NE(open(), nullptr);
  inspect([](sqlite3* db) {
    EXPECT_EQ(table_names(db), (Texts{"app_state", "bindings"}));
    EXPECT_EQ(describe_columns(db, "bindings"), kCurrentBindings);
    EXPECT_EQ(describe_columns(db, "app_state"), (Texts{"key TEXT 0 - 1", "value TEXT 1 - 0"}));
    EXPECT_EQ(column_texts(db, "PRAGMA journal_mode"), Texts{"wal"});
  });
}

// Writes a row with a non-default variants_json and reopens. The schema text must match exactly,
// so the migration may neither convert nor alter a current table, and the row must survive.
TEST_F(MigrationTest, TheCurrentLayoutIsLeftAsItIs) {
  ASSERT_NE(open(), nullptr);
  Texts schema;
  inspect([&](sqlite3* db) {
    exec(db,
         "INSERT INTO bindings (id, name, points_json, action_json, created_at, updated_at, "
         "variants_json) VALUES ('a', 'A', '[]', '{}', 1, 2, '[[]]')");
    schema = column_texts(db, "SELECT sql FROM sqlite_master ORDER BY name");
  });
  ASSERT_NE(open(), nullptr);
  inspect([&](sqlite3* db) {
    EXPECT_EQ(column_texts(db, "SELECT sql FROM sqlite_master ORDER BY name"), schema);
    EXPECT_EQ(column_texts(db, "SELECT id || name || variants_json FROM bindings"),
              Texts{"aA[[]]"});
  });
}

// A current-layout table from before the two list columns existed. The ALTER statements append
// them after use_count and give the existing row '[]' in each.
TEST_F(MigrationTest, MissingJsonColumnsAreAddedWithEmptyLists) {
  prepare(
      "CREATE TABLE bindings (id TEXT PRIMARY KEY, name TEXT NOT NULL, enabled INTEGER NOT NULL "
      "DEFAULT 1, points_json TEXT NOT NULL, action_json TEXT NOT NULL, threshold REAL NOT NULL "
      "DEFAULT 0.82, rotation_invariant INTEGER NOT NULL DEFAULT 1, created_at INTEGER NOT "
      "NULL, updated_at INTEGER NOT NULL, last_used_at INTEGER, use_count INTEGER NOT NULL "
      "DEFAULT 0);"
      "INSERT INTO bindings (id, name, points_json, action_json, created_at, updated_at) "
      "VALUES ('a', 'A', '[]', '{}', 1, 1);");
  ASSERT_NE(open(), nullptr);
  inspect([](sqlite3* db) {
    const Texts columns = table_columns(db, "bindings");
    ASSERT_EQ(columns.size(), 13u);
    EXPECT_EQ(columns[11], "variants_json");
    EXPECT_EQ(columns[12], "stroke_breaks_json");
    EXPECT_EQ(column_texts(db, "SELECT variants_json || stroke_breaks_json FROM bindings"),
              Texts{"[][]"});
  });
}

// Without action_json or action_type no conversion runs. The table is kept as it is, yet the two
// list columns are still appended.
TEST_F(MigrationTest, ATableWithNeitherActionColumnIsNotConverted) {
  prepare("CREATE TABLE bindings (id TEXT, name TEXT); INSERT INTO bindings VALUES ('a', 'A');");
  ASSERT_NE(open(), nullptr);
  inspect([](sqlite3* db) {
    EXPECT_EQ(table_columns(db, "bindings"),
              (Texts{"id", "name", "variants_json", "stroke_breaks_json"}));
    EXPECT_EQ(column_texts(db, "SELECT id || name FROM bindings"), Texts{"aA"});
  });
}

TEST_F(MigrationTest, AnEmptyLegacyTableIsReplacedByTheCurrentOne) {
  prepare(legacy_table());
  ASSERT_NE(open(), nullptr);
  inspect([](sqlite3* db) {
    EXPECT_EQ(table_names(db), (Texts{"app_state", "bindings"}));
    EXPECT_EQ(describe_columns(db, "bindings"), kCurrentBindings);
    EXPECT_EQ(column_texts(db, "SELECT count(*) FROM bindings"), Texts{"0"});
  });
}

// One row per conversion path: builtin fn, keybind with a non-string key dropped, launch falling
// back to url, an empty target kept, a payload that is not JSON, an unknown type, and a shell row
// with enabled 5 and an integer threshold.
TEST_F(MigrationTest, LegacyRowsAreCopiedWithTheirActionsConverted) {
  prepare(legacy_table() + kLegacyInsert +
          "('b', 'Builtin', 1, '[{\"x\":0.5,\"y\":0.25}]', 'builtin', '{\"fn\":\"volume_up\"}', "
          "0.8, 1, 10, 11),"
          "('k', 'Keys', 1, '[]', 'keybind', '{\"keys\":[\"cmd\",5,\"c\"]}', 0.8, 1, 20, 21),"
          "('l', 'Link', 1, '[]', 'launch', '{\"url\":\"https://example.org\"}', 0.8, 1, 30, 31),"
          "('m', 'Empty target', 1, '[]', 'launch', '{\"target\":\"\",\"url\":\"https://x\"}', "
          "0.8, 1, 40, 41),"
          "('n', 'Not JSON', 1, '[]', 'shell', 'echo', 0.8, 1, 50, 51),"
          "('o', 'Other type', 1, '[]', 'applescript', '{\"command\":\"x\"}', 0.8, 1, 60, 61),"
          "('s', 'Shell', 5, '[]', 'shell', '{\"command\":\"echo hi\"}', 1, 0, 70, 71);");
  ASSERT_NE(open(), nullptr);
  // Row s shows enabled 5 copied unchanged and its integer threshold reading back as real 1.0.
  inspect([](sqlite3* db) {
    EXPECT_EQ(table_names(db), (Texts{"app_state", "bindings"}));
    EXPECT_EQ(describe_columns(db, "bindings"), kCurrentBindings);
    // Ordered by id, so the two empty shell commands belong to row n (payload not JSON) and row o
    // (unknown type).
    EXPECT_EQ(column_texts(db, "SELECT action_json FROM bindings ORDER BY id"),
              (Texts{
                  R"({"type":"builtin","function":"volume_up"})",
                  R"({"type":"keybind","keys":["cmd","c"]})",
                  R"({"type":"launch","target":"https://example.org"})",
                  R"({"type":"launch","target":""})",
                  R"({"type":"shell","command":""})",
                  R"({"type":"shell","command":""})",
                  R"({"type":"shell","command":"echo hi"})",
              }));
    // The other columns as stored, with the new ones at their defaults.
    EXPECT_EQ(column_texts(db,
                           "SELECT id || '|' || name || '|' || enabled || '|' || points_json || "
                           "'|' || typeof(threshold) || ' ' || threshold || '|' || "
                           "rotation_invariant || '|' || created_at || '|' || updated_at || '|' "
                           "|| ifnull(last_used_at, 'never') || '|' || use_count || '|' || "
                           "variants_json || stroke_breaks_json FROM bindings WHERE id IN "
                           "('b', 's') ORDER BY id"),
              (Texts{"b|Builtin|1|[{\"x\":0.5,\"y\":0.25}]|real 0.8|1|10|11|never|0|[][]",
                     "s|Shell|5|[]|real 1.0|0|70|71|never|0|[][]"}));
  });
}

// Row b's NULL payload fails read_legacy_row during the read, before the rename. The open stops
// there, so no app_state table is made and both legacy rows stay.
TEST_F(MigrationTest, ANullPayloadFailsTheOpenBeforeTheTableIsTouched) {
  prepare(legacy_table() + kLegacyInsert +
          "('a', 'A', 1, '[]', 'shell', '{}', 0.8, 1, 1, 1),"
          "('b', 'B', 1, '[]', 'shell', NULL, 0.8, 1, 2, 2);");
  // A second attempt must fail with the same message, not meet a half-converted file.
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    auto db = open_database(dir());
    ASSERT_FALSE(db.has_value());
    EXPECT_EQ(
        db.error(),
        "The column `action_payload_json` holds a value of type NULL where TEXT is expected.");
  }
  inspect([](sqlite3* db) {
    EXPECT_EQ(table_names(db), Texts{"bindings"});
    EXPECT_EQ(table_columns(db, "bindings"), kLegacyColumns);
    EXPECT_EQ(column_texts(db, "SELECT id FROM bindings ORDER BY id"), (Texts{"a", "b"}));
  });
}

TEST_F(MigrationTest, AFailedCopyRollsBackAndKeepsTheLegacyTable) {
  // An old file without a key constraint can hold two rows with one id; the second copy then
  // breaks the new table's primary key after the rename and the first insert have run.
  prepare(legacy_table("NOT NULL") + kLegacyInsert +
          "('same', 'First', 1, '[]', 'shell', '{\"command\":\"one\"}', 0.8, 1, 1, 1),"
          "('same', 'Second', 1, '[]', 'shell', '{\"command\":\"two\"}', 0.8, 1, 2, 2);");
  // Both opens fail alike because the rollback restores the table name and both rows, so the
  // second attempt meets the same legacy table.
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    auto db = open_database(dir());
    ASSERT_FALSE(db.has_value());
    EXPECT_EQ(db.error(), "UNIQUE constraint failed: bindings.id");
  }
  inspect([](sqlite3* db) {
    EXPECT_EQ(table_names(db), Texts{"bindings"});
    EXPECT_EQ(table_columns(db, "bindings"), kLegacyColumns);
    EXPECT_EQ(column_texts(db,
                           "SELECT name || ' ' || action_payload_json FROM bindings "
                           "ORDER BY created_at"),
              (Texts{R"(First {"command":"one"})", R"(Second {"command":"two"})"}));
    // This edit works on the legacy table in place, which is possible only because the rollback
    // left it under its old name.
    exec(db, "UPDATE bindings SET id = 'other' WHERE name = 'Second'");
  });
  // Once the rows can be copied, the next start converts them all.
  auto db = open();
  ASSERT_NE(db, nullptr);
  auto bindings = load_bindings(*db);
  ASSERT_TRUE(bindings.has_value()) << bindings.error();
  EXPECT_EQ(bindings->size(), 2u);
}

TEST_F(MigrationTest, ColumnNamesAreComparedExactly) {
  Connection db = testing::open_raw(db_file());
  EXPECT_EQ(bindings_has_column(db.get(), "action_json").value(), false);  // no table yet
  exec(db.get(), "CREATE TABLE bindings (id TEXT, Action_Json TEXT)");
  // table_info reports names as declared and the comparison is exact, so a differently cased name
  // does not match.
  EXPECT_EQ(bindings_has_column(db.get(), "action_json").value(), false);
  EXPECT_EQ(bindings_has_column(db.get(), "Action_Json").value(), true);
  EXPECT_EQ(bindings_has_column(db.get(), "id").value(), true);
}

// The extra ACTION_JSON column fails the exact check for `action_json`, so the table still counts
// as legacy and is rebuilt with only the thirteen current columns.
TEST_F(MigrationTest, ALegacyTableWithAColumnNamedLikeActionJsonIsStillConverted) {
  prepare(legacy_table() + "ALTER TABLE bindings ADD COLUMN ACTION_JSON TEXT;" + kLegacyInsert +
          "('a', 'A', 1, '[]', 'shell', '{\"command\":\"ls\"}', 0.8, 1, 1, 1);");
  ASSERT_NE(open(), nullptr);
  inspect([](sqlite3* db) {
    EXPECT_EQ(describe_columns(db, "bindings"), kCurrentBindings);
    EXPECT_EQ(column_texts(db, "SELECT action_json FROM bindings"),
              Texts{R"({"type":"shell","command":"ls"})"});
  });
}

}  // namespace
}  // namespace glidemark::store
