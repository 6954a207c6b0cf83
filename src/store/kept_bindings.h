// The bindings the store keeps decoded between loads, with their prepared templates, so that a
// drawing need not read, decode and normalise every stored gesture again when nothing changed.
//
// What is kept is tied to the database file's data version (SQLite's SQLITE_FCNTL_DATA_VERSION:
// it moves with every commit of this connection and whenever the connection notices a commit
// of another one, in this process or another). A load first has SQLite look at the file, then
// compares the version: unchanged, the kept list is given as it is; moved by anything the
// store did not account for (another process, a raw statement, an insert or a delete), every
// row is read again, keeping the templates of the bindings whose shape did not change. The
// store's own writes of one binding's row (use count, enabled flag, learned variants, an
// update) account for their commit with `run_row_write`, and only that row is read again at
// the next load: its use count, last use and enabled flag alone when the write changed nothing
// else, so that counting a match's use does not cost decoding the binding's point lists.
//
// A `KeptBindings` lives inside the `Database` and is guarded by its lock: every function here
// runs inside one `Database::with_kept_bindings` hold. What a load gives is immutable and may
// be read by any thread after the lock is released.
#pragma once

#include <sqlite3.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recognizer/prepared_binding.h"
#include "store/statement.h"

namespace glidemark::store {

// What a write of one binding's row may have changed.
enum class RowChange {
  kUseAndEnabled,  // enabled, use_count, last_used_at only
  kAnything,
};

class KeptBindings {
 public:
  // Every stored binding with its templates, in the order of load_bindings (newest first):
  // the kept list when the file has not changed since it was read, else the list read again
  // (only the rows that this store rewrote, when nothing else changed). Fails like
  // load_bindings; nothing stays kept after a failure.
  [[nodiscard]] Result<std::shared_ptr<const recognizer::PreparedBindings>> load(sqlite3* db);

  // Runs one statement (as run_statement) that writes nothing but the row of binding `id`
  // (only the columns `change` names), and accounts for its commit so that only that row is
  // read again at the next load.
  [[nodiscard]] Result<std::int64_t> run_row_write(sqlite3* db, std::string_view id,
                                                   RowChange change, std::string_view sql,
                                                   std::initializer_list<SqlValue> values);

 private:
  using List = recognizer::PreparedBindings;

  Result<std::shared_ptr<const List>> read_all(sqlite3* db);
  // The kept list with the rows of stale_ids_ read again; nothing when one of them is gone.
  Result<std::optional<List>> reread_stale(sqlite3* db) const;

  // The data version the kept list matches; absent when nothing is kept.
  std::optional<unsigned> version_;
  // Bindings whose rows this store rewrote since the list was read, with what it changed.
  struct Stale {
    std::string id;
    RowChange change;
  };
  std::vector<Stale> stale_;
  std::shared_ptr<const List> list_;
};

}  // namespace glidemark::store
