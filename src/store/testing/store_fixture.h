// Test fixtures of the store: a temporary directory per test, raw connections for building
// files in older layouts and for looking at what the store wrote, and a few query helpers
// that fail the test on an SQLite error. For tests only; single-threaded.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/database.h"

namespace glidemark::store::testing {

// A fresh directory for each test, removed with everything in it afterwards.
class StoreTest : public ::testing::Test {
 protected:
  StoreTest();
  ~StoreTest() override;

  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path db_file() const { return dir_ / kDatabaseFileName; }

  // open_database on dir(), failing the test when it fails.
  std::shared_ptr<Database> open();

 private:
  std::filesystem::path dir_;
};

// A connection to `file` that runs no migration (created when missing).
[[nodiscard]] Connection open_raw(const std::filesystem::path& file);

// Runs the statements of `sql`; a failure fails the test.
void exec(sqlite3* db, const std::string& sql);
void exec(Database& db, const std::string& sql);

// The first column of every row of `sql`, as SQLite's text conversion gives it ("NULL" for a
// null value); a failure fails the test.
[[nodiscard]] std::vector<std::string> column_texts(sqlite3* db, const std::string& sql);
[[nodiscard]] std::vector<std::string> column_texts(Database& db, const std::string& sql);

// The names of the columns of `table`, in order.
[[nodiscard]] std::vector<std::string> table_columns(sqlite3* db, const std::string& table);
[[nodiscard]] std::vector<std::string> table_columns(Database& db, const std::string& table);

}  // namespace glidemark::store::testing
