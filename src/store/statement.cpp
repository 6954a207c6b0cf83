/*
 * Wraps SQLite's prepared-statement API so that every failure comes back as a Result carrying a
 * message instead of a return code. Statement owns a sqlite3_stmt from prepare to destruction. The
 * call order is prepare, then bind or bind_all, then step; while step reports a row, the typed
 * column readers can be called. The readers check the storage class first, and text must also be
 * well-formed UTF-8. bind applies the same UTF-8 check, so anything this code stores can be read
 * back. run_statement, query_text and execute_batch build the common one-call patterns on top of
 * that.
 */
#include "store/statement.h"

#include <string>
#include <utility>

namespace glidemark::store {
namespace {

// Reads the connection's most recent error, so it must be called before any other call on `db`
// replaces that message.
std::unexpected<std::string> sqlite_error(sqlite3* db) {
  return std::unexpected(std::string(sqlite3_errmsg(db)));
}

// SQLITE_NULL falls to the default, so an unknown code is also reported as NULL.
const char* storage_class_name(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "INTEGER";
    case SQLITE_FLOAT:
      return "REAL";
    case SQLITE_TEXT:
      return "TEXT";
    case SQLITE_BLOB:
      return "BLOB";
    default:
      return "NULL";
  }
}

// Well-formed UTF-8 as Unicode defines it: no overlong forms, no surrogates, nothing above
// U+10FFFF.
bool is_valid_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    // Allowed range of the byte after the lead. Only the second byte is narrowed by the special
    // leads below; later continuation bytes always use 0x80–0xBF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      // After E0, a second byte below A0 would be an overlong three-byte form, and after ED, one
      // above 9F would encode a surrogate.
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      // F0 with a second byte below 90 is overlong, and F4 with one above 8F lies beyond U+10FFFF.
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is invalid. For example, "E2 82" has length 3 but
    // only 2 bytes remain.
    if (text.size() - i < length) return false;
    // For E2 82 AC: the lead E2 gives length 3 with the default bounds, 82 and AC both lie in
    // 80–BF, and i advances by 3.
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      const unsigned char lo = k == 1 ? low : 0x80;
      const unsigned char hi = k == 1 ? high : 0xBF;
      if (next < lo || next > hi) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

Result<Statement> Statement::prepare(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite may leave a partial handle on failure. Finalising it here frees it, and
    // sqlite3_finalize on null does nothing.
    sqlite3_finalize(raw);
    return sqlite_error(db);
  }
  // SQLite reports success with no statement when the text holds only whitespace or comments.
  if (raw == nullptr) {
    return std::unexpected("The statement text holds no statement: " + std::string(sql));
  }
  return Statement(raw);
}

Statement::Statement(Statement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    // Frees this object's own statement before taking over the other's, so the old handle is not
    // leaked.
    sqlite3_finalize(statement_);
    statement_ = std::exchange(other.statement_, nullptr);
  }
  return *this;
}

// A moved-from Statement holds null, which sqlite3_finalize ignores.
Statement::~Statement() { sqlite3_finalize(statement_); }

Result<void> Statement::bind(int index, const SqlValue& value) {
  // Text that `text` would refuse is never stored: one such name would fail every later load
  // of its table.
  if (const auto* text = std::get_if<std::string_view>(&value); text && !is_valid_utf8(*text)) {
    return std::unexpected("Text that is not valid UTF-8 cannot be stored (parameter ?" +
                           std::to_string(index) + ").");
  }
  const int rc = std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::int64_t>) {
          return sqlite3_bind_int64(statement_, index, v);
        } else if constexpr (std::is_same_v<T, double>) {
          return sqlite3_bind_double(statement_, index, v);
        } else {
          // An empty view may have no data pointer, which SQLite would bind as NULL.
          return sqlite3_bind_text64(statement_, index, v.data() != nullptr ? v.data() : "",
                                     v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
      },
      value);
  if (rc != SQLITE_OK) return sqlite_error(sqlite3_db_handle(statement_));
  return {};
}

Result<void> Statement::bind_all(std::initializer_list<SqlValue> values) {
  // SQLite numbers parameters from 1. The loop stops at the first failure, and values bound before
  // it stay bound.
  int index = 1;
  for (const SqlValue& value : values) {
    if (auto bound = bind(index++, value); !bound) return bound;
  }
  return {};
}

Result<bool> Statement::step() {
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // Any result other than a row or completion, such as SQLITE_BUSY or a constraint failure,
  // becomes an error with the connection's message.
  return sqlite_error(sqlite3_db_handle(statement_));
}

std::string Statement::column_label(int column) const {
  const char* name = sqlite3_column_name(statement_, column);
  // A result column without a name is labelled by its index instead.
  return std::string("The column `") + (name != nullptr ? name : std::to_string(column)) + "`";
}

std::string Statement::wrong_class(int column, std::string_view expected) const {
  return column_label(column) + " holds a value of type " +
         storage_class_name(sqlite3_column_type(statement_, column)) + " where " +
         std::string(expected) + " is expected.";
}

Result<std::string> Statement::text(int column) const {
  // Checked before sqlite3_column_text, which would otherwise silently convert a number or NULL
  // into text.
  if (sqlite3_column_type(statement_, column) != SQLITE_TEXT) {
    return std::unexpected(wrong_class(column, "TEXT"));
  }
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  // Copies by byte count rather than up to a terminator, so an embedded NUL stays in the value.
  // The count is read after the text pointer, as SQLite requires.
  std::string value(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
  if (!is_valid_utf8(value)) {
    return std::unexpected(column_label(column) + " holds text that is not valid UTF-8.");
  }
  return value;
}

Result<std::int64_t> Statement::integer(int column) const {
  if (sqlite3_column_type(statement_, column) != SQLITE_INTEGER) {
    return std::unexpected(wrong_class(column, "INTEGER"));
  }
  return sqlite3_column_int64(statement_, column);
}

Result<std::optional<std::int64_t>> Statement::optional_integer(int column) const {
  switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_NULL:
      return std::optional<std::int64_t>();
    case SQLITE_INTEGER:
      return std::optional<std::int64_t>(sqlite3_column_int64(statement_, column));
    default:
      return std::unexpected(wrong_class(column, "INTEGER or NULL"));
  }
}

Result<double> Statement::real(int column) const {
  switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_FLOAT:
      return sqlite3_column_double(statement_, column);
    case SQLITE_INTEGER:
      // An INTEGER column is accepted and widened, so a value such as 7 reads as 7.0.
      return static_cast<double>(sqlite3_column_int64(statement_, column));
    default:
      return std::unexpected(wrong_class(column, "REAL or INTEGER"));
  }
}

// sqlite3_changes is per connection, so this counts the last change made by anything on the same
// connection, not only by this statement.
std::int64_t Statement::changes() const { return sqlite3_changes(sqlite3_db_handle(statement_)); }

namespace {

Result<Statement> prepare_bound(sqlite3* db, std::string_view sql,
                                std::initializer_list<SqlValue> values) {
  auto statement = Statement::prepare(db, sql);
  if (!statement) return statement;
  // A bind failure is passed on, and `statement` is finalised when it goes out of scope.
  if (auto bound = statement->bind_all(values); !bound) {
    return std::unexpected(std::move(bound.error()));
  }
  return statement;
}

}  // namespace

Result<std::int64_t> run_statement(sqlite3* db, std::string_view sql,
                                   std::initializer_list<SqlValue> values) {
  auto statement = prepare_bound(db, sql, values);
  if (!statement) return std::unexpected(std::move(statement.error()));
  // Steps until SQLite reports completion, so a multi-row statement runs to the end. Row data is
  // never read.
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(std::move(row.error()));
    if (!*row) break;
  }
  return statement->changes();
}

Result<std::optional<std::string>> query_text(sqlite3* db, std::string_view sql,
                                              std::initializer_list<SqlValue> values) {
  auto statement = prepare_bound(db, sql, values);
  if (!statement) return std::unexpected(std::move(statement.error()));
  auto row = statement->step();
  if (!row) return std::unexpected(std::move(row.error()));
  // No row gives an empty optional, while a row holding NULL fails through text().
  if (!*row) return std::nullopt;
  auto value = statement->text(0);
  if (!value) return std::unexpected(std::move(value.error()));
  return std::move(*value);
}

Result<void> execute_batch(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    // SQLite allocates `message`, which must be released with sqlite3_free. When it is null, the
    // connection's last error is used instead.
    std::string error = message != nullptr ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return std::unexpected(std::move(error));
  }
  return {};
}

}  // namespace glidemark::store
