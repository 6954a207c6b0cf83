// A prepared SQLite statement, owned: `Statement` finalises its sqlite3_stmt when it goes away.
// Parameters are bound by number, and the column readers check the storage class of the value
// before they read it, so a value of the wrong kind is an error naming the column instead of
// SQLite's silent conversion.
//
// A Statement is used by one thread at a time, under the lock that guards its connection
// (store/database.h). Failures carry SQLite's own message, or ours for a value of the wrong
// storage class.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "recognizer/json_forms.h"

namespace glidemark::store {

using recognizer::Result;

// A parameter value: INTEGER, REAL or TEXT (text is copied by SQLite when bound).
using SqlValue = std::variant<std::int64_t, double, std::string_view>;

class Statement {
 public:
  // Prepares the first statement of `sql` on `db`. Fails with SQLite's message, or when `sql`
  // holds only blanks or comments.
  [[nodiscard]] static Result<Statement> prepare(sqlite3* db, std::string_view sql);

  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  // Binds `value` to the parameter ?index (every position of that number). Text that is not
  // well-formed UTF-8, which `text` would refuse to read back, fails with "Text that is not
  // valid UTF-8 cannot be stored (parameter ?2)."
  [[nodiscard]] Result<void> bind(int index, const SqlValue& value);
  // Binds the values to ?1, ?2, ... in order.
  [[nodiscard]] Result<void> bind_all(std::initializer_list<SqlValue> values);

  // Runs the statement to its next row: true when a row is ready, false when it is done.
  [[nodiscard]] Result<bool> step();

  // Column readers for the current row. Each accepts only the storage classes named and
  // otherwise fails with "The column `name` holds a value of type REAL where INTEGER is
  // expected." (the result column's name and the class it held).
  // TEXT that is valid UTF-8.
  [[nodiscard]] Result<std::string> text(int column) const;
  // INTEGER.
  [[nodiscard]] Result<std::int64_t> integer(int column) const;
  // NULL (absent) or INTEGER.
  [[nodiscard]] Result<std::optional<std::int64_t>> optional_integer(int column) const;
  // REAL, or INTEGER converted to a float.
  [[nodiscard]] Result<double> real(int column) const;

  // Rows changed by the last INSERT, UPDATE or DELETE on this statement's connection.
  [[nodiscard]] std::int64_t changes() const;

 private:
  explicit Statement(sqlite3_stmt* statement) : statement_(statement) {}

  [[nodiscard]] std::string column_label(int column) const;
  [[nodiscard]] std::string wrong_class(int column, std::string_view expected) const;

  sqlite3_stmt* statement_ = nullptr;
};

// Prepares `sql`, binds `values` to ?1, ?2, ..., and runs it to the end, ignoring any rows.
// Gives the number of rows it changed, or SQLite's message.
[[nodiscard]] Result<std::int64_t> run_statement(sqlite3* db, std::string_view sql,
                                                 std::initializer_list<SqlValue> values);

// Prepares `sql` (no parameters) and turns every row, in the order SQLite returns them, into
// a value with `read_row(const Statement&) -> Result<T>`. The first failure, of a step or of
// `read_row`, ends the read and is the result.
template <typename ReadRow>
[[nodiscard]] auto read_rows(sqlite3* db, std::string_view sql, ReadRow read_row)
    -> Result<std::vector<typename std::invoke_result_t<ReadRow&, const Statement&>::value_type>> {
  using Row = typename std::invoke_result_t<ReadRow&, const Statement&>::value_type;
  auto statement = Statement::prepare(db, sql);
  if (!statement) return std::unexpected(std::move(statement.error()));
  std::vector<Row> rows;
  while (true) {
    auto more = statement->step();
    if (!more) return std::unexpected(std::move(more.error()));
    if (!*more) return rows;
    auto row = read_row(std::as_const(*statement));
    if (!row) return std::unexpected(std::move(row.error()));
    rows.push_back(std::move(*row));
  }
}

// Prepares `sql`, binds `values` to ?1, ?2, ..., and reads the first result column of the
// first row as text (see Statement::text); absent when there is no row. Later rows are not
// read.
[[nodiscard]] Result<std::optional<std::string>> query_text(sqlite3* db, std::string_view sql,
                                                            std::initializer_list<SqlValue> values);

// Runs every statement of `sql` in turn (sqlite3_exec), stopping at the first error with
// SQLite's message.
[[nodiscard]] Result<void> execute_batch(sqlite3* db, const std::string& sql);

}  // namespace glidemark::store
