#include "fuzz_state.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/command_host.h"
#include "capture/hud_overlay.h"
#include "platform/testing/recording_cursor.h"
#include "platform/testing/recording_keyboard.h"
#include "platform/testing/recording_privacy.h"
#include "store/database.h"

namespace glidemark::fuzz {
namespace {

// The first column of every row of `sql`, joined by line feeds.
std::string query_texts(store::Database& db, const char* sql) {
  return db.with_connection([sql](sqlite3* connection) {
    std::string out;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "fuzz: %s\n", sqlite3_errmsg(connection));
      std::abort();
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      out += text ? reinterpret_cast<const char*>(text) : "NULL";
      out += '\n';
    }
    sqlite3_finalize(statement);
    return out;
  });
}

void exec(store::Database& db, const char* sql) {
  db.with_connection([sql](sqlite3* connection) {
    if (sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
  });
}

FuzzState make_fuzz_state() {
  char name[] = "/tmp/glidemark-fuzz-XXXXXX";
  if (!::mkdtemp(name)) std::abort();
  const std::filesystem::path dir = name;
  auto db = store::open_database(dir);
  if (!db) {
    std::fprintf(stderr, "fuzz: %s\n", db.error().c_str());
    std::abort();
  }
  // Nothing here must survive a crash of the machine; without syncing, a run does many more
  // calls.
  exec(**db, "PRAGMA synchronous = OFF");
  auto state = std::make_shared<app::AppState>();
  state->db = *db;
  state->runtime = std::make_shared<capture::GestureRuntime>(capture::CaptureConfig{});
  auto app = std::make_shared<platform::testing::RecordingAppHandle>();
  // Pausing takes the overlay down: the commands need one, as setup gives them.
  state->overlay = std::make_shared<capture::HudOverlay>(
      app, std::make_shared<platform::testing::RecordingCursor>());
  app->state().manage(state);
  app->state().manage(std::make_shared<app::CommandHost>(app::CommandHost{
      .privacy = std::make_shared<platform::testing::RecordingPrivacy>(),
      .keyboard = std::make_shared<platform::testing::RecordingKeyboard>(),
  }));
  // The database file may go at once: the open connection keeps it.
  std::filesystem::remove_all(dir);
  return {std::move(app), std::move(state)};
}

}  // namespace

FuzzState& fuzz_state() {
  static FuzzState fuzz = make_fuzz_state();
  return fuzz;
}

std::string store_snapshot(app::AppState& state) {
  return query_texts(*state.db,
                     "SELECT quote(id) || quote(name) || quote(enabled) || quote(points_json) || "
                     "quote(stroke_breaks_json) || quote(variants_json) || quote(action_json) || "
                     "quote(threshold) || quote(rotation_invariant) || quote(created_at) || "
                     "quote(updated_at) || quote(last_used_at) || quote(use_count) "
                     "FROM bindings ORDER BY id") +
         query_texts(*state.db, "SELECT quote(key) || quote(value) FROM app_state ORDER BY key");
}

long long binding_count(app::AppState& state) {
  return std::atoll(query_texts(*state.db, "SELECT count(*) FROM bindings").c_str());
}

void keep_store_small(FuzzState& fuzz) {
  // The handle keeps every event and call; nothing needs the earlier runs' records.
  fuzz.app->clear();
  if (binding_count(*fuzz.state) <= 40) return;
  exec(*fuzz.state->db, "DELETE FROM bindings; DELETE FROM app_state");
}

}  // namespace glidemark::fuzz
