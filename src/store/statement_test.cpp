/*
 * Checks Statement and its free functions against an in-memory SQLite connection with no store
 * schema. first_row prepares a query and steps to its first row, and most tests then read that
 * row's columns through the typed readers. The tests compare exact error texts, both SQLite's own
 * and the wrapper's, so a change to a message wording must change these strings with it.
 */
#include "store/statement.h"

#include <gtest/gtest.h>

#include <string>

#include "store/testing/store_fixture.h"

namespace glidemark::store {
namespace {

class StatementTest : public ::testing::Test {
 protected:
  // ":memory:" gives each test its own empty database that disappears with the connection.
  StatementTest() : db_(testing::open_raw(":memory:")) {}

  // Prepares `sql` and steps to its first row.
  Statement first_row(const std::string& sql) {
    auto statement = Statement::prepare(db_.get(), sql);
    EXPECT_TRUE(statement.has_value()) << statement.error();
    auto row = statement->step();
    EXPECT_TRUE(row.has_value() && *row);
    // The Statement is moved out, so the caller reads the row that has already been stepped to.
    return std::move(*statement);
  }

  Connection db_;
};

TEST_F(StatementTest, TextAcceptsOnlyWellFormedUtf8) {
  struct Case {
    const char* name;
    const char* expression;
    bool valid;
  };
  // Each expression is cast from a blob to TEXT, so the bytes reach SQLite unchecked. Only the
  // reader's UTF-8 check can then reject them.
  const Case cases[] = {
      {"ascii", "'plain'", true},
      {"two, three and four byte forms", "CAST(X'C3A9E282ACF09F9880' AS TEXT)", true},
      {"embedded NUL", "CAST(X'610062' AS TEXT)", true},
      {"overlong NUL", "CAST(X'C080' AS TEXT)", false},
      {"overlong three-byte form", "CAST(X'E08080' AS TEXT)", false},
      {"surrogate half", "CAST(X'EDA080' AS TEXT)", false},
      {"above U+10FFFF", "CAST(X'F4908080' AS TEXT)", false},
      {"lone continuation byte", "CAST(X'80' AS TEXT)", false},
      {"truncated sequence", "CAST(X'E282' AS TEXT)", false},
      {"invalid lead byte", "CAST(X'FF' AS TEXT)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The alias "label" is the name that column_label puts into the expected error.
    Statement row = first_row(std::string("SELECT ") + c.expression + " AS label");
    auto text = row.text(0);
    if (c.valid) {
      EXPECT_TRUE(text.has_value()) << text.error();
    } else {
      ASSERT_FALSE(text.has_value());
      EXPECT_EQ(text.error(), "The column `label` holds text that is not valid UTF-8.");
    }
  }
}

TEST_F(StatementTest, ReadersRefuseOtherStorageClassesNamingTheColumn) {
  Statement row = first_row("SELECT 1.5 AS a, 'x' AS b, NULL AS c, X'00' AS d, 7 AS e");
  EXPECT_EQ(row.integer(0).error(),
            "The column `a` holds a value of type REAL where INTEGER is expected.");
  EXPECT_EQ(row.real(1).error(),
            "The column `b` holds a value of type TEXT where REAL or INTEGER is expected.");
  EXPECT_EQ(row.text(2).error(),
            "The column `c` holds a value of type NULL where TEXT is expected.");
  EXPECT_EQ(row.optional_integer(3).error(),
            "The column `d` holds a value of type BLOB where INTEGER or NULL is expected.");
  EXPECT_EQ(row.text(4).error(),
            "The column `e` holds a value of type INTEGER where TEXT is expected.");

  // The same row is read again with accepting readers. An INTEGER column passes real and
  // optional_integer, and NULL passes optional_integer as empty.
  EXPECT_EQ(row.real(4).value(), 7.0);
  EXPECT_EQ(row.optional_integer(2).value(), std::nullopt);
  EXPECT_EQ(row.optional_integer(4).value(), 7);
}

TEST_F(StatementTest, ANumberedParameterUsedTwiceTakesOneValue) {
  // ?2 appears twice but binds one value, giving 40 + 1 = 41 and then 1.
  auto statement = Statement::prepare(db_.get(), "SELECT ?1 + ?2, ?2");
  ASSERT_TRUE(statement.has_value());
  ASSERT_TRUE(statement->bind_all({std::int64_t{40}, std::int64_t{1}}).has_value());
  ASSERT_TRUE(statement->step().value());
  EXPECT_EQ(statement->integer(0).value(), 41);
  EXPECT_EQ(statement->integer(1).value(), 1);
}

TEST_F(StatementTest, AnEmptyTextIsBoundAsTextNotNull) {
  auto statement = Statement::prepare(db_.get(), "SELECT typeof(?1), length(?1)");
  ASSERT_TRUE(statement.has_value());
  // A default-constructed view has a null data pointer. bind substitutes "" so typeof reports
  // "text" and length 0, not null.
  ASSERT_TRUE(statement->bind(1, std::string_view()).has_value());
  ASSERT_TRUE(statement->step().value());
  EXPECT_EQ(statement->text(0).value(), "text");
  EXPECT_EQ(statement->integer(1).value(), 0);
}

TEST_F(StatementTest, ErrorsCarrySqliteMessages) {
  EXPECT_EQ(Statement::prepare(db_.get(), "SELEC 1").error(), "near \"SELEC\": syntax error");
  EXPECT_EQ(Statement::prepare(db_.get(), " -- nothing").error(),
            "The statement text holds no statement:  -- nothing");
  auto statement = Statement::prepare(db_.get(), "SELECT ?1");
  ASSERT_TRUE(statement.has_value());
  // The statement has only parameter ?1, so binding ?2 fails with SQLite's range message.
  EXPECT_EQ(statement->bind(2, std::int64_t{1}).error(), "column index out of range");
  EXPECT_EQ(execute_batch(db_.get(), "CREATE TABLE t (a); CREATE TABLE t (a);").error(),
            "table t already exists");
}

TEST_F(StatementTest, RunStatementCountsChangedRowsAndQueryTextReadsTheFirstRow) {
  testing::exec(db_.get(),
                "CREATE TABLE t (k TEXT, v TEXT); INSERT INTO t VALUES ('a', '1');"
                "INSERT INTO t VALUES ('a', '2'); INSERT INTO t VALUES ('b', '3');");
  // Two rows have k = 'a', so 2 changes are counted. No row matches 'z', giving 0.
  EXPECT_EQ(run_statement(db_.get(), "UPDATE t SET v = ?1 WHERE k = ?2", {"x", "a"}).value(), 2);
  EXPECT_EQ(run_statement(db_.get(), "UPDATE t SET v = ?1 WHERE k = ?2", {"x", "z"}).value(), 0);
  EXPECT_EQ(query_text(db_.get(), "SELECT v FROM t WHERE k = ?1", {"b"}).value(), "3");
  EXPECT_EQ(query_text(db_.get(), "SELECT v FROM t WHERE k = ?1", {"z"}).value(), std::nullopt);
}

}  // namespace
}  // namespace glidemark::store
