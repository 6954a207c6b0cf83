/*
 * Implements the store's test helpers. StoreTest creates a fresh temporary directory per test and
 * removes it afterwards, and open() opens the store's Database inside it. The free functions work
 * either on a raw sqlite3 handle or on a Database, where they run under with_connection. Failures
 * are reported with ADD_FAILURE, which marks the test failed but lets it carry on, so each helper
 * still returns something: an empty list, a null pointer or nothing at all.
 */
#include "store/testing/store_fixture.h"

#include <cstdlib>
#include <string>

namespace glidemark::store::testing {

StoreTest::StoreTest() {
  // mkdtemp replaces the trailing XXXXXX in place, so the pattern must sit in a writable buffer.
  std::string pattern = (std::filesystem::temp_directory_path() / "glidemark-store-XXXXXX");
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
  dir_ = pattern;
}

StoreTest::~StoreTest() {
  std::error_code ignored;
  // The error_code overload reports failures instead of throwing, so the destructor never throws.
  std::filesystem::remove_all(dir_, ignored);
}

std::shared_ptr<Database> StoreTest::open() {
  auto db = open_database(dir_);
  if (!db) {
    ADD_FAILURE() << "open_database failed: " << db.error();
    return nullptr;
  }
  return *db;
}

Connection open_raw(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  // The handle is passed to Connection even when opening fails, because SQLite may still return
  // one that needs closing.
  if (sqlite3_open(file.c_str(), &raw) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(raw);
  }
  return Connection(raw);
}

void exec(sqlite3* db, const std::string& sql) {
  auto done = execute_batch(db, sql);
  if (!done) ADD_FAILURE() << sql << ": " << done.error();
}

void exec(Database& db, const std::string& sql) {
  db.with_connection([&](sqlite3* connection) { exec(connection, sql); });
}

std::vector<std::string> column_texts(sqlite3* db, const std::string& sql) {
  std::vector<std::string> texts;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
    return texts;
  }
  int rc = SQLITE_ROW;
  // Reads each row's first column as text, letting SQLite convert numbers. The loop ends on the
  // first result that is not a row.
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    // A NULL value yields a null pointer, which is recorded as the string "NULL".
    texts.emplace_back(text != nullptr ? text : "NULL");
  }
  // Completion ends the loop normally, and any other code is reported as a failure. The rows read
  // up to that point are still returned.
  if (rc != SQLITE_DONE) ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  return texts;
}

std::vector<std::string> column_texts(Database& db, const std::string& sql) {
  return db.with_connection([&](sqlite3* connection) { return column_texts(connection, sql); });
}

std::vector<std::string> table_columns(sqlite3* db, const std::string& table) {
  return column_texts(db, "SELECT name FROM pragma_table_info('" + table + "')");
}

std::vector<std::string> table_columns(Database& db, const std::string& table) {
  return db.with_connection([&](sqlite3* connection) { return table_columns(connection, table); });
}

}  // namespace glidemark::store::testing
