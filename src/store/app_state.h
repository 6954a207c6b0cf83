// The key/value application state (table `app_state`). The rest of the system uses the key
// "settings" only. Any thread may call these; each holds the database lock for its one
// statement. Failures carry SQLite's message, or ours for a value that is not text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "store/database.h"

namespace glidemark::store {

// The value stored under `key`; absent when the key has no row.
[[nodiscard]] Result<std::optional<std::string>> get_app_state(Database& db, std::string_view key);

// Stores `value` under `key`, replacing any value the key had.
[[nodiscard]] Result<void> put_app_state(Database& db, std::string_view key,
                                         std::string_view value);

}  // namespace glidemark::store
