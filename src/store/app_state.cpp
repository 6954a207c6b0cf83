/*
 * Reads and writes the app_state key/value table, with each call running one statement that takes
 * the key and value as bound parameters.
 */
#include "store/app_state.h"

namespace glidemark::store {

Result<std::optional<std::string>> get_app_state(Database& db, std::string_view key) {
  return db.with_connection([&](sqlite3* connection) {
    return query_text(connection, "SELECT value FROM app_state WHERE key=?1", {key});
  });
}

Result<void> put_app_state(Database& db, std::string_view key, std::string_view value) {
  // ON CONFLICT(key) turns a repeated put into an update of that key's row, so the second value
  // replaces the first instead of failing.
  return run_locked(db,
                    "INSERT INTO app_state (key, value) VALUES (?1, ?2) "
                    "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                    {key, value});
}

}  // namespace glidemark::store
