// Loading the user's settings from the application state (key "settings").
//
// Any thread may call it; it holds the database lock for its one statement.
#pragma once

#include "recognizer/settings.h"
#include "store/database.h"

namespace glidemark::store {

// The key under which the settings are stored in `app_state`.
inline constexpr const char* kSettingsKey = "settings";

// The stored settings. Never fails: a database error, a missing row or stored text that does
// not read as settings all give the defaults, and nothing is written back.
[[nodiscard]] recognizer::Settings load_settings(Database& db);

}  // namespace glidemark::store
