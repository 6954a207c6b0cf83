/*
 * Opens the SQLite file behind Database and runs single statements under its lock. open_database
 * makes the data folder private, opens the connection, migrates the schema and only then shares
 * the Database. run_locked and run_row_write_locked each run one statement under the lock, the
 * latter through KeptBindings.
 */
#include "store/database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <system_error>

#include "store/migration.h"
#include "store/private_folder.h"

namespace glidemark::store {
namespace {

// A connection waits up to 5000 ms for a lock held by another connection before a statement fails
// as busy.
constexpr int kBusyTimeoutMs = 5000;

// SQLite 3.37.0 added the open flag for extended result codes (its value is fixed, so it is
// spelled out for older headers); older libraries are switched over right after the open.
#ifdef SQLITE_OPEN_EXRESCODE
constexpr int kExtendedCodesFlag = SQLITE_OPEN_EXRESCODE;
#else
constexpr int kExtendedCodesFlag = 0x02000000;
#endif
// Compared with sqlite3_libversion_number, the version of the library loaded at run time rather
// than of the header.
constexpr int kExtendedCodesFlagVersion = 3037000;

Result<Connection> open_connection(const std::filesystem::path& path) {
  const std::string& name = path.native();
  // A NUL inside the path would cut the C string short and open a different file.
  if (name.find('\0') != std::string::npos) {
    return std::unexpected(std::string("The database path contains a NUL byte."));
  }
  // The file holds the gestures' commands: only the user may read it. SQLite gives its journal
  // files the permissions of the database file.
  if (const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); fd >= 0) {
    (void)::fchmod(fd, 0600);
    ::close(fd);
  }
  const bool flag_taken = sqlite3_libversion_number() >= kExtendedCodesFlagVersion;
  // SQLITE_OPEN_NOMUTEX drops SQLite's own per-connection mutex and leaves serialising to
  // Database's lock.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
  if (flag_taken) flags |= kExtendedCodesFlag;
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
  // The handle is owned by Connection before rc is checked, since SQLite can return a handle even
  // when the open fails.
  Connection connection(raw);
  if (rc != SQLITE_OK) {
    // The handle is null only when SQLite could not allocate one, so the result code's own text is
    // used then.
    const char* message = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    return std::unexpected(std::string(message) + ": " + name);
  }
  if (!flag_taken) sqlite3_extended_result_codes(raw, 1);
  if (sqlite3_busy_timeout(raw, kBusyTimeoutMs) != SQLITE_OK) {
    return std::unexpected(sqlite3_errmsg(raw));
  }
  return connection;
}

}  // namespace

Result<void> run_locked(Database& db, std::string_view sql,
                        std::initializer_list<SqlValue> values) {
  return db.with_connection([&](sqlite3* connection) -> Result<void> {
    auto changed = run_statement(connection, sql, values);
    if (!changed) return std::unexpected(std::move(changed.error()));
    return {};
  });
}

Result<void> run_row_write_locked(Database& db, std::string_view id, RowChange change,
                                  std::string_view sql, std::initializer_list<SqlValue> values) {
  return db.with_kept_bindings([&](sqlite3* connection, KeptBindings& kept) -> Result<void> {
    auto changed = kept.run_row_write(connection, id, change, sql, values);
    if (!changed) return std::unexpected(std::move(changed.error()));
    return {};
  });
}

Result<std::shared_ptr<Database>> open_database(
    const std::optional<std::filesystem::path>& data_dir) {
  // Without data_dir the database lives in the current working directory.
  const std::filesystem::path directory = data_dir.value_or(".");
  make_private_folder(directory);

  auto connection = open_connection(directory / kDatabaseFileName);
  if (!connection) return std::unexpected(std::move(connection.error()));
  // The schema is migrated before the Database exists, so no caller sees an unmigrated file.
  if (auto migrated = migrate_schema(connection->get()); !migrated) {
    return std::unexpected(std::move(migrated.error()));
  }
  return std::make_shared<Database>(std::move(*connection));
}

}  // namespace glidemark::store
