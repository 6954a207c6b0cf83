// The gesture store's handle: the one SQLite connection of the process behind one mutex.
//
// `open_database` opens "glidemark.db", migrates its schema and wraps the connection in a
// `Database`, shared as std::shared_ptr by the command handlers and the capture thread. The
// connection is opened without SQLite's own mutex; `Database`'s mutex serialises every use,
// so any thread may call the store's operations. The connection closes with the last handle.
// The same lock guards the bindings the store keeps decoded between loads (kept_bindings.h).
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "store/kept_bindings.h"
#include "store/statement.h"

namespace glidemark::store {

struct ConnectionCloser {
  void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};

// An open SQLite connection, closed when it goes away.
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

class Database {
 public:
  explicit Database(Connection connection) : connection_(std::move(connection)) {}

  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Runs `operation(sqlite3*)` with the lock held and gives back its result. Everything the
  // operation runs happens in one hold: nothing else reaches the connection meanwhile. The
  // operation must not take any other lock nor wait on anything.
  template <typename Operation>
  std::invoke_result_t<Operation&, sqlite3*> with_connection(Operation&& operation) {
    std::lock_guard lock(mutex_);
    return operation(connection_.get());
  }

  // The same, handing `operation(sqlite3*, KeptBindings&)` the kept bindings as well, for the
  // loads that use them and for the writes that account for their commits to them.
  template <typename Operation>
  std::invoke_result_t<Operation&, sqlite3*, KeptBindings&> with_kept_bindings(
      Operation&& operation) {
    std::lock_guard lock(mutex_);
    return operation(connection_.get(), kept_);
  }

 private:
  std::mutex mutex_;
  // Guarded by mutex_.
  Connection connection_;
  KeptBindings kept_;
};

// Runs one statement with `values` bound to ?1, ?2, ... in a lock hold of its own. The
// changed-row count is not used. Fails with SQLite's message.
[[nodiscard]] Result<void> run_locked(Database& db, std::string_view sql,
                                      std::initializer_list<SqlValue> values);

// Runs one statement that writes nothing but the row of binding `id`, with `values` bound to
// ?1, ?2, ..., in a lock hold of its own, accounting for it to the kept bindings
// (KeptBindings::run_row_write). Fails with SQLite's message.
[[nodiscard]] Result<void> run_row_write_locked(Database& db, std::string_view id, RowChange change,
                                                std::string_view sql,
                                                std::initializer_list<SqlValue> values);

// The database file name inside the application data directory.
inline constexpr const char* kDatabaseFileName = "glidemark.db";

// Opens (creating when missing) "glidemark.db" in `data_dir`, or in the current directory
// when it is absent, readable and writable by the user alone (0600), with a busy timeout of
// 5000 ms, and migrates its schema. The directory is created first with any missing parents,
// each the user's alone (make_private_folder); a failure there is not reported by itself.
// Fails with SQLite's message followed by ": " and the path when the file cannot be opened,
// or with the migration's error text. Called once, by setup, on the main thread.
[[nodiscard]] Result<std::shared_ptr<Database>> open_database(
    const std::optional<std::filesystem::path>& data_dir);

}  // namespace glidemark::store
